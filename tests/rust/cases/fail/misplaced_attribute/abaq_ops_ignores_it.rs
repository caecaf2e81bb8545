//~ ERROR #[abaq_traits] belongs on the item, not on field 0

// `Zero` declares the attribute and refuses it there; the derives of the
// core operators never read it, so this is the only error.
#[derive(abaq_derive::AbaqOps, abaq_derive::AbaqAssignOps, abaq_derive::Neg, abaq_derive::Zero)]
pub struct S(#[abaq_traits = "t"] i32);
