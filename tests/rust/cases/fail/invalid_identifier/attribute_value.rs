//~ ERROR `$value` is not a valid identifier
//~ ALSO -C panic=abort
//~ EACH value: "a b" | "" | "a::b" | "1x" | "r#x" | "x€" | "ⓐ"
//~ EACH derive: Unsigned | FromPrimitive | Zero

// The message is the compiler's own, from making an identifier of the text.
#[derive(abaq_derive::$derive)]
#[abaq_traits = $value]
pub struct S(f64);
