//! Arithmetic modulo the type's width.

use core::ops::{Add, Mul, Sub};

/// Addition that wraps around at the type's bounds.
pub trait WrappingAdd: Sized + Add<Self, Output = Self> {
    /// Returns `self + v` modulo 2 to the type's width.
    fn wrapping_add(&self, v: &Self) -> Self;
}

/// Subtraction that wraps around at the type's bounds.
pub trait WrappingSub: Sized + Sub<Self, Output = Self> {
    /// Returns `self - v` modulo 2 to the type's width.
    fn wrapping_sub(&self, v: &Self) -> Self;
}

/// Multiplication that wraps around at the type's bounds.
pub trait WrappingMul: Sized + Mul<Self, Output = Self> {
    /// Returns `self * v` modulo 2 to the type's width.
    fn wrapping_mul(&self, v: &Self) -> Self;
}

/// Negation that wraps around at the type's bounds.
pub trait WrappingNeg: Sized {
    /// Returns `-self` modulo 2 to the type's width (`MIN` of a signed type
    /// is its own negation).
    fn wrapping_neg(&self) -> Self;
}

macro_rules! wrapping_impls {
    ($($t:ident)*) => {$(
        wrapping_impls!(@binary $t; WrappingAdd wrapping_add WrappingSub wrapping_sub
            WrappingMul wrapping_mul);

        impl WrappingNeg for $t {
            #[inline]
            fn wrapping_neg(&self) -> Self {
                $t::wrapping_neg(*self)
            }
        }
    )*};
    (@binary $t:ident; $($trait:ident $method:ident)*) => {$(
        impl $trait for $t {
            #[inline]
            fn $method(&self, v: &Self) -> Self {
                $t::$method(*self, *v)
            }
        }
    )*};
}

wrapping_impls!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize);
