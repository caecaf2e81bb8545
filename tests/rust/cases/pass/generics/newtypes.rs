//~ EDITIONS 2018 2021 2024
//~ EACH crate_attribute: | #![no_std] #![no_implicit_prelude]
//~ EACH derive: @all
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
// Here: newtypes, each derive on its own (`helper_attribute.rs`: through the
// path of the helper attribute, `enums.rs`: data-less enums, `any_item.rs`:
// the items that only the derives of any item take).

extern crate alloc;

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
pub struct Num(pub f64);

#[derive($derive)]
pub struct Wrap<T>(pub T);

// Lifetimes with outlives bounds and an unsized parameter, which the field
// type names through a projection that resolves to the type parameter.
pub trait Lent<'a, 'b, U: ?::core::marker::Sized> {
    type Out;
}

impl<'a, 'b, T, U: ?::core::marker::Sized> Lent<'a, 'b, U> for T {
    type Out = T;
}

#[derive($derive)]
pub struct Reading<'a, 'b: 'a, T: 'b, U: ?::core::marker::Sized + 'b>(
    pub <T as Lent<'a, 'b, U>>::Out,
)
where
    T: 'a;

// Two type parameters and a const one, the field a qualified path.
pub trait Select<U> {
    type Out;
}

impl<U> Select<U> for u8 {
    type Out = Num;
}

#[derive($derive)]
pub struct Picked<T: Select<U>, U, const N: usize>(pub <T as Select<U>>::Out);

// The parameter `T0` as well as `T`: `AbaqCast`'s method takes `T1`.
#[derive($derive)]
pub struct Renamed<T: Select<T0>, T0>(pub <T as Select<T0>>::Out);

#[derive($derive)]
pub struct Defaults<T: ::core::marker::Copy = Num, const N: usize = 4>(pub T);

#[derive($derive)]
pub struct Where<T>(pub T)
where
    T: ::core::marker::Copy;

#[derive($derive)]
pub struct Trailing<T: ::core::marker::Copy>(pub T)
where
    T: ::core::fmt::Debug + ::core::default::Default,;

#[derive($derive)]
pub struct EmptyWhere<T>(pub T)
where;

// No parameter at all, only an empty where clause: the bound on the field
// type holds.
#[derive($derive)]
pub struct Plain(pub Num)
where;

// A const parameter beside a field that names none.
#[derive($derive)]
pub struct Grid<const N: usize>(pub Num);

// Field types built of the parameters. The trait library implements nothing
// for vectors and arrays, so these impls are checked as written, not used.
#[derive($derive)]
pub struct Stack<T>(pub ::alloc::vec::Vec<T>);

#[derive($derive)]
pub struct Row<T, const N: usize>(pub [T; N]);

pub fn uses<'x>() {
    has::<Num>();
    has::<Wrap<Num>>();
    has::<Wrap<Wrap<Num>>>();
    has::<Reading<'x, 'x, Num, str>>();
    has::<Picked<u8, i32, 3>>();
    has::<Renamed<u8, i8>>();
    has::<Defaults>();
    has::<Defaults<Num, 1>>();
    has::<Where<Num>>();
    has::<Trailing<Num>>();
    has::<EmptyWhere<Num>>();
    has::<Plain>();
    has::<Grid<2>>();
}
