//~ EDITIONS 2018 2021 2024
//~ EACH crate_attribute: | #![no_std] #![no_implicit_prelude]
//~ EACH derive: @PathThenShape | @PathOnly
#![deny(warnings)]
$crate_attribute

// Generic items of every form that the impls carry: lifetimes with outlives
// bounds, several type parameters, const parameters, defaults, bounds inline
// and in where clauses (with a trailing comma, without, empty), field types
// that name a parameter inside or none at all, and the shapes that only the
// derives of any item take. Each item is used below at parameters that meet
// the derive's bound, so an impl whose header is wrong, or whose bound asks
// too much, fails here. Each case compiles twice: as an ordinary crate, and
// without the standard library and the prelude, where the impls' paths must
// hold without either (and so hold without one of them).
//
// Here: data-less enums, each derive that takes them on its own.

use ::abaq_derive::$derive;

// The trait that the derive implements.
pub mod derived {
    pub use ::abaq_traits::*;
    pub use ::core::iter::{Product, Sum};
    pub use ::core::ops::Neg;
}

fn has<X: derived::$derive>() {}

// An enum without data can carry a where clause (a type or lifetime
// parameter would go unused, which the compiler refuses) and const
// parameters.
#[derive($derive)]
pub enum Level
where
    u8: ::core::marker::Copy,
{
    Low,
    High = 4,
}

#[derive($derive)]
pub enum Mode<const N: usize, const B: bool = true>
where
    [u8; N]: ::core::marker::Copy,
{
    Off = -1,
    On = 1,
}

pub fn uses() {
    has::<Level>();
    has::<Mode<2>>();
    has::<Mode<0, false>>();
}
