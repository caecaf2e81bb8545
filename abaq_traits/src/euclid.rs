//! Euclidean division.

use core::ops::{Div, Rem};

/// Division whose remainder is never negative.
pub trait Euclid: Sized + Div<Self, Output = Self> + Rem<Self, Output = Self> {
    /// Returns the quotient `q` of Euclidean division, for which
    /// `self = q * v + self.rem_euclid(v)`: `self / v` rounded toward
    /// negative infinity for a positive `v`, toward positive infinity for a
    /// negative one.
    fn div_euclid(&self, v: &Self) -> Self;
    /// Returns the remainder of Euclidean division, in `0..|v|` (for floats
    /// it may round up to `|v|`).
    fn rem_euclid(&self, v: &Self) -> Self;
}

macro_rules! euclid_impls {
    ($($t:ident)*) => {$(
        impl Euclid for $t {
            #[inline]
            fn div_euclid(&self, v: &Self) -> Self {
                $t::div_euclid(*self, *v)
            }

            #[inline]
            fn rem_euclid(&self, v: &Self) -> Self {
                $t::rem_euclid(*self, *v)
            }
        }
    )*};
}

euclid_impls!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize f32 f64);
