//~ EDITIONS 2018 2021 2024
//~ EACH derive: @all
//~ ALONE
//! A crate that forbids the lints that a lint attribute of generated code
//! could name: an `allow` of any of them in the output would be refused
//! (E0453, or `forbidden_lint_groups` for a group). The generated code sets no
//! lint level, and none of these lints fires on it. The standard derives are
//! left out: some compilers' own derives allow `unused_qualifications`.
//!
//! Here: newtypes, each derive on its own (`helper_attribute.rs`: through a
//! path of the crate's own, `enums.rs`: data-less enums).
//~ INCLUDE forbidden.inc
#![deny(missing_docs)]

use abaq_derive::$derive;

/// A newtype.
#[derive($derive)]
pub struct Real(pub f64);

/// A generic packed newtype.
#[derive($derive)]
#[repr(C, packed)]
pub struct Unalign<T: Copy>(pub T);
