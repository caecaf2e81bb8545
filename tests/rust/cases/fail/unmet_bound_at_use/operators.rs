//~ ERROR cannot subtract `Wrap<String>` from `Wrap<String>`

// The operators of a generic newtype exist where the field type's do.
#[derive(abaq_derive::AbaqOps)]
pub struct Wrap<T>(pub T);

pub fn uses(a: Wrap<String>, b: Wrap<String>) -> Wrap<String> {
    a - b
}
