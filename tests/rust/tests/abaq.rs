//! `Abaq` on newtypes: parsing in a radix gives the field type's result,
//! wrapped on success and the field type's own error on failure.

extern crate abaq_traits as other;

use abaq_derive::Abaq;
use abaq_traits::{Abaq as _, FloatErrorKind, ParseFloatError};
use std::num::ParseIntError;

#[derive(Debug, PartialEq, Abaq)]
struct Byte(u8);

#[derive(Debug, PartialEq, Abaq)]
struct Delta(i32);

#[derive(Debug, PartialEq, Abaq)]
struct Length(f64);

#[derive(Debug, PartialEq, Abaq)]
#[abaq_traits = "other"]
struct Ratio(f32);

/// Parses every text in every radix with the newtype and with its field type
/// and requires the same outcome: the same wrapped value or the same error.
macro_rules! same_as_inner {
    ($outer:ident, $inner:ty, $texts:expr) => {
        for &text in $texts {
            for radix in [0, 1, 2, 8, 10, 16, 36, 37] {
                let outer = <$outer as abaq_traits::Abaq>::from_str_radix(text, radix);
                let inner = <$inner as abaq_traits::Abaq>::from_str_radix(text, radix);
                assert_eq!(
                    format!("{:?}", outer.map(|v| v.0)),
                    format!("{:?}", inner),
                    "{}::from_str_radix({:?}, {})",
                    stringify!($outer),
                    text,
                    radix
                );
            }
        }
    };
}

#[test]
fn parses_as_the_inner_type() {
    let integers = &[
        "0", "1", "-1", "+7", "ff", "FF", "zz", "255", "256", "-129", "", "-", "1.5",
    ];
    same_as_inner!(Byte, u8, integers);
    same_as_inner!(Delta, i32, integers);
    let floats = &[
        "0", "-0", "1.1", "-1.1", "ff.8", "1e3", "inf", "NaN", "", ".", "1.2.3", "z",
    ];
    same_as_inner!(Length, f64, floats);
    same_as_inner!(Ratio, f32, floats);
}

#[test]
fn success_is_wrapped() {
    assert_eq!(Byte::from_str_radix("ff", 16), Ok(Byte(255)));
    assert_eq!(Delta::from_str_radix("-zz", 36), Ok(Delta(-1295)));
    assert_eq!(Length::from_str_radix("-1.1", 2), Ok(Length(-1.5)));
    assert_eq!(
        <Ratio as other::Abaq>::from_str_radix("0.8", 16),
        Ok(Ratio(0.5))
    );
}

#[test]
fn error_is_the_inner_error_unchanged() {
    // The associated type is the field type's own error type.
    let overflow: ParseIntError = Byte::from_str_radix("256", 10).unwrap_err();
    assert_eq!(overflow, "256".parse::<u8>().unwrap_err());
    let invalid: ParseIntError = Delta::from_str_radix("12", 1).unwrap_err();
    assert_eq!(
        Some(invalid),
        <i32 as abaq_traits::Abaq>::from_str_radix("12", 1).err()
    );

    let empty: ParseFloatError = Length::from_str_radix("", 16).unwrap_err();
    assert_eq!(empty.kind, FloatErrorKind::Empty);
    let radix: ParseFloatError = <Ratio as other::Abaq>::from_str_radix("1", 40).unwrap_err();
    assert_eq!(radix.kind, FloatErrorKind::InvalidRadix);
    assert_eq!(radix.to_string(), "radix must lie in 2..=36");
}
