#[abaq_traits = "\u{e9}t\u{e9}"]
struct S(u8);
