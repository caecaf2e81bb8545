//~ EDITIONS 2018 2021 2024
//! The lints of the other cases on the derives that cannot stand alone on a
//! float newtype, each with what it needs: integer and float newtypes, plain,
//! generic and packed.
#![deny(warnings)]
//~ INCLUDE lints.inc

//~ INCLUDE ../numbers.inc
