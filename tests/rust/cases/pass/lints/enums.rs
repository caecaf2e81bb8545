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
//~ INCLUDE lints.inc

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
