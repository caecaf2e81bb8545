use abaq_traits::{Float, Signed};
use std::num::FpCategory;

// Calls each of the 57 methods once on `$t`, in the trait's order, and checks
// the result.
macro_rules! every_method {
    ($t:ident, $name:ident) => {
        #[test]
        fn $name() {
            use std::$t::consts::{FRAC_PI_2, FRAC_PI_4, PI};
            let close = |a: $t, b: $t| {
                assert!(
                    (a - b).abs() <= 4.0 * $t::EPSILON * b.abs().max(1.0),
                    "{} is not {}",
                    a,
                    b
                )
            };
            type F = $t;
            assert!(<F as Float>::nan().is_nan());
            assert_eq!(<F as Float>::infinity(), $t::INFINITY);
            assert_eq!(<F as Float>::neg_infinity(), $t::NEG_INFINITY);
            let z = <F as Float>::neg_zero();
            assert!(z == 0.0 && z.is_sign_negative());
            assert_eq!(<F as Float>::min_value(), $t::MIN);
            assert_eq!(<F as Float>::min_positive_value(), $t::MIN_POSITIVE);
            assert_eq!(<F as Float>::max_value(), $t::MAX);
            assert!(Float::is_nan($t::NAN) && !Float::is_nan($t::INFINITY));
            assert!(Float::is_infinite($t::NEG_INFINITY) && !Float::is_infinite($t::MAX));
            assert!(Float::is_finite($t::MAX) && !Float::is_finite($t::NAN));
            assert!(
                Float::is_normal($t::MIN_POSITIVE) && !Float::is_normal($t::MIN_POSITIVE / 2.0)
            );
            assert_eq!(
                Float::classify($t::MIN_POSITIVE / 2.0),
                FpCategory::Subnormal
            );
            assert_eq!(Float::floor(-1.5 as $t), -2.0);
            assert_eq!(Float::ceil(-1.5 as $t), -1.0);
            assert_eq!(Float::round(-2.5 as $t), -3.0);
            assert_eq!(Float::trunc(-1.7 as $t), -1.0);
            assert_eq!(Float::fract(1.75 as $t), 0.75);
            assert_eq!(Float::abs(-2.0 as $t), 2.0);
            assert_eq!(Float::signum(-0.0 as $t), -1.0);
            assert!(Float::is_sign_positive(0.0 as $t) && !Float::is_sign_positive(-0.0 as $t));
            assert!(Float::is_sign_negative(-0.0 as $t) && !Float::is_sign_negative(0.0 as $t));
            assert_eq!(Float::mul_add(2.0 as $t, 3.0, 4.0), 10.0);
            assert_eq!(Float::recip(4.0 as $t), 0.25);
            assert_eq!(Float::powi(2.0 as $t, -2), 0.25);
            assert_eq!(Float::powf(4.0 as $t, 0.5), 2.0);
            assert_eq!(Float::sqrt(9.0 as $t), 3.0);
            assert_eq!(Float::exp(0.0 as $t), 1.0);
            assert_eq!(Float::exp2(3.0 as $t), 8.0);
            assert_eq!(Float::ln(1.0 as $t), 0.0);
            close(Float::log(8.0 as $t, 2.0), 3.0);
            assert_eq!(Float::log2(8.0 as $t), 3.0);
            close(Float::log10(1000.0 as $t), 3.0);
            assert_eq!(Float::max(1.0 as $t, $t::NAN), 1.0);
            assert_eq!(Float::min($t::NAN, 1.0 as $t), 1.0);
            assert_eq!(Float::abs_sub(5.0 as $t, 3.0), 2.0);
            close(Float::cbrt(27.0 as $t), 3.0);
            assert_eq!(Float::hypot(3.0 as $t, 4.0), 5.0);
            assert_eq!(Float::sin(0.0 as $t), 0.0);
            assert_eq!(Float::cos(0.0 as $t), 1.0);
            assert_eq!(Float::tan(0.0 as $t), 0.0);
            close(Float::asin(1.0 as $t), FRAC_PI_2);
            assert_eq!(Float::acos(1.0 as $t), 0.0);
            close(Float::atan(1.0 as $t), FRAC_PI_4);
            close(Float::atan2(1.0 as $t, -1.0), 3.0 * FRAC_PI_4);
            let (s, c) = Float::sin_cos(FRAC_PI_2);
            close(s, 1.0);
            assert!(c.abs() < 1e-6);
            close(Float::exp_m1(1e-10 as $t), 1e-10);
            close(Float::ln_1p(1e-10 as $t), 1e-10);
            assert_eq!(Float::sinh(0.0 as $t), 0.0);
            assert_eq!(Float::cosh(0.0 as $t), 1.0);
            assert_eq!(Float::tanh(0.0 as $t), 0.0);
            close(Float::asinh(Float::sinh(1.0 as $t)), 1.0);
            assert_eq!(Float::acosh(1.0 as $t), 0.0);
            close(Float::atanh(Float::tanh(0.5 as $t)), 0.5);
            let (m, e, sign) = Float::integer_decode(-1.0 as $t);
            assert_eq!(
                (m, e, sign),
                (
                    1u64 << ($t::MANTISSA_DIGITS - 1),
                    1 - $t::MANTISSA_DIGITS as i16,
                    -1
                )
            );
            assert_eq!(<F as Float>::epsilon(), $t::EPSILON);
            close(Float::to_degrees(PI), 180.0);
            close(Float::to_radians(180.0 as $t), PI);
        }
    };
}

every_method!(f64, every_method_on_f64);
every_method!(f32, every_method_on_f32);

/// Rebuilds `sign * mantissa * 2^exponent` in two halves of the scaling, so
/// that neither half underflows or overflows on its own.
fn rebuild(m: u64, e: i16, sign: i8) -> f64 {
    let half = e / 2;
    sign as f64 * (m as f64) * 2f64.powi(half as i32) * 2f64.powi((e - half) as i32)
}

#[test]
fn integer_decode_reconstructs_every_finite_value() {
    let f64s = [
        1.0,
        -1.0,
        0.1,
        -1e300,
        std::f64::consts::PI,
        f64::MAX,
        f64::MIN,
        f64::MIN_POSITIVE,
        f64::from_bits(1),
        f64::from_bits(0x000f_ffff_ffff_ffff),
        f64::EPSILON,
        0.0,
        -0.0,
    ];
    for &x in &f64s {
        let (m, e, sign) = Float::integer_decode(x);
        assert!(m < 1 << 53, "{}", x);
        assert_eq!(rebuild(m, e, sign).to_bits(), x.to_bits(), "{}", x);
    }
    let f32s = [
        1.0f32,
        -0.1,
        f32::MAX,
        f32::MIN_POSITIVE,
        f32::from_bits(1),
        f32::from_bits(0x007f_ffff),
        -0.0,
    ];
    for &x in &f32s {
        let (m, e, sign) = Float::integer_decode(x);
        assert!(m < 1 << 24, "{}", x);
        assert_eq!(rebuild(m, e, sign) as f32, x, "{}", x);
        assert_eq!(sign < 0, x.is_sign_negative(), "{}", x);
    }
}

#[test]
fn integer_decode_normalises_like_the_bit_layout() {
    let cases: &[(f64, (u64, i16, i8))] = &[
        (1.0, (1 << 52, -52, 1)),
        (0.5, (1 << 52, -53, 1)),
        (-3.0, (3 << 51, -51, -1)),
        (f64::from_bits(1), (2, -1075, 1)),
        (f64::MIN_POSITIVE, (1 << 52, -1074, 1)),
        (0.0, (0, -1075, 1)),
        (-0.0, (0, -1075, -1)),
    ];
    for &(x, d) in cases {
        assert_eq!(Float::integer_decode(x), d, "{:e}", x);
    }
    let cases: &[(f32, (u64, i16, i8))] = &[
        (1.0, (1 << 23, -23, 1)),
        (f32::from_bits(1), (2, -150, 1)),
        (-0.0, (0, -150, -1)),
        (f32::MAX, ((1 << 24) - 1, 104, 1)),
    ];
    for &(x, d) in cases {
        assert_eq!(Float::integer_decode(x), d, "{:e}", x);
    }
}

#[test]
fn abs_sub_is_the_positive_difference_through_both_traits() {
    let inf = f64::INFINITY;
    // (a, b, a.abs_sub(b)); `None` stands for NaN.
    let cases: &[(f64, f64, Option<f64>)] = &[
        (5.0, 3.0, Some(2.0)),
        (3.0, 5.0, Some(0.0)),
        (-1.0, -3.0, Some(2.0)),
        (-3.0, -1.0, Some(0.0)),
        (inf, 1.0, Some(inf)),
        (1.0, -inf, Some(inf)),
        (inf, inf, Some(0.0)),
        (-inf, inf, Some(0.0)),
        (f64::NAN, 1.0, None),
        (1.0, f64::NAN, None),
        (f64::NAN, -inf, None),
    ];
    for &(a, b, e) in cases {
        for &r in &[Float::abs_sub(a, b), Signed::abs_sub(&a, &b)] {
            match e {
                Some(e) => assert_eq!(r, e, "{} abs_sub {}", a, b),
                None => assert!(r.is_nan(), "{} abs_sub {} = {}", a, b, r),
            }
        }
        let r32 = Float::abs_sub(a as f32, b as f32);
        assert_eq!(r32.is_nan(), e.is_none());
        assert_eq!(
            Signed::abs_sub(&(a as f32), &(b as f32)).is_nan(),
            e.is_none()
        );
        if let Some(e) = e {
            assert_eq!(r32, e as f32);
        }
    }
    // The zero result is `+0.0`, also from two negative zeros.
    assert!(Float::abs_sub(-0.0f64, -0.0).is_sign_positive());
    assert!(Float::abs_sub(-2.0f32, -1.0).is_sign_positive());
}
