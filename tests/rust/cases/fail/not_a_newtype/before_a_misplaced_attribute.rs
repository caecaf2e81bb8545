//~ ERROR This trait can only be derived for newtypes
//~ EACH derive: @ShapeThenPath

// The shape is checked before the trait-crate path, which refuses the
// attribute on a field.
#[derive(abaq_derive::$derive)]
pub struct S(#[abaq_traits = "t"] f64, f64);
