//! The floating-point operations.

use core::num::FpCategory;

/// A floating-point number.
///
/// The trait has no supertraits, so that a newtype over a float can derive it
/// alone. Every method takes its operands by value; on `f32` and `f64` each
/// one is the primitive operation of the same name unless its documentation
/// says otherwise.
#[allow(clippy::wrong_self_convention)]
pub trait Float: Sized {
    /// Returns a NaN.
    fn nan() -> Self;
    /// Returns positive infinity.
    fn infinity() -> Self;
    /// Returns negative infinity.
    fn neg_infinity() -> Self;
    /// Returns `-0.0`.
    fn neg_zero() -> Self;
    /// Returns the smallest finite value (the most negative one).
    fn min_value() -> Self;
    /// Returns the smallest positive normal value.
    fn min_positive_value() -> Self;
    /// Returns the largest finite value.
    fn max_value() -> Self;
    /// Tells whether the value is NaN.
    fn is_nan(self) -> bool;
    /// Tells whether the value is an infinity.
    fn is_infinite(self) -> bool;
    /// Tells whether the value is neither an infinity nor NaN.
    fn is_finite(self) -> bool;
    /// Tells whether the value is neither zero, subnormal, infinite nor NaN.
    fn is_normal(self) -> bool;
    /// Returns the value's category.
    fn classify(self) -> FpCategory;
    /// Rounds toward negative infinity.
    fn floor(self) -> Self;
    /// Rounds toward positive infinity.
    fn ceil(self) -> Self;
    /// Rounds to the nearest integer, half-way cases away from zero.
    fn round(self) -> Self;
    /// Rounds toward zero.
    fn trunc(self) -> Self;
    /// Returns the fractional part, `self - self.trunc()`.
    fn fract(self) -> Self;
    /// Returns the absolute value.
    fn abs(self) -> Self;
    /// Returns `1.0` when the sign bit is clear, `-1.0` when it is set, NaN
    /// for NaN.
    fn signum(self) -> Self;
    /// Tells whether the sign bit is clear.
    fn is_sign_positive(self) -> bool;
    /// Tells whether the sign bit is set.
    fn is_sign_negative(self) -> bool;
    /// Computes `self * a + b` with one rounding.
    fn mul_add(self, a: Self, b: Self) -> Self;
    /// Returns `1 / self`.
    fn recip(self) -> Self;
    /// Raises to an integer power.
    fn powi(self, n: i32) -> Self;
    /// Raises to a floating-point power.
    fn powf(self, n: Self) -> Self;
    /// Returns the square root.
    fn sqrt(self) -> Self;
    /// Returns `e^self`.
    fn exp(self) -> Self;
    /// Returns `2^self`.
    fn exp2(self) -> Self;
    /// Returns the natural logarithm.
    fn ln(self) -> Self;
    /// Returns the logarithm to the given base.
    fn log(self, base: Self) -> Self;
    /// Returns the base 2 logarithm.
    fn log2(self) -> Self;
    /// Returns the base 10 logarithm.
    fn log10(self) -> Self;
    /// Returns the greater of two values, ignoring a NaN operand.
    fn max(self, other: Self) -> Self;
    /// Returns the lesser of two values, ignoring a NaN operand.
    fn min(self, other: Self) -> Self;
    /// Returns the positive difference: `self - other` when `self` is the
    /// greater, `+0.0` otherwise, and NaN when either operand is NaN.
    fn abs_sub(self, other: Self) -> Self;
    /// Returns the cube root.
    fn cbrt(self) -> Self;
    /// Returns `sqrt(self² + other²)` without intermediate overflow.
    fn hypot(self, other: Self) -> Self;
    /// Returns the sine (in radians).
    fn sin(self) -> Self;
    /// Returns the cosine (in radians).
    fn cos(self) -> Self;
    /// Returns the tangent (in radians).
    fn tan(self) -> Self;
    /// Returns the arcsine, in radians.
    fn asin(self) -> Self;
    /// Returns the arccosine, in radians.
    fn acos(self) -> Self;
    /// Returns the arctangent, in radians.
    fn atan(self) -> Self;
    /// Returns the four-quadrant arctangent of `self` (y) and `other` (x).
    fn atan2(self, other: Self) -> Self;
    /// Returns the sine and the cosine.
    fn sin_cos(self) -> (Self, Self);
    /// Returns `e^self - 1`, precise near zero.
    fn exp_m1(self) -> Self;
    /// Returns `ln(1 + self)`, precise near zero.
    fn ln_1p(self) -> Self;
    /// Returns the hyperbolic sine.
    fn sinh(self) -> Self;
    /// Returns the hyperbolic cosine.
    fn cosh(self) -> Self;
    /// Returns the hyperbolic tangent.
    fn tanh(self) -> Self;
    /// Returns the inverse hyperbolic sine.
    fn asinh(self) -> Self;
    /// Returns the inverse hyperbolic cosine.
    fn acosh(self) -> Self;
    /// Returns the inverse hyperbolic tangent.
    fn atanh(self) -> Self;
    /// Splits the value into mantissa, exponent and sign (`1` or `-1`) such
    /// that `sign * mantissa * 2^exponent` is the value, for finite values.
    fn integer_decode(self) -> (u64, i16, i8);
    /// Returns the difference between `1.0` and the next larger value.
    fn epsilon() -> Self;
    /// Converts radians to degrees.
    fn to_degrees(self) -> Self;
    /// Converts degrees to radians.
    fn to_radians(self) -> Self;
}

// Methods whose receiver and result are the primitive float `$t` and which
// forward to its inherent method of the same name.
macro_rules! unary {
    ($t:ident; $($method:ident)*) => {$(
        #[inline]
        fn $method(self) -> Self {
            $t::$method(self)
        }
    )*};
}

// Methods that forward to the inherent predicate of the same name.
macro_rules! predicate {
    ($t:ident; $($method:ident)*) => {$(
        #[inline]
        fn $method(self) -> bool {
            $t::$method(self)
        }
    )*};
}

// Methods with a second operand that forward to the inherent method of the
// same name.
macro_rules! binary {
    ($t:ident; $($method:ident $arg:ident)*) => {$(
        #[inline]
        fn $method(self, $arg: Self) -> Self {
            $t::$method(self, $arg)
        }
    )*};
}

// `$bits` is the unsigned integer type of the representation, `$frac` the
// number of stored fraction bits and `$bias` the exponent bias.
macro_rules! float_impl {
    ($t:ident, $bits:ident, $frac:expr, $bias:expr) => {
        impl Float for $t {
            #[inline]
            fn nan() -> Self {
                $t::NAN
            }

            #[inline]
            fn infinity() -> Self {
                $t::INFINITY
            }

            #[inline]
            fn neg_infinity() -> Self {
                $t::NEG_INFINITY
            }

            #[inline]
            fn neg_zero() -> Self {
                -0.0
            }

            #[inline]
            fn min_value() -> Self {
                $t::MIN
            }

            #[inline]
            fn min_positive_value() -> Self {
                $t::MIN_POSITIVE
            }

            #[inline]
            fn max_value() -> Self {
                $t::MAX
            }

            predicate! { $t; is_nan is_infinite is_finite is_normal }

            #[inline]
            fn classify(self) -> FpCategory {
                $t::classify(self)
            }

            unary! { $t; floor ceil round trunc fract abs signum }

            predicate! { $t; is_sign_positive is_sign_negative }

            #[inline]
            fn mul_add(self, a: Self, b: Self) -> Self {
                $t::mul_add(self, a, b)
            }

            unary! { $t; recip }

            #[inline]
            fn powi(self, n: i32) -> Self {
                $t::powi(self, n)
            }

            binary! { $t; powf n }

            unary! { $t; sqrt exp exp2 ln }

            binary! { $t; log base }

            unary! { $t; log2 log10 }

            binary! { $t; max other min other }

            #[inline]
            fn abs_sub(self, other: Self) -> Self {
                if self.is_nan() || other.is_nan() {
                    $t::NAN
                } else if self > other {
                    self - other
                } else {
                    0.0
                }
            }

            unary! { $t; cbrt }

            binary! { $t; hypot other }

            unary! { $t; sin cos tan asin acos atan }

            binary! { $t; atan2 other }

            #[inline]
            fn sin_cos(self) -> (Self, Self) {
                $t::sin_cos(self)
            }

            unary! { $t; exp_m1 ln_1p sinh cosh tanh asinh acosh atanh }

            #[inline]
            fn integer_decode(self) -> (u64, i16, i8) {
                let bits = self.to_bits();
                let width = core::mem::size_of::<$bits>() * 8;
                let sign: i8 = if bits >> (width - 1) == 0 { 1 } else { -1 };
                let fraction = bits & ((1 << $frac) - 1);
                let biased = ((bits >> $frac) & ((1 << (width - 1 - $frac)) - 1)) as i16;
                // A subnormal has no implicit leading bit; doubling its
                // fraction lets it share the exponent of the smallest normal
                // binade.
                let mantissa = if biased == 0 {
                    fraction << 1
                } else {
                    fraction | (1 << $frac)
                };
                (mantissa as u64, biased - ($bias + $frac), sign)
            }

            #[inline]
            fn epsilon() -> Self {
                $t::EPSILON
            }

            unary! { $t; to_degrees to_radians }
        }
    };
}

float_impl!(f32, u32, 23, 127);
float_impl!(f64, u64, 52, 1023);
