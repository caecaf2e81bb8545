#[abaq_traits = "some_other_ident"]
struct S(i32);
