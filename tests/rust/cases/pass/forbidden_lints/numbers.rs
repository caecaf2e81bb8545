//~ EDITIONS 2018 2021 2024
//! The forbidden lints of the other cases on the derives that cannot stand
//! alone on a float newtype, each with what it needs.
//~ INCLUDE forbidden.inc
#![deny(missing_docs)]

extern crate abaq_traits as numbers_check;

use abaq_derive::{
    Abaq, AbaqAssignOps, AbaqCast, AbaqOps, BitAssignOps, BitOps, Bounded, CheckedOps, Euclid,
    Float, FloatConst, FromPrimitive, Neg, One, PrimInt, Product, SaturatingOps, Signed, Sum,
    ToPrimitive, Unsigned, WrappingOps, Zero,
};

/// An integer newtype that generic integer code takes.
#[derive(
    Clone,
    Copy,
    PartialEq,
    Eq,
    PartialOrd,
    Ord,
    Zero,
    One,
    Abaq,
    AbaqOps,
    AbaqAssignOps,
    AbaqCast,
    ToPrimitive,
    FromPrimitive,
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
    Unsigned,
)]
pub struct Id(pub u32);

/// A generic integer newtype.
#[derive(
    Clone,
    Copy,
    PartialEq,
    Eq,
    PartialOrd,
    Ord,
    Zero,
    One,
    Abaq,
    AbaqOps,
    AbaqAssignOps,
    AbaqCast,
    ToPrimitive,
    FromPrimitive,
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
pub struct Wrap<T>(pub T);

/// A packed integer newtype: the derives that borrow the field copy it.
#[derive(
    Clone,
    Copy,
    PartialEq,
    Eq,
    PartialOrd,
    Ord,
    Zero,
    One,
    Abaq,
    AbaqOps,
    AbaqAssignOps,
    AbaqCast,
    ToPrimitive,
    FromPrimitive,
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
#[repr(packed)]
pub struct Packed(pub i64);

/// A float newtype that generic float code takes.
#[derive(
    Clone,
    Copy,
    PartialEq,
    PartialOrd,
    Zero,
    One,
    AbaqOps,
    AbaqAssignOps,
    Neg,
    Signed,
    Float,
    FloatConst,
    Bounded,
    Euclid,
    Sum,
    Product,
)]
pub struct Meters(pub f64);

/// A generic float newtype.
#[derive(
    Clone,
    Copy,
    PartialEq,
    PartialOrd,
    Zero,
    One,
    AbaqOps,
    AbaqAssignOps,
    Neg,
    Signed,
    Float,
    FloatConst,
    Bounded,
    Euclid,
    Sum,
    Product,
)]
pub struct Length<T>(pub T);

/// A packed float newtype.
#[derive(
    Clone,
    Copy,
    PartialEq,
    PartialOrd,
    Zero,
    One,
    AbaqOps,
    AbaqAssignOps,
    Neg,
    Signed,
    Float,
    FloatConst,
    Bounded,
    Euclid,
    Sum,
    Product,
)]
#[repr(packed(2))]
pub struct Unaligned(pub f32);

fn integer<T: numbers_check::PrimInt + numbers_check::Euclid + numbers_check::WrappingAdd>() {}
fn float<T: numbers_check::Float + numbers_check::FloatConst + ::core::iter::Sum>() {}

/// Every newtype where generic code asks for its traits.
pub fn uses() {
    integer::<Id>();
    integer::<Wrap<u8>>();
    integer::<Wrap<Wrap<i16>>>();
    integer::<Packed>();
    float::<Meters>();
    float::<Length<f32>>();
    float::<Unaligned>();
}
