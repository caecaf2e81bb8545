//~ ERROR cannot apply unary operator `-` to type `Wrap<u8>`

// The negation of a generic newtype exists where the field type's does: the
// derive compiles, and `-` on an instance without it is the compiler's own
// error where it is written.
#[derive(abaq_derive::Neg)]
pub struct Wrap<T>(pub T);

pub fn uses() -> Wrap<u8> {
    -Wrap(1u8)
}
