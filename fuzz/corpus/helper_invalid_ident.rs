#[abaq_traits = "a::b"]
struct S(u8);
