//~ ERROR `$derive` can be applied only to unitary enums and newtypes, E::A is either struct or tuple
//~ EACH derive: @PathThenShape

// Empty parentheses and braces are not a unit variant; the first one is named.
#[derive(abaq_derive::$derive)]
pub enum E {
    A(),
    B {},
}
