//~ EDITIONS 2018 2021 2024
//~ EACH crate_attribute: | #![no_std] | #![no_implicit_prelude]
#![deny(warnings)]
$crate_attribute

// Generic items of every form that the impls carry: lifetimes with outlives
// bounds, several type parameters, const parameters, defaults, bounds inline
// and in where clauses (with a trailing comma, without, empty), field types
// that name a parameter inside or none at all, and the shapes that only
// `Unsigned` takes. Each item is used below at parameters that meet the
// derives' bounds, so an impl whose header is wrong, or whose bound asks too
// much, fails here.

extern crate alloc;
extern crate abaq_traits as numbers;

use ::abaq_derive::*;
use ::abaq_traits as t;

#[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg, Unsigned)]
pub struct Wrap<T>(pub T);

// A borrowing field type of the crate's own, converting as what it borrows.
pub struct Ref<'a, T: ?::core::marker::Sized>(pub &'a T);

impl<'a, T: t::ToPrimitive + ?::core::marker::Sized> t::ToPrimitive for Ref<'a, T> {
    fn to_i64(&self) -> ::core::option::Option<i64> {
        self.0.to_i64()
    }
    fn to_u64(&self) -> ::core::option::Option<u64> {
        self.0.to_u64()
    }
}

impl<'a, T: t::Unsigned + ?::core::marker::Sized> t::Unsigned for Ref<'a, T> {}

#[derive(ToPrimitive, Unsigned)]
pub struct Reading<'a, 'b: 'a, T: ?::core::marker::Sized + 'b>(pub Ref<'a, Ref<'b, T>>)
where
    T: 'a;

// Two type parameters and a const one, the field a qualified path.
pub trait Select<U> {
    type Out;
}

impl<U> Select<U> for u8 {
    type Out = f64;
}

#[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg, Unsigned)]
pub struct Picked<T: Select<U>, U, const N: usize>(pub <T as Select<U>>::Out);

// The parameter `T0` as well as `T`: `AbaqCast`'s method takes `T1`.
#[derive(AbaqCast)]
pub struct Renamed<T: Select<T0>, T0>(pub <T as Select<T0>>::Out);

#[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg, Unsigned)]
pub struct Defaults<T: ::core::marker::Copy = f64, const N: usize = 4>(pub T);

#[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg, Unsigned)]
pub struct Where<T>(pub T)
where
    T: ::core::marker::Copy;

#[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg, Unsigned)]
pub struct Trailing<T: ::core::marker::Copy>(pub T)
where
    T: ::core::fmt::Debug + ::core::default::Default,;

#[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg, Unsigned)]
pub struct EmptyWhere<T>(pub T)
where;

// No parameter at all, only an empty where clause: the bound on `f64` holds.
#[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg)]
pub struct Plain(pub f64)
where;

// A const parameter beside a field that names none. (`Unsigned` would bound
// `f64` itself, which no parameter can make hold.)
#[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg)]
pub struct Grid<const N: usize>(pub f64);

// Field types built of the parameters. The trait library implements nothing
// for vectors and arrays, so these impls are checked as written, not used.
#[derive(FromPrimitive, ToPrimitive, AbaqCast, Zero, One, Abaq, Float, Signed, Unsigned)]
pub struct Stack<T>(pub ::alloc::vec::Vec<T>);

#[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg, Unsigned)]
pub struct Row<T, const N: usize>(pub [T; N]);

// `Unsigned` on shapes other than a newtype asks nothing of the fields.
#[derive(Unsigned)]
pub struct Pair<T>(pub T, pub T);

#[derive(Unsigned)]
pub struct Named<T>
where
    T: ::core::marker::Copy,
{
    pub value: T,
}

#[derive(Unsigned)]
pub enum Either<L, R> {
    Left(L),
    Right(R),
}

#[derive(Unsigned)]
pub union Bits<T: ::core::marker::Copy> {
    pub value: T,
    pub raw: u8,
}

// An enum without data can carry a where clause (a type or lifetime
// parameter would go unused, which the compiler refuses).
#[derive(FromPrimitive, ToPrimitive, Unsigned)]
pub enum Level
where
    u8: ::core::marker::Copy,
{
    Low,
    High = 4,
}

// The helper attribute's path names the bound as well as the trait.
#[derive(FromPrimitive, ToPrimitive, AbaqCast, Zero, One, Abaq, Float, Signed, Unsigned)]
#[abaq_traits = "numbers"]
pub struct Explicit<T>(pub T);

fn every_trait<X>()
where
    X: t::FromPrimitive + t::ToPrimitive + t::AbaqOps + t::AbaqCast + t::Zero + t::One,
    X: t::Abaq + t::Float + t::Signed + t::AbaqAssignOps,
    X: ::core::ops::Neg<Output = X>,
{
}

fn unsigned<X: t::Unsigned + ?::core::marker::Sized>() {}

pub fn uses<'x>(reading: &Reading<'x, 'x, f64>) -> ::core::option::Option<i64> {
    every_trait::<Wrap<f64>>();
    every_trait::<Wrap<f32>>();
    every_trait::<Picked<u8, i32, 3>>();
    every_trait::<Defaults>();
    every_trait::<Where<f64>>();
    every_trait::<Trailing<f32>>();
    every_trait::<EmptyWhere<f64>>();
    every_trait::<Plain>();
    every_trait::<Grid<2>>();
    unsigned::<Wrap<u8>>();
    unsigned::<Reading<'static, 'static, u16>>();
    unsigned::<Defaults<u32, 1>>();
    unsigned::<Where<u64>>();
    unsigned::<EmptyWhere<usize>>();
    unsigned::<Pair<f64>>();
    unsigned::<Named<f64>>();
    unsigned::<Either<i8, ::alloc::vec::Vec<f64>>>();
    unsigned::<Bits<f32>>();
    unsigned::<Level>();
    unsigned::<Explicit<u8>>();
    let _ = <Level as t::FromPrimitive>::from_i64(4);
    let _ = <Renamed<u8, i8> as t::AbaqCast>::from(3u8);
    let _ = <Explicit<f64> as numbers::Float>::sqrt(Explicit(2.0));
    t::ToPrimitive::to_i64(reading)
}
