//! `AbaqCast` on newtypes: building the newtype from any value that converts to
//! a primitive number gives the field type's result, wrapped, and `None`
//! where the field type gives `None`.

extern crate abaq_traits as other;

use abaq_derive::{AbaqCast, ToPrimitive};
use abaq_traits::AbaqCast;

#[derive(Debug, PartialEq, AbaqCast)]
struct Byte(u8);

#[derive(Debug, PartialEq, AbaqCast)]
struct Delta(i32);

#[derive(Debug, PartialEq, AbaqCast)]
struct Length(f64);

#[derive(Debug, PartialEq, AbaqCast)]
#[abaq_traits = "other"]
struct Ratio(f32);

/// Sources of user types: an enum and a newtype that convert to numbers.
#[derive(Clone, Copy, ToPrimitive)]
enum Level {
    Low = -1,
    High = 300,
}

#[derive(Clone, Copy, ToPrimitive)]
struct Meters(f64);

/// Casts each source to the newtype and to its field type and requires the
/// same outcome (compared through `Debug`, so NaN equals NaN).
macro_rules! same_as_inner {
    ($outer:ident, $inner:ty; $($source:expr),* $(,)?) => {$(
        let source = $source;
        let outer = <$outer as abaq_traits::AbaqCast>::from(source).map(|v| v.0);
        let inner = <$inner as abaq_traits::AbaqCast>::from(source);
        assert_eq!(
            format!("{:?}", outer),
            format!("{:?}", inner),
            "{}::from({})",
            stringify!($outer),
            stringify!($source)
        );
    )*};
}

macro_rules! every_source {
    ($outer:ident, $inner:ty) => {
        same_as_inner!($outer, $inner;
            0u8, 255u8, -1i8, i16::MIN, 70000i32, -1i64, i64::MAX, u64::MAX, -1isize,
            usize::MAX, i128::MIN, 1u128 << 100, 1.5f32, f32::NAN, -0.0f64, 255.9f64,
            1e300f64, f64::INFINITY, Level::Low, Level::High, Meters(42.0), Meters(-1e40),
        );
    };
}

#[test]
fn casts_as_the_inner_type() {
    every_source!(Byte, u8);
    every_source!(Delta, i32);
    every_source!(Length, f64);
    every_source!(Ratio, f32);
}

#[test]
fn present_results_are_wrapped_and_absent_ones_stay_absent() {
    assert_eq!(<Byte as AbaqCast>::from(200u64), Some(Byte(200)));
    assert_eq!(<Byte as AbaqCast>::from(-1i32), None);
    assert_eq!(<Byte as AbaqCast>::from(Level::High), None);
    assert_eq!(<Delta as AbaqCast>::from(Level::Low), Some(Delta(-1)));
    assert_eq!(<Delta as AbaqCast>::from(-7.9f64), Some(Delta(-7)));
    assert_eq!(<Delta as AbaqCast>::from(f64::NAN), None);
    assert_eq!(
        <Length as AbaqCast>::from(u64::MAX),
        Some(Length(18446744073709551615.0))
    );
    assert_eq!(<Length as AbaqCast>::from(Meters(2.5)), Some(Length(2.5)));
    assert_eq!(<Ratio as other::AbaqCast>::from(1e300f64), None);
    assert_eq!(
        <Ratio as other::AbaqCast>::from(Level::High),
        Some(Ratio(300.0))
    );
}
