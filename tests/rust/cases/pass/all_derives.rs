//~ EDITIONS 2018 2021 2024
//~ EACH crate_attribute: | #![no_std] | #![no_implicit_prelude]
#![deny(warnings)]
$crate_attribute

// Every derive on the types it suits, written with paths that need no
// prelude. The default path imports `abaq_traits` inside each impl's own
// block, so that none of these settings affects the generated code.

#[derive(::abaq_derive::FromPrimitive, ::abaq_derive::ToPrimitive)]
pub enum Color {
    Red,
    Blue,
    Green = 42,
}

#[derive(::abaq_derive::FromPrimitive, ::abaq_derive::ToPrimitive)]
#[repr(i8)]
pub enum Sign {
    Minus = -1,
    Plus = 1,
}

#[derive(::abaq_derive::FromPrimitive, ::abaq_derive::ToPrimitive)]
pub enum Only {
    It,
}

#[derive(::abaq_derive::FromPrimitive, ::abaq_derive::ToPrimitive)]
pub enum Never {}

#[derive(
    ::abaq_derive::FromPrimitive,
    ::abaq_derive::ToPrimitive,
    ::abaq_derive::AbaqOps,
    ::abaq_derive::AbaqCast,
    ::abaq_derive::Zero,
    ::abaq_derive::One,
    ::abaq_derive::Abaq,
    ::abaq_derive::Float,
    ::abaq_derive::Signed,
    ::abaq_derive::AbaqAssignOps,
    ::abaq_derive::Neg,
    ::abaq_derive::Bounded,
    ::abaq_derive::FloatConst,
    ::abaq_derive::Sum,
    ::abaq_derive::Product,
    ::abaq_derive::Euclid,
)]
pub struct Real(f64);

#[derive(
    ::abaq_derive::FromPrimitive,
    ::abaq_derive::ToPrimitive,
    ::abaq_derive::AbaqOps,
    ::abaq_derive::AbaqCast,
    ::abaq_derive::Zero,
    ::abaq_derive::One,
    ::abaq_derive::Abaq,
    ::abaq_derive::Signed,
    ::abaq_derive::AbaqAssignOps,
    ::abaq_derive::Neg,
    ::core::clone::Clone,
    ::core::marker::Copy,
    ::core::cmp::PartialEq,
    ::core::cmp::Eq,
    ::core::cmp::PartialOrd,
    ::core::cmp::Ord,
    ::abaq_derive::Bounded,
    ::abaq_derive::Sum,
    ::abaq_derive::Product,
    ::abaq_derive::CheckedOps,
    ::abaq_derive::SaturatingOps,
    ::abaq_derive::WrappingOps,
    ::abaq_derive::BitOps,
    ::abaq_derive::BitAssignOps,
    ::abaq_derive::Euclid,
    ::abaq_derive::PrimInt,
)]
pub struct Int(i32);

#[derive(
    ::abaq_derive::FromPrimitive,
    ::abaq_derive::ToPrimitive,
    ::abaq_derive::AbaqOps,
    ::abaq_derive::AbaqCast,
    ::abaq_derive::Zero,
    ::abaq_derive::One,
    ::abaq_derive::Abaq,
    ::abaq_derive::Unsigned,
    ::abaq_derive::AbaqAssignOps,
    ::core::clone::Clone,
    ::core::marker::Copy,
    ::core::cmp::PartialEq,
    ::core::cmp::Eq,
    ::core::cmp::PartialOrd,
    ::core::cmp::Ord,
    ::abaq_derive::Bounded,
    ::abaq_derive::Sum,
    ::abaq_derive::Product,
    ::abaq_derive::CheckedOps,
    ::abaq_derive::SaturatingOps,
    ::abaq_derive::WrappingOps,
    ::abaq_derive::BitOps,
    ::abaq_derive::BitAssignOps,
    ::abaq_derive::Euclid,
    ::abaq_derive::PrimInt,
)]
pub struct Natural(u32);

// The same through a path named by the helper attribute.
extern crate abaq_traits as numbers;

#[derive(::abaq_derive::FromPrimitive, ::abaq_derive::ToPrimitive, ::abaq_derive::Unsigned)]
#[abaq_traits = "numbers"]
pub enum Named {
    A = 1,
    B = 2,
}

#[derive(
    ::abaq_derive::FromPrimitive,
    ::abaq_derive::ToPrimitive,
    ::abaq_derive::AbaqOps,
    ::abaq_derive::AbaqCast,
    ::abaq_derive::Zero,
    ::abaq_derive::One,
    ::abaq_derive::Abaq,
    ::abaq_derive::Float,
    ::abaq_derive::Signed,
    ::abaq_derive::AbaqAssignOps,
    ::abaq_derive::Neg,
    ::abaq_derive::Bounded,
    ::abaq_derive::FloatConst,
    ::abaq_derive::Sum,
    ::abaq_derive::Product,
    ::abaq_derive::Euclid,
)]
#[abaq_traits = "numbers"]
pub struct NamedReal(f64);

pub fn uses(x: Real, n: Int) -> ::core::option::Option<Natural> {
    let y = <Real as numbers::Float>::sqrt(x) + <Real as numbers::One>::one();
    let m = n % <Int as numbers::One>::one();
    let _ = <Color as numbers::FromPrimitive>::from_i64(42);
    let _ = <NamedReal as numbers::Signed>::abs(&NamedReal(-1.0));
    let _ = <Int as numbers::PrimInt>::count_ones(n);
    let _ = <NamedReal as numbers::FloatConst>::LOG2_10();
    <Natural as numbers::AbaqCast>::from(<Real as numbers::ToPrimitive>::to_f64(&y)? + <Int as numbers::ToPrimitive>::to_f64(&m)?)
}
