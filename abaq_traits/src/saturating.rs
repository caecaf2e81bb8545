//! Arithmetic that stops at the type's bounds.

use core::ops::{Add, Mul, Sub};

/// Addition and subtraction that stop at the type's bounds, by value.
pub trait Saturating {
    /// Returns `self + v`, or the bound it passes.
    fn saturating_add(self, v: Self) -> Self;
    /// Returns `self - v`, or the bound it passes.
    fn saturating_sub(self, v: Self) -> Self;
}

/// Addition that stops at the type's bounds.
pub trait SaturatingAdd: Sized + Add<Self, Output = Self> {
    /// Returns `self + v`, or the bound it passes.
    fn saturating_add(&self, v: &Self) -> Self;
}

/// Subtraction that stops at the type's bounds.
pub trait SaturatingSub: Sized + Sub<Self, Output = Self> {
    /// Returns `self - v`, or the bound it passes.
    fn saturating_sub(&self, v: &Self) -> Self;
}

/// Multiplication that stops at the type's bounds.
pub trait SaturatingMul: Sized + Mul<Self, Output = Self> {
    /// Returns `self * v`, or the bound it passes.
    fn saturating_mul(&self, v: &Self) -> Self;
}

macro_rules! saturating_impls {
    ($($t:ident)*) => {$(
        impl Saturating for $t {
            #[inline]
            fn saturating_add(self, v: Self) -> Self {
                $t::saturating_add(self, v)
            }

            #[inline]
            fn saturating_sub(self, v: Self) -> Self {
                $t::saturating_sub(self, v)
            }
        }

        saturating_impls!(@by_ref $t; SaturatingAdd saturating_add SaturatingSub saturating_sub
            SaturatingMul saturating_mul);
    )*};
    (@by_ref $t:ident; $($trait:ident $method:ident)*) => {$(
        impl $trait for $t {
            #[inline]
            fn $method(&self, v: &Self) -> Self {
                $t::$method(*self, *v)
            }
        }
    )*};
}

saturating_impls!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize);
