//~ EDITIONS 2018 2021 2024
//~ EACH derive: @all
//~ ALONE
#![deny(warnings)]
#![allow(dead_code, non_camel_case_types)]

// A crate that defines, and imports by globs, the names that the generated code
// uses: the core library's items and module, the traits, the trait library's
// alias, and functions and a type named like the generated parameters. The
// generated code reaches the core library through `::core` and the traits
// through its own alias, so none of these names gets in its way.
//
// Here: newtypes, each derive on its own (`helper_attribute.rs`: through the
// trait crate's path of the helper attribute, `enums.rs`: data-less enums).

//~ INCLUDE shadows.inc

#[derive(abaq_derive::$derive)]
pub struct Real(f64);

// A packed newtype: the derives read its field through a copy, the assigning
// operators in a local that the function `field` above does not disturb.
#[derive(Clone, Copy, abaq_derive::$derive)]
#[repr(packed)]
pub struct Packed(f64);

// A generic newtype: its bounds name the traits through the alias and the
// operators through `::core`, and `AbaqCast`'s method parameter is `T0`.
pub struct T0;

#[derive(abaq_derive::$derive)]
pub struct Wrap<T>(T);

// The same names brought in by glob imports, next to the derives and the
// traits imported under their common names.
pub mod globbed {
//~ INCLUDE globbed_shadows.inc

    use self::shadows::*;
    use abaq_derive::*;

    #[derive($derive)]
    pub struct Ratio(f32);

    pub fn uses() -> Option<Result> {
        let _ = map;
        match Some(Ratio(1.0)) {
            Some(_) => None,
            None => Some(Result),
        }
    }
}
