//~ EDITIONS 2018 2021 2024
//~ EACH crate_attribute: | #![no_std] #![no_implicit_prelude]
//~ EACH derive: @PathOnly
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
// Here: the items that only the derives of any item take, which ask nothing
// of their fields.

extern crate alloc;

use ::abaq_derive::$derive;

// The trait that the derive implements.
pub mod derived {
    pub use ::abaq_traits::*;
    pub use ::core::iter::{Product, Sum};
    pub use ::core::ops::Neg;
}

fn has<X: derived::$derive>() {}

#[derive($derive)]
pub struct Pair<T>(pub T, pub T);

#[derive($derive)]
pub struct Named<T>
where
    T: ::core::marker::Copy,
{
    pub value: T,
}

#[derive($derive)]
pub enum Either<L, R> {
    Left(L),
    Right(R),
}

#[derive($derive)]
pub union Bits<T: ::core::marker::Copy> {
    pub value: T,
    pub raw: u8,
}

#[derive($derive)]
pub struct Unit<'a, T: ?::core::marker::Sized + 'a, const N: usize>(
    pub &'a T,
    pub [u8; N],
);

pub fn uses() {
    has::<Pair<f64>>();
    has::<Named<f64>>();
    has::<Either<i8, ::alloc::vec::Vec<f64>>>();
    has::<Bits<f32>>();
    has::<Unit<'static, str, 2>>();
}
