#[abaq_traits::x = "y"]
#[other = "y"]
struct S(u8);
