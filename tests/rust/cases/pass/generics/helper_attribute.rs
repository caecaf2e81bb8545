//~ EDITIONS 2018 2021 2024
//~ EACH crate_attribute: | #![no_std] #![no_implicit_prelude]
//~ EACH derive: @path
//~ ALONE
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
// Here: newtypes through the path of the helper attribute, which names the
// bound as well as the trait, each derive that reads it on its own.

extern crate abaq_traits as numbers;

use ::abaq_derive::$derive;

// The trait that the derive implements.
pub mod derived {
    pub use ::abaq_traits::*;
    pub use ::core::iter::{Product, Sum};
    pub use ::core::ops::Neg;
}

fn has<X: derived::$derive>() {}

// A field type with the derive's trait: a newtype of `f64` without generics,
// whose impls ask nothing of the parameters that it is used at.
#[derive(
    ::core::clone::Clone,
    ::core::marker::Copy,
    ::core::fmt::Debug,
    ::core::default::Default,
    $derive,
)]
#[abaq_traits = "numbers"]
pub struct Num(pub f64);

#[derive($derive)]
#[abaq_traits = "numbers"]
pub struct Explicit<T>(pub T);

#[derive($derive)]
#[abaq_traits = "numbers"]
pub struct ExplicitWhere<T: ::core::marker::Copy, const N: usize>(pub T)
where
    T: ::core::fmt::Debug,;

pub fn uses() {
    has::<Num>();
    has::<Explicit<Num>>();
    has::<ExplicitWhere<Num, 3>>();
}
