use abaq_traits::{Abaq, FloatErrorKind, ParseFloatError};
use std::num::IntErrorKind;

// `IntErrorKind` is `Copy` only on newer compilers.
#[allow(clippy::clone_on_copy)]
fn int_kind<T: Abaq<FromStrRadixErr = std::num::ParseIntError>>(
    s: &str,
    radix: u32,
) -> Result<T, IntErrorKind> {
    T::from_str_radix(s, radix).map_err(|e| e.kind().clone())
}

#[test]
fn integers_parse_in_every_radix_with_their_range() {
    use IntErrorKind::*;
    let u8_cases: &[(&str, u32, Result<u8, IntErrorKind>)] = &[
        ("ff", 16, Ok(255)),
        ("FF", 16, Ok(255)),
        ("100", 16, Err(PosOverflow)),
        ("11111111", 2, Ok(255)),
        ("+7", 8, Ok(7)),
        ("8", 8, Err(InvalidDigit)),
        ("-1", 10, Err(InvalidDigit)),
        ("z", 36, Ok(35)),
        ("", 10, Err(Empty)),
        (" 1", 10, Err(InvalidDigit)),
        ("12", 1, Err(InvalidDigit)),
        ("12", 0, Err(InvalidDigit)),
        ("12", 37, Err(InvalidDigit)),
    ];
    for (s, radix, e) in u8_cases {
        assert_eq!(&int_kind::<u8>(s, *radix), e, "{:?} in radix {}", s, radix);
    }
    let i8_cases: &[(&str, u32, Result<i8, IntErrorKind>)] = &[
        ("-80", 16, Ok(-128)),
        ("-81", 16, Err(NegOverflow)),
        ("7f", 16, Ok(127)),
        ("80", 16, Err(PosOverflow)),
        ("-z", 36, Ok(-35)),
    ];
    for (s, radix, e) in i8_cases {
        assert_eq!(&int_kind::<i8>(s, *radix), e, "{:?} in radix {}", s, radix);
    }
    let i128_min = format!("-1{}", "0".repeat(127));
    assert_eq!(int_kind::<i128>(&i128_min, 2), Ok(i128::MIN));
    assert_eq!(int_kind::<u128>(&"f".repeat(32), 16), Ok(u128::MAX));
    assert_eq!(int_kind::<u128>(&"f".repeat(33), 16), Err(PosOverflow));
    assert_eq!(int_kind::<i16>("-32768", 10), Ok(i16::MIN));
    assert_eq!(int_kind::<i32>("zik0zj", 36), Ok(i32::MAX));
    assert_eq!(int_kind::<i64>("-7fffffffffffffff", 16), Ok(-i64::MAX));
    assert_eq!(int_kind::<isize>("-10", 3), Ok(-3));
    assert_eq!(int_kind::<u16>("177777", 8), Ok(u16::MAX));
    assert_eq!(int_kind::<u32>("4294967296", 10), Err(PosOverflow));
    assert_eq!(int_kind::<u64>("1", 36), Ok(1));
    assert_eq!(int_kind::<usize>("10", 2), Ok(2));
}

fn float<T: Abaq<FromStrRadixErr = ParseFloatError>>(
    s: &str,
    radix: u32,
) -> Result<T, FloatErrorKind> {
    T::from_str_radix(s, radix).map_err(|e| e.kind)
}

#[test]
fn floats_parse_digits_and_fraction_in_other_radixes() {
    let cases: &[(&str, u32, f64)] = &[
        ("ff.8", 16, 255.5),
        ("FF.8", 16, 255.5),
        ("-101.01", 2, -5.25),
        ("+10", 2, 2.0),
        (".5", 8, 0.625),
        ("7.", 8, 7.0),
        ("z.z", 36, 35.0 + 35.0 / 36.0),
        ("0.1", 3, 1.0 / 3.0),
        ("-0.2", 3, -2.0 / 3.0),
        ("0.1", 7, 1.0 / 7.0),
        ("1e5", 16, 485.0),
        ("0000.0001", 2, 0.0625),
    ];
    for &(s, radix, e) in cases {
        assert_eq!(float::<f64>(s, radix), Ok(e), "{:?} in radix {}", s, radix);
    }
}

#[test]
fn floats_handle_long_inputs_and_extremes() {
    let two_200 = format!("1{}", "0".repeat(200));
    assert_eq!(float::<f64>(&two_200, 2), Ok(2f64.powi(200)));
    // 16^-261 = 2^-1044, a subnormal, reached through several exact steps.
    let subnormal = format!("0.{}1", "0".repeat(260));
    assert_eq!(float::<f64>(&subnormal, 16), Ok(f64::from_bits(1 << 30)));
    let tiny = format!("0.{}1", "0".repeat(300));
    assert_eq!(float::<f64>(&tiny, 16), Ok(0.0));
    let huge = "z".repeat(400);
    assert_eq!(float::<f64>(&huge, 36), Ok(f64::INFINITY));
    // 36^32 - 1 has more digits than fit in 128 bits; the dropped ones may
    // move the result by one rounding step.
    let z32 = float::<f64>(&"z".repeat(32), 36).unwrap();
    let exact = 36f64.powi(32);
    assert!(
        ((z32 - exact) / exact).abs() <= 2.0 * f64::EPSILON,
        "{}",
        z32
    );
    // Digits after the 128 bits are full are dropped from a fraction.
    let third = format!("0.{}", "1".repeat(100));
    let v = float::<f64>(&third, 3).unwrap();
    assert!((v - 0.5).abs() <= 2.0 * f64::EPSILON, "{}", v);
}

#[test]
fn floats_keep_the_sign_of_zero() {
    let neg = float::<f64>("-0", 2).unwrap();
    assert!(neg == 0.0 && neg.is_sign_negative());
    let neg = float::<f32>("-0.000", 16).unwrap();
    assert!(neg == 0.0 && neg.is_sign_negative());
    let pos = float::<f64>("+0.0", 36).unwrap();
    assert!(pos == 0.0 && pos.is_sign_positive());
}

#[test]
fn floats_in_radix_10_parse_as_the_standard_parser_does() {
    let cases: &[(&str, f64)] = &[
        ("1e5", 1e5),
        ("-2.5E-3", -2.5e-3),
        ("0.1", 0.1),
        ("inf", f64::INFINITY),
        ("-infinity", f64::NEG_INFINITY),
        ("1e400", f64::INFINITY),
    ];
    for &(s, e) in cases {
        assert_eq!(float::<f64>(s, 10), Ok(e), "{:?}", s);
    }
    assert!(float::<f64>("NaN", 10).unwrap().is_nan());
    assert_eq!(float::<f32>("0.1", 10), Ok(0.1f32));
}

#[test]
fn f32_parses_to_its_own_nearest_value() {
    let cases: &[(&str, u32, f32)] = &[
        ("ff.8", 16, 255.5),
        ("0.1", 3, 1.0 / 3.0),
        ("-0.1", 5, -0.2),
        ("1000001", 16, 16_777_216.0), // 2^24 + 1, a tie, rounds to even
    ];
    for &(s, radix, e) in cases {
        assert_eq!(float::<f32>(s, radix), Ok(e), "{:?} in radix {}", s, radix);
    }
    let above_max = format!("1{}", "0".repeat(128));
    assert_eq!(float::<f32>(&above_max, 2), Ok(f32::INFINITY));
}

#[test]
fn floats_reject_bad_input_and_bad_radixes() {
    use FloatErrorKind::*;
    let cases: &[(&str, u32, FloatErrorKind)] = &[
        ("", 2, Empty),
        ("", 10, Empty),
        ("", 16, Empty),
        ("-", 2, Invalid),
        ("+", 10, Invalid),
        (".", 16, Invalid),
        ("-.", 16, Invalid),
        ("1.2.3", 8, Invalid),
        ("12", 2, Invalid),
        ("1e5", 2, Invalid),
        ("1p5", 16, Invalid),
        (" 1", 2, Invalid),
        ("1 ", 2, Invalid),
        ("1_0", 2, Invalid),
        ("--1", 2, Invalid),
        ("+-1", 2, Invalid),
        ("abc", 10, Invalid),
        ("inf", 16, Invalid),
        ("0x10", 16, Invalid),
        ("é", 36, Invalid),
        ("1", 1, InvalidRadix),
        ("1", 37, InvalidRadix),
        ("", 0, InvalidRadix),
    ];
    for &(s, radix, kind) in cases {
        assert_eq!(
            float::<f64>(s, radix),
            Err(kind),
            "f64 {:?} in radix {}",
            s,
            radix
        );
        assert_eq!(
            float::<f32>(s, radix),
            Err(kind),
            "f32 {:?} in radix {}",
            s,
            radix
        );
    }
}

#[test]
fn float_errors_are_std_errors_that_name_the_fault() {
    let empty = <f64 as Abaq>::from_str_radix("", 2).unwrap_err();
    let invalid = <f64 as Abaq>::from_str_radix("2", 2).unwrap_err();
    let radix = <f64 as Abaq>::from_str_radix("1", 99).unwrap_err();
    assert_eq!(
        empty,
        ParseFloatError {
            kind: FloatErrorKind::Empty
        }
    );
    let messages: Vec<String> = [empty, invalid, radix]
        .iter()
        .map(|e| (e as &dyn std::error::Error).to_string())
        .collect();
    assert_eq!(
        messages,
        [
            "cannot parse float from empty string",
            "invalid float literal",
            "radix must lie in 2..=36"
        ]
    );
}
