//~ ERROR #[abaq_traits] belongs on the item, not on field 0
//~ ALSO -C panic=abort
//~ EACH derive: @path

// The compiler takes the helper attribute on a field, where it would
// configure nothing.
extern crate abaq_traits as t;

#[derive(abaq_derive::$derive)]
pub struct S(#[abaq_traits = "t"] f64);
