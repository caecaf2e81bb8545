#[abaq_traits("x")]
struct S(u8);
