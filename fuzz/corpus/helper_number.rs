#[abaq_traits = 5]
struct S(u8);
