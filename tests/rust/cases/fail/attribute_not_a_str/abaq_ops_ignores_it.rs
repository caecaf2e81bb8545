//~ ERROR #[abaq_traits] attribute value must be a str

// `Zero` declares the attribute and rejects it; `AbaqOps` never reads it, so
// this is the only error.
#[derive(abaq_derive::AbaqOps, abaq_derive::Zero)]
#[abaq_traits = 5]
pub struct S(i32);
