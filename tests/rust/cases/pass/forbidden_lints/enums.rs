//~ EDITIONS 2018 2021 2024
//~ EACH derive: @PathThenShape | @PathOnly
//~ REPEAT variants 5000: V#,
//! A crate that forbids the lints that a lint attribute of generated code
//! could name: an `allow` of any of them in the output would be refused
//! (E0453, or `forbidden_lint_groups` for a group). The generated code sets no
//! lint level, and none of these lints fires on it. The standard derives are
//! left out: some compilers' own derives allow `unused_qualifications`.
//!
//! Here: data-less enums, each derive that takes them on its own.
//~ INCLUDE forbidden.inc
#![deny(missing_docs)]

use abaq_derive::$derive;

/// Unit-only enums: implicit and explicit values, a representation, none.
#[derive($derive)]
pub enum Color {
    /// Red.
    Red,
    /// Blue.
    Blue = -3,
    /// Green.
    Green = 42,
}

/// A small representation.
#[derive($derive)]
#[repr(u8)]
pub enum Small {
    /// One.
    One = 1,
    /// Most.
    Most = 255,
}

/// No variants.
#[derive($derive)]
pub enum Empty {}

/// Through a path of the crate's own.
#[derive($derive)]
#[abaq_traits = "numbers"]
pub enum Named {
    /// A.
    A = 1,
}

extern crate abaq_traits as numbers;

/// Past the size where the comparisons are a match over constants.
#[derive($derive)]
#[allow(missing_docs)]
pub enum Huge {
    $variants
}

/// The same for a generic enum.
#[derive($derive)]
#[allow(missing_docs)]
pub enum HugeGeneric<const N: usize> {
    $variants
}
