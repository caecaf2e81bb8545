//~ EDITIONS 2018 2021 2024
//! The forbidden lints of the other cases on the derives that cannot stand
//! alone on a float newtype, each with what it needs.
//~ INCLUDE forbidden.inc
#![deny(missing_docs)]
//~ INCLUDE ../numbers.inc
