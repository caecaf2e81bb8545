//~ EDITIONS 2018 2021 2024
//~ EACH derive: @path
//~ ALONE
#![deny(warnings)]
#![allow(dead_code, non_camel_case_types)]

// A crate that defines, and imports by globs, the names that the generated code
// uses: the core library's items and module, the traits, the trait library's
// alias, and functions and a type named like the generated parameters. The
// generated code reaches the core library through `::core` and the traits
// through its own alias, so none of these names gets in its way.
//
// Here: newtypes through the trait crate's own alias, named by the helper
// attribute, each derive that reads it on its own.

//~ INCLUDE shadows.inc

extern crate abaq_traits as numbers;

#[derive(abaq_derive::$derive)]
#[abaq_traits = "numbers"]
pub struct Named(f64);

#[derive(abaq_derive::$derive)]
#[abaq_traits = "numbers"]
pub struct NamedWrap<T>(T);

pub mod globbed {
//~ INCLUDE globbed_shadows.inc

    use self::shadows::*;
    use abaq_derive::*;

    #[derive($derive)]
    #[abaq_traits = "numbers"]
    pub struct Ratio(f32);

    pub fn uses() -> Option<Result> {
        let _ = map;
        match Some(Ratio(1.0)) {
            Some(_) => None,
            None => Some(Result),
        }
    }
}
