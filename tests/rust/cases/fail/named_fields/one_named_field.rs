//~ ERROR abaq-derive doesn't know how to handle newtypes with named fields yet. Please use a tuple-style newtype, or submit a PR!
//~ ALSO -C panic=abort
//~ EACH derive: FromPrimitive | ToPrimitive | AbaqOps | AbaqCast | Zero | One | Abaq | Float | Signed | AbaqAssignOps | Neg

#[derive(abaq_derive::$derive)]
pub struct S {
    value: f64,
}
