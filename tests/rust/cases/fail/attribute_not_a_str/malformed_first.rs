//~ ERROR #[abaq_traits] attribute value must be a str
//~ EACH derive: @path

// Only the first helper attribute is read; a valid one after it is not.
extern crate abaq_traits as t;

#[derive(abaq_derive::$derive)]
#[abaq_traits = 5]
#[abaq_traits = "t"]
pub struct S(f64);
