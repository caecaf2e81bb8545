//~ ERROR #[abaq_traits] attribute value must be a str
//~ EACH derive: @PathThenShape

// The conversions read the helper attribute before they look at the shape.
#[derive(abaq_derive::$derive)]
#[abaq_traits = 5]
pub struct S(u8, u8);
