//~ ERROR `$derive` can be applied only to unitary enums and newtypes, E::B is either struct or tuple
//~ ALSO -C panic=abort
//~ EACH derive: @PathThenShape
//~ EACH variant: B(u8) | B { x: u8 } | B() | B {}

#[derive(abaq_derive::$derive)]
pub enum E {
    A,
    $variant,
    C,
}
