//~ EDITIONS 2018 2021 2024
//~ EACH derive: @path
//~ ALONE
//! A crate that forbids the lints that a lint attribute of generated code
//! could name: an `allow` of any of them in the output would be refused
//! (E0453, or `forbidden_lint_groups` for a group). The generated code sets no
//! lint level, and none of these lints fires on it. The standard derives are
//! left out: some compilers' own derives allow `unused_qualifications`.
//!
//! Here: newtypes through a path of the crate's own, each derive that reads
//! it on its own.
//~ INCLUDE forbidden.inc
#![deny(missing_docs)]

use abaq_derive::$derive;

/// Through a path of the crate's own.
#[derive($derive)]
#[abaq_traits = "numbers"]
pub struct Named(pub f32);

/// A generic newtype through the path.
#[derive($derive)]
#[abaq_traits = "numbers"]
pub struct NamedWrap<T>(pub T);

extern crate abaq_traits as numbers;
