//~ ERROR This trait can only be derived for newtypes
//~ ALSO -C panic=abort
//~ EACH derive: @ShapeThenPath

// The shape is checked before the helper attribute is read.
#[derive(abaq_derive::$derive)]
#[abaq_traits = 5]
pub enum E {
    A,
}
