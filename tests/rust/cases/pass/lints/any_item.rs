//~ EDITIONS 2018 2021 2024
//~ EACH derive: @PathOnly
//! A crate that turns on the allow-by-default lints that real projects
//! deny. Generated impls of generic items are marked as such, so that what
//! the compiler would blame on their form (a lifetime named once in
//! `impl<'a, T> … for Borrowed<'a, T>`) is not blamed on the user; the
//! others are written so that none of these lints has anything to say.
//!
//! Here: the items that only the derives of any item take.
#![deny(warnings)]
//~ INCLUDE lints.inc

use abaq_derive::$derive;

/// A borrowing item of two fields: its lifetime stands once in each impl's
/// header.
#[derive(Debug, $derive)]
pub struct Borrowed<'a, T>(pub &'a T, pub u8);

/// A union that borrows.
#[derive($derive)]
#[allow(missing_debug_implementations)]
pub union Bits<'a> {
    /// A borrowed value.
    pub value: &'a u32,
    /// Its bits.
    pub raw: usize,
}
