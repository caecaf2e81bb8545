//~ ERROR `"$value"` is not a valid identifier: `$value` is a keyword
//~ EDITIONS 2018 2021 2024
//~ EACH value: async | dyn | try
//~ EACH derive: ToPrimitive

// Refused in every edition, whichever makes the word a keyword.
#[derive(abaq_derive::$derive)]
#[abaq_traits = "$value"]
pub enum E {
    A,
}
