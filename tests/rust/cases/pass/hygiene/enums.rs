//~ EDITIONS 2018 2021 2024
//~ EACH derive: @PathThenShape | @PathOnly
//~ REPEAT variants 4097: V#,
#![deny(warnings)]
#![allow(dead_code, non_camel_case_types)]

// A crate that defines, and imports by globs, the names that the generated code
// uses: the core library's items and module, the traits, the trait library's
// alias, and functions and a type named like the generated parameters. The
// generated code reaches the core library through `::core` and the traits
// through its own alias, so none of these names gets in its way.
//
// Here: data-less enums, each derive that takes them on its own, also through
// the trait crate's own alias.

//~ INCLUDE shadows.inc

#[derive(abaq_derive::$derive)]
pub enum Color {
    Red,
    Blue,
    Green = 42,
}

#[derive(abaq_derive::$derive)]
pub enum Generic<const N: usize>
where
    u8: ::core::marker::Copy,
{
    Low = -1,
    High = 1,
}

// Past the size where the comparisons are a match over constants, and for a
// generic enum a scan of its values.
#[derive(abaq_derive::$derive)]
pub enum Huge {
    $variants
}

#[derive(abaq_derive::$derive)]
pub enum HugeGeneric<const N: usize> {
    $variants
}

extern crate abaq_traits as numbers;

#[derive(abaq_derive::$derive)]
#[abaq_traits = "numbers"]
pub enum Named {
    A = 1,
    B,
}

// The same names brought in by glob imports, next to the derives and the
// traits imported under their common names.
pub mod globbed {
//~ INCLUDE globbed_shadows.inc

    use self::shadows::*;
    use abaq_derive::*;

    #[derive($derive)]
    pub enum Level {
        Low = -1,
        High = 1,
    }

    pub fn uses() -> Option<Result> {
        let _ = map;
        match Some(Level::High) {
            Some(_) => None,
            None => Some(Result),
        }
    }
}
