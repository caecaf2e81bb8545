//~ ERROR `"_"` is not a valid identifier
//~ EACH derive: Unsigned | FromPrimitive | Zero

// The compiler makes an identifier of `_`, but it names no crate: the text is
// refused like any other that is no identifier.
#[derive(abaq_derive::$derive)]
#[abaq_traits = "_"]
pub struct S(f64);
