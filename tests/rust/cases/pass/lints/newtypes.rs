//~ EDITIONS 2018 2021 2024
//~ EACH derive: @all
//~ ALONE
//! A crate that turns on the allow-by-default lints that real projects
//! deny. Generated impls of generic items are marked as such, so that what
//! the compiler would blame on their form (a lifetime named once in
//! `impl<'a, T> … for Borrowed<'a, T>`) is not blamed on the user; the
//! others are written so that none of these lints has anything to say.
//!
//! Here: newtypes, each derive on its own (`enums.rs`: data-less enums,
//! `any_item.rs`: the items that only the derives of any item take).
#![deny(warnings)]
//~ INCLUDE lints.inc

use abaq_derive::$derive;

/// A generic newtype.
#[derive(Debug, Clone, Copy, $derive)]
pub struct Wrap<T>(pub T);

/// A borrowing newtype: its lifetime stands in the header and the bound.
#[derive(Debug, $derive)]
pub struct Borrowed<'a, T>(pub &'a T);

/// A packed generic newtype.
#[derive($derive)]
#[repr(C, packed)]
pub struct Unalign<T: Copy>(pub T);

// Rust 1.63 refuses its own derives on a packed item with type parameters.
impl<T: Copy> Clone for Unalign<T> {
    fn clone(&self) -> Self {
        *self
    }
}

impl<T: Copy> Copy for Unalign<T> {}

impl<T: Copy + core::fmt::Debug> core::fmt::Debug for Unalign<T> {
    fn fmt(&self, f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
        f.debug_tuple("Unalign").field(&{ self.0 }).finish()
    }
}

/// A packed newtype that borrows.
#[derive(Debug, Clone, Copy, $derive)]
#[repr(packed)]
pub struct Pointer<'a>(pub &'a u32);

/// A newtype without generics.
#[derive(Debug, Clone, Copy, $derive)]
#[repr(packed(2))]
pub struct Meters(pub f64);
