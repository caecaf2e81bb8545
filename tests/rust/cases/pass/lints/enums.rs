//~ EDITIONS 2018 2021 2024
//~ EACH derive: @PathThenShape | @PathOnly
//! A crate that turns on the allow-by-default lints that real projects
//! deny. Generated impls of generic items are marked as such, so that what
//! the compiler would blame on their form (a lifetime named once in
//! `impl<'a, T> … for Borrowed<'a, T>`) is not blamed on the user; the
//! others are written so that none of these lints has anything to say.
//!
//! Here: data-less enums, each derive that takes them on its own.
#![deny(warnings)]
#![deny(
    single_use_lifetimes,
    unused_qualifications,
    unreachable_pub,
    missing_docs,
    missing_debug_implementations,
    trivial_casts,
    trivial_numeric_casts,
    unused_results,
    unused_lifetimes,
    unused_extern_crates,
    unused_import_braces,
    elided_lifetimes_in_paths,
    explicit_outlives_requirements,
    macro_use_extern_crate,
    meta_variable_misuse,
    noop_method_call,
    variant_size_differences
)]

use abaq_derive::$derive;

/// An enum with a where clause, which makes its impls generic.
#[derive(Debug, Clone, Copy, $derive)]
pub enum Level
where
    u8: Copy,
{
    /// Low.
    Low,
    /// High.
    High = 7,
}

/// An enum with a const parameter and a representation.
#[derive(Debug, Clone, Copy, $derive)]
#[repr(u8)]
pub enum Mode<const N: usize> {
    /// Off.
    Off = 1,
    /// On.
    On = 255,
}
