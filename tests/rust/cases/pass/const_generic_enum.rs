//~ EACH derive: @PathThenShape
#![deny(warnings)]

// A data-less enum may have const parameters: unlike type and lifetime
// parameters, the compiler lets it leave them unused. Every instance has the
// same variants with the same values.
#[derive(abaq_derive::$derive)]
pub enum Mode<const N: usize> {
    Off,
    On = 4,
}

// Past the size where the conversions change form: several const
// parameters, one with a default, and a where clause.
//~ REPEAT variants 4100: V#,
#[derive(abaq_derive::$derive)]
pub enum Many<const N: usize, const C: char = 'x'>
where
    [u8; N]: Copy,
{
    $variants
}
