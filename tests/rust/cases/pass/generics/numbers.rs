//~ EDITIONS 2018 2021 2024
//~ EACH crate_attribute: | #![no_std] #![no_implicit_prelude]
#![deny(warnings)]
$crate_attribute

// Generic items of the forms of the other cases, with the derives that
// cannot stand alone on a float newtype and what they need: a lifetime and a
// parameter named like the impl's own lifetime and the iterator's parameter
// (`'a`, `I`), const parameters with defaults, where clauses, a field type
// through a projection. Each item is used below where generic integer or
// float code asks for its traits.

use ::abaq_derive::{
    Abaq, AbaqAssignOps, AbaqCast, AbaqOps, BitAssignOps, BitOps, Bounded, CheckedOps, Euclid,
    Float, FloatConst, FromPrimitive, Neg, One, PrimInt, Product, SaturatingOps, Signed, Sum,
    ToPrimitive, Unsigned, WrappingOps, Zero,
};

// A field type that resolves to the parameter.
pub trait Pick<'a> {
    type Out;
}

impl<'a, T: 'a> Pick<'a> for T {
    type Out = T;
}

pub trait Pair<'a, 'b> {
    type Out;
}

impl<'a, 'b, T> Pair<'a, 'b> for T {
    type Out = T;
}

#[derive(
    ::core::clone::Clone,
    ::core::marker::Copy,
    ::core::cmp::PartialEq,
    ::core::cmp::Eq,
    ::core::cmp::PartialOrd,
    ::core::cmp::Ord,
    Zero,
    One,
    Abaq,
    AbaqOps,
    AbaqAssignOps,
    AbaqCast,
    ToPrimitive,
    FromPrimitive,
    Unsigned,
    Bounded,
    BitOps,
    BitAssignOps,
    CheckedOps,
    SaturatingOps,
    WrappingOps,
    Euclid,
    Sum,
    Product,
    PrimInt,
)]
pub struct Counted<'a, I: 'a, const N: usize = 4>(pub <I as Pick<'a>>::Out)
where
    I: ::core::marker::Copy,;

#[derive(
    ::core::clone::Clone,
    ::core::marker::Copy,
    ::core::cmp::PartialEq,
    ::core::cmp::PartialOrd,
    Zero,
    One,
    AbaqOps,
    Neg,
    Signed,
    Float,
    FloatConst,
    Bounded,
    Euclid,
    Sum,
    Product,
)]
pub struct Scaled<'a0, 'a: 'a0, T: 'a, const UNIT: i8 = -1>(pub <T as Pair<'a0, 'a>>::Out)
where
    T: ::core::marker::Copy;

fn integer<T: ::abaq_traits::PrimInt + ::abaq_traits::Euclid + ::abaq_traits::WrappingNeg>() {}

fn float<T: ::abaq_traits::Float + ::abaq_traits::FloatConst + ::core::iter::Product>() {}

fn summed<'x, T: 'x + ::core::iter::Sum<&'x T> + ::core::iter::Product<&'x T>>() {}

pub fn uses<'x>() {
    integer::<Counted<'x, u16>>();
    integer::<Counted<'static, u64, 2>>();
    float::<Scaled<'x, 'x, f64>>();
    float::<Scaled<'x, 'static, f32, 3>>();
    summed::<'x, Counted<'x, u8>>();
    summed::<'static, Scaled<'static, 'static, f64>>();
}
