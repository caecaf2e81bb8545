//! Arithmetic that reports overflow, and the like, instead of wrapping or
//! panicking.

use core::ops::{Add, Div, Mul, Rem, Sub};

/// Addition that gives `None` on overflow.
pub trait CheckedAdd: Sized + Add<Self, Output = Self> {
    /// Returns `self + v`, or `None` where it overflows.
    fn checked_add(&self, v: &Self) -> Option<Self>;
}

/// Subtraction that gives `None` on overflow.
pub trait CheckedSub: Sized + Sub<Self, Output = Self> {
    /// Returns `self - v`, or `None` where it overflows.
    fn checked_sub(&self, v: &Self) -> Option<Self>;
}

/// Multiplication that gives `None` on overflow.
pub trait CheckedMul: Sized + Mul<Self, Output = Self> {
    /// Returns `self * v`, or `None` where it overflows.
    fn checked_mul(&self, v: &Self) -> Option<Self>;
}

/// Division that gives `None` where `/` would panic.
pub trait CheckedDiv: Sized + Div<Self, Output = Self> {
    /// Returns `self / v`, or `None` for a zero `v` or an overflow
    /// (`MIN / -1`).
    fn checked_div(&self, v: &Self) -> Option<Self>;
}

/// Remainder that gives `None` where `%` would panic.
pub trait CheckedRem: Sized + Rem<Self, Output = Self> {
    /// Returns `self % v`, or `None` for a zero `v` or an overflow
    /// (`MIN % -1`).
    fn checked_rem(&self, v: &Self) -> Option<Self>;
}

/// Negation that gives `None` on overflow.
pub trait CheckedNeg: Sized {
    /// Returns `-self`, or `None` where it overflows (`MIN` of a signed type,
    /// any value but zero of an unsigned one).
    fn checked_neg(&self) -> Option<Self>;
}

macro_rules! checked_impls {
    ($($t:ident)*) => {$(
        checked_impls!(@binary $t; CheckedAdd checked_add CheckedSub checked_sub
            CheckedMul checked_mul CheckedDiv checked_div CheckedRem checked_rem);

        impl CheckedNeg for $t {
            #[inline]
            fn checked_neg(&self) -> Option<Self> {
                $t::checked_neg(*self)
            }
        }
    )*};
    (@binary $t:ident; $($trait:ident $method:ident)*) => {$(
        impl $trait for $t {
            #[inline]
            fn $method(&self, v: &Self) -> Option<Self> {
                $t::$method(*self, *v)
            }
        }
    )*};
}

checked_impls!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize);
