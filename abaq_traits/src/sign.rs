//! Sign operations for signed numbers, and the marker for unsigned ones.

/// A number that can be negative.
pub trait Signed: Sized {
    /// Returns the absolute value. For an integer's `MIN` the result overflows
    /// as the primitive `abs` does.
    fn abs(&self) -> Self;

    /// Returns the positive difference: `self - other` when `self` is the
    /// greater, zero otherwise. For floats a NaN operand gives NaN.
    fn abs_sub(&self, other: &Self) -> Self;

    /// Returns the sign: `1` for a positive value, `-1` for a negative one and
    /// `0` for zero. For floats: `1.0` for `+0.0`, positive values and
    /// `+inf`; `-1.0` for `-0.0`, negative values and `-inf`; NaN for NaN.
    fn signum(&self) -> Self;

    /// Tells whether the value is positive. For floats `+0.0` and `+inf` are
    /// positive and NaN is not.
    fn is_positive(&self) -> bool;

    /// Tells whether the value is negative. For floats `-0.0` and `-inf` are
    /// negative and NaN is not.
    fn is_negative(&self) -> bool;
}

/// Marks a number type that cannot be negative.
pub trait Unsigned {}

macro_rules! signed_int_impls {
    ($($t:ident)*) => {$(
        impl Signed for $t {
            #[inline]
            fn abs(&self) -> Self {
                $t::abs(*self)
            }

            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                if *self <= *other {
                    0
                } else {
                    *self - *other
                }
            }

            #[inline]
            fn signum(&self) -> Self {
                $t::signum(*self)
            }

            #[inline]
            fn is_positive(&self) -> bool {
                *self > 0
            }

            #[inline]
            fn is_negative(&self) -> bool {
                *self < 0
            }
        }
    )*};
}

signed_int_impls!(i8 i16 i32 i64 i128 isize);

macro_rules! signed_float_impls {
    ($($t:ident)*) => {$(
        impl Signed for $t {
            #[inline]
            fn abs(&self) -> Self {
                $t::abs(*self)
            }

            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                <$t as crate::Float>::abs_sub(*self, *other)
            }

            #[inline]
            fn signum(&self) -> Self {
                $t::signum(*self)
            }

            #[inline]
            fn is_positive(&self) -> bool {
                $t::is_sign_positive(*self) && !$t::is_nan(*self)
            }

            #[inline]
            fn is_negative(&self) -> bool {
                $t::is_sign_negative(*self) && !$t::is_nan(*self)
            }
        }
    )*};
}

signed_float_impls!(f32 f64);

macro_rules! unsigned_impls {
    ($($t:ident)*) => {$(
        impl Unsigned for $t {}
    )*};
}

unsigned_impls!(u8 u16 u32 u64 u128 usize);
