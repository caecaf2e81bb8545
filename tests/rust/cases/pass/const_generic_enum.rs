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
