//~ ERROR abaq-derive doesn't know how to handle newtypes with named fields yet. Please use a tuple-style newtype, or submit a PR!
//~ ALSO -C panic=abort
//~ EACH derive: @shape

#[derive(abaq_derive::$derive)]
pub struct S {
    value: f64,
}
