//~ EACH derive: @path
//~ ALONE
#![deny(warnings)]

// Only the first helper attribute is read: a malformed one after it changes
// nothing.
extern crate abaq_traits as t;

#[derive(abaq_derive::$derive)]
#[abaq_traits = "t"]
#[abaq_traits = 5]
pub struct S(pub f64);
