use abaq_traits::{Bounded, FloatConst};
use std::ops::{Add, Div};

macro_rules! bounds {
    ($($t:ident)*) => {$(
        assert_eq!(
            (<$t as Bounded>::min_value(), <$t as Bounded>::max_value()),
            ($t::MIN, $t::MAX),
            "{}",
            stringify!($t)
        );
    )*};
}

#[test]
fn bounds_are_the_primitive_extremes() {
    bounds!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize f32 f64);
    // The float bounds are finite, not the infinities.
    assert!(<f64 as Bounded>::min_value().is_finite());
    assert_eq!(<f32 as Bounded>::max_value(), 3.402_823_5e38);
}

macro_rules! float_consts {
    ($t:ident: $($name:ident)*) => {$(
        assert_eq!(
            <$t as FloatConst>::$name().to_bits(),
            std::$t::consts::$name.to_bits(),
            "{}::{}",
            stringify!($t),
            stringify!($name)
        );
    )*};
}

#[test]
fn float_constants_are_the_core_constants() {
    float_consts!(f32: E FRAC_1_PI FRAC_1_SQRT_2 FRAC_2_PI FRAC_2_SQRT_PI FRAC_PI_2 FRAC_PI_3
        FRAC_PI_4 FRAC_PI_6 FRAC_PI_8 LN_10 LN_2 LOG10_E LOG2_E PI SQRT_2 TAU LOG10_2 LOG2_10);
    float_consts!(f64: E FRAC_1_PI FRAC_1_SQRT_2 FRAC_2_PI FRAC_2_SQRT_PI FRAC_PI_2 FRAC_PI_3
        FRAC_PI_4 FRAC_PI_6 FRAC_PI_8 LN_10 LN_2 LOG10_E LOG2_E PI SQRT_2 TAU LOG10_2 LOG2_10);
}

/// A number that records how it was made: its constants are small integers
/// (ln 2 as 2, ln 10 as 10, π as 3), so the defaults' arithmetic shows.
#[derive(Debug, Clone, Copy, PartialEq)]
struct Tally(i64);

impl Add for Tally {
    type Output = Tally;
    fn add(self, other: Tally) -> Tally {
        Tally(self.0 + other.0)
    }
}

impl Div for Tally {
    type Output = Tally;
    fn div(self, other: Tally) -> Tally {
        Tally(self.0 * 1000 / other.0)
    }
}

#[allow(non_snake_case)]
impl FloatConst for Tally {
    fn E() -> Self {
        Tally(0)
    }
    fn FRAC_1_PI() -> Self {
        Tally(0)
    }
    fn FRAC_1_SQRT_2() -> Self {
        Tally(0)
    }
    fn FRAC_2_PI() -> Self {
        Tally(0)
    }
    fn FRAC_2_SQRT_PI() -> Self {
        Tally(0)
    }
    fn FRAC_PI_2() -> Self {
        Tally(0)
    }
    fn FRAC_PI_3() -> Self {
        Tally(0)
    }
    fn FRAC_PI_4() -> Self {
        Tally(0)
    }
    fn FRAC_PI_6() -> Self {
        Tally(0)
    }
    fn FRAC_PI_8() -> Self {
        Tally(0)
    }
    fn LN_10() -> Self {
        Tally(10)
    }
    fn LN_2() -> Self {
        Tally(2)
    }
    fn LOG10_E() -> Self {
        Tally(0)
    }
    fn LOG2_E() -> Self {
        Tally(0)
    }
    fn PI() -> Self {
        Tally(3)
    }
    fn SQRT_2() -> Self {
        Tally(0)
    }
}

#[test]
fn the_three_defaults_are_computed_from_the_others() {
    assert_eq!(Tally::TAU(), Tally(6));
    assert_eq!(Tally::LOG10_2(), Tally(200));
    assert_eq!(Tally::LOG2_10(), Tally(5000));
}
