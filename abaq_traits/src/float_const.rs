//! The mathematical constants of a float type.

use core::ops::{Add, Div};

/// The constants of `core::f32::consts` and `core::f64::consts` as methods,
/// each named like its constant.
///
/// `TAU`, `LOG10_2` and `LOG2_10` have defaults computed from the others;
/// `f32` and `f64` answer with their own constants instead.
#[allow(non_snake_case)]
pub trait FloatConst {
    /// Euler's number, e.
    fn E() -> Self;
    /// 1/π.
    fn FRAC_1_PI() -> Self;
    /// 1/√2.
    fn FRAC_1_SQRT_2() -> Self;
    /// 2/π.
    fn FRAC_2_PI() -> Self;
    /// 2/√π.
    fn FRAC_2_SQRT_PI() -> Self;
    /// π/2.
    fn FRAC_PI_2() -> Self;
    /// π/3.
    fn FRAC_PI_3() -> Self;
    /// π/4.
    fn FRAC_PI_4() -> Self;
    /// π/6.
    fn FRAC_PI_6() -> Self;
    /// π/8.
    fn FRAC_PI_8() -> Self;
    /// ln 10.
    fn LN_10() -> Self;
    /// ln 2.
    fn LN_2() -> Self;
    /// log₁₀ e.
    fn LOG10_E() -> Self;
    /// log₂ e.
    fn LOG2_E() -> Self;
    /// π.
    fn PI() -> Self;
    /// √2.
    fn SQRT_2() -> Self;
    /// τ = 2π; by default `PI() + PI()`.
    fn TAU() -> Self
    where
        Self: Sized + Add<Self, Output = Self>,
    {
        Self::PI() + Self::PI()
    }
    /// log₁₀ 2; by default `LN_2() / LN_10()`.
    fn LOG10_2() -> Self
    where
        Self: Sized + Div<Self, Output = Self>,
    {
        Self::LN_2() / Self::LN_10()
    }
    /// log₂ 10; by default `LN_10() / LN_2()`.
    fn LOG2_10() -> Self
    where
        Self: Sized + Div<Self, Output = Self>,
    {
        Self::LN_10() / Self::LN_2()
    }
}

macro_rules! float_const_impl {
    ($t:ident: $($name:ident)*) => {
        impl FloatConst for $t {
            $(
                #[inline]
                fn $name() -> Self {
                    core::$t::consts::$name
                }
            )*
        }
    };
}

float_const_impl!(f32: E FRAC_1_PI FRAC_1_SQRT_2 FRAC_2_PI FRAC_2_SQRT_PI FRAC_PI_2 FRAC_PI_3
    FRAC_PI_4 FRAC_PI_6 FRAC_PI_8 LN_10 LN_2 LOG10_E LOG2_E PI SQRT_2 TAU LOG10_2 LOG2_10);
float_const_impl!(f64: E FRAC_1_PI FRAC_1_SQRT_2 FRAC_2_PI FRAC_2_SQRT_PI FRAC_PI_2 FRAC_PI_3
    FRAC_PI_4 FRAC_PI_6 FRAC_PI_8 LN_10 LN_2 LOG10_E LOG2_E PI SQRT_2 TAU LOG10_2 LOG2_10);
