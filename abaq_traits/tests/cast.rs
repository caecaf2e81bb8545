use abaq_traits::{AbaqCast, FromPrimitive, ToPrimitive};
use std::convert::TryFrom;
use std::fmt::Debug;

/// Whether `v` lies in the range of the integer type `T`, decided from the
/// type's bounds alone.
fn fits<T>(v: i128) -> bool
where
    T: Bounded,
{
    v >= T::MIN_I128 && v <= T::MAX_I128
}

/// The bounds of an integer type, as `i128` (`u128::MAX` is cut to
/// `i128::MAX`, which no sample exceeds).
trait Bounded {
    const MIN_I128: i128;
    const MAX_I128: i128;
}

macro_rules! bounded {
    ($($t:ident)*) => {$(
        impl Bounded for $t {
            const MIN_I128: i128 = $t::MIN as i128;
            const MAX_I128: i128 = if $t::MAX as u128 > i128::MAX as u128 {
                i128::MAX
            } else {
                $t::MAX as i128
            };
        }
    )*};
}

bounded!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize);

/// Every bound of every integer type, its neighbours, and a few small values.
fn samples() -> Vec<i128> {
    let mut bounds = vec![
        i8::MIN as i128,
        i8::MAX as i128,
        i16::MIN as i128,
        i16::MAX as i128,
        i32::MIN as i128,
        i32::MAX as i128,
        i64::MIN as i128,
        i64::MAX as i128,
        isize::MIN as i128,
        isize::MAX as i128,
        u8::MAX as i128,
        u16::MAX as i128,
        u32::MAX as i128,
        u64::MAX as i128,
        usize::MAX as i128,
        0,
    ];
    let mut all = vec![i128::MIN, i128::MAX, i128::MIN + 1, i128::MAX - 1];
    for b in bounds.drain(..) {
        all.extend_from_slice(&[b - 1, b, b + 1]);
    }
    all
}

// For one source type `$s`, checks every integer target both ways: the
// target's `FromPrimitive::$from` and the source's `ToPrimitive::$to`.
macro_rules! check_source {
    ($s:ident $from:ident) => {
        for v in samples() {
            if !fits::<$s>(v) {
                continue;
            }
            let n = v as $s;
            check_target!(v, n, $from;
                i8 to_i8, i16 to_i16, i32 to_i32, i64 to_i64, i128 to_i128,
                isize to_isize, u8 to_u8, u16 to_u16, u32 to_u32, u64 to_u64,
                u128 to_u128, usize to_usize);
        }
    };
}

macro_rules! check_target {
    ($v:expr, $n:expr, $from:ident; $($t:ident $to:ident),*) => {$(
        let expected = if fits::<$t>($v) { Some($v as $t) } else { None };
        assert_eq!($t::$from($n), expected, "{}::{}({})", stringify!($t), stringify!($from), $v);
        assert_eq!($n.$to(), expected, "{}.{}()", $v, stringify!($to));
    )*};
}

#[test]
fn integer_conversions_are_exact_at_every_bound() {
    check_source!(i8 from_i8);
    check_source!(i16 from_i16);
    check_source!(i32 from_i32);
    check_source!(i64 from_i64);
    check_source!(i128 from_i128);
    check_source!(isize from_isize);
    check_source!(u8 from_u8);
    check_source!(u16 from_u16);
    check_source!(u32 from_u32);
    check_source!(u64 from_u64);
    check_source!(u128 from_u128);
    check_source!(usize from_usize);
}

#[test]
fn u128_above_i128_converts_only_to_u128_and_floats() {
    for &n in &[u128::MAX, i128::MAX as u128 + 1] {
        assert_eq!(u128::from_u128(n), Some(n));
        assert_eq!(n.to_u128(), Some(n));
        assert_eq!(i128::from_u128(n), None);
        assert_eq!(n.to_i128(), None);
        assert_eq!(n.to_u64(), None);
        assert_eq!(u64::from_u128(n), None);
        assert_eq!(n.to_f64(), Some(n as f64));
    }
}

/// Checks a float-to-integer conversion both ways: `ToPrimitive` on the float
/// and `FromPrimitive` on the integer type must agree with `expected`.
fn float_to_int<F, I>(x: F, expected: Option<I>, to: fn(&F) -> Option<I>, from: fn(F) -> Option<I>)
where
    F: Copy + Debug,
    I: PartialEq + Debug,
{
    assert_eq!(to(&x), expected, "to: {:?}", x);
    assert_eq!(from(x), expected, "from: {:?}", x);
}

#[test]
fn f64_to_integers_truncates_and_checks_the_range() {
    let below_2_63 = 9_223_372_036_854_774_784.0; // largest f64 under 2^63
    let below_2_64 = 18_446_744_073_709_549_568.0; // largest f64 under 2^64
    let two_63 = 9_223_372_036_854_775_808.0;
    let i64_cases: &[(f64, Option<i64>)] = &[
        (0.0, Some(0)),
        (-0.0, Some(0)),
        (2.9, Some(2)),
        (-2.9, Some(-2)),
        (-0.9, Some(0)),
        (-two_63, Some(i64::MIN)),
        (-9_223_372_036_854_777_856.0, None), // next f64 below -2^63
        (below_2_63, Some(9_223_372_036_854_774_784)),
        (two_63, None),
        (f64::NAN, None),
        (f64::INFINITY, None),
        (f64::NEG_INFINITY, None),
    ];
    for &(x, e) in i64_cases {
        float_to_int(x, e, f64::to_i64, i64::from_f64);
    }
    let u64_cases: &[(f64, Option<u64>)] = &[
        (-0.999, Some(0)),
        (-1.0, None),
        (two_63, Some(1 << 63)),
        (below_2_64, Some(18_446_744_073_709_549_568)),
        (18_446_744_073_709_551_616.0, None),
        (f64::NAN, None),
        (f64::INFINITY, None),
    ];
    for &(x, e) in u64_cases {
        float_to_int(x, e, f64::to_u64, u64::from_f64);
    }
    let small: &[(f64, Option<i8>, Option<u8>)] = &[
        (127.99, Some(127), Some(127)),
        (128.0, None, Some(128)),
        (-128.9, Some(-128), None),
        (-129.0, None, None),
        (255.9, None, Some(255)),
        (256.0, None, None),
        (-0.5, Some(0), Some(0)),
    ];
    for &(x, e8, eu8) in small {
        float_to_int(x, e8, f64::to_i8, i8::from_f64);
        float_to_int(x, eu8, f64::to_u8, u8::from_f64);
    }
    let two_127 = 170_141_183_460_469_231_731_687_303_715_884_105_728.0;
    let below_2_127 = 170_141_183_460_469_212_842_221_372_237_303_250_944.0;
    let two_128 = 340_282_366_920_938_463_463_374_607_431_768_211_456.0;
    let below_2_128 = 340_282_366_920_938_425_684_442_744_474_606_501_888.0;
    let wide: &[(f64, Option<i128>, Option<u128>)] = &[
        (-two_127, Some(i128::MIN), None),
        (
            below_2_127,
            Some(below_2_127 as i128),
            Some(below_2_127 as u128),
        ),
        (two_127, None, Some(1 << 127)),
        (below_2_128, None, Some(below_2_128 as u128)),
        (two_128, None, None),
        (1e300, None, None),
        (f64::NAN, None, None),
    ];
    for &(x, ei, eu) in wide {
        float_to_int(x, ei, f64::to_i128, i128::from_f64);
        float_to_int(x, eu, f64::to_u128, u128::from_f64);
    }
}

#[test]
fn f32_to_integers_truncates_and_checks_the_range() {
    let i32_cases: &[(f32, Option<i32>)] = &[
        (2_147_483_520.0, Some(2_147_483_520)), // largest f32 under 2^31
        (2_147_483_648.0, None),
        (-2_147_483_648.0, Some(i32::MIN)),
        (-1.5, Some(-1)),
        (f32::NAN, None),
        (f32::NEG_INFINITY, None),
    ];
    for &(x, e) in i32_cases {
        float_to_int(x, e, f32::to_i32, i32::from_f32);
    }
    let u128_cases: &[(f32, Option<u128>)] = &[
        (f32::MAX, Some(f32::MAX as u128)),
        (-1.0, None),
        (f32::INFINITY, None),
    ];
    for &(x, e) in u128_cases {
        float_to_int(x, e, f32::to_u128, u128::from_f32);
    }
    assert_eq!(16_777_217.0f32.to_u64(), Some(16_777_216));
}

#[test]
fn integers_to_floats_round_to_nearest_and_reject_infinity() {
    let f32_max_as_int = f32::MAX as u128;
    assert_eq!(u128::MAX.to_f32(), None);
    assert_eq!(f32::from_u128(u128::MAX), None);
    assert_eq!(f32_max_as_int.to_f32(), Some(f32::MAX));
    assert_eq!(f32::from_u128(f32_max_as_int), Some(f32::MAX));
    assert_eq!(
        u128::MAX.to_f64(),
        Some(340_282_366_920_938_463_463_374_607_431_768_211_456.0)
    );
    assert_eq!(f64::from_u128(u128::MAX), u128::MAX.to_f64());
    assert_eq!(
        i128::MIN.to_f32(),
        Some(-170_141_183_460_469_231_731_687_303_715_884_105_728.0)
    );
    assert_eq!(i64::MAX.to_f64(), Some(9_223_372_036_854_775_808.0));
    assert_eq!(f64::from_i64(i64::MIN), Some(-9_223_372_036_854_775_808.0));
    assert_eq!(u64::MAX.to_f32(), Some(18_446_744_073_709_551_616.0));
    assert_eq!(f32::from_i32(16_777_217), Some(16_777_216.0));
    assert_eq!(f64::from_u8(255), Some(255.0));
    assert_eq!((-3i8).to_f64(), Some(-3.0));
}

#[test]
fn f64_to_f32_rejects_only_finite_values_that_overflow() {
    let cases: &[(f64, Option<f32>)] = &[
        (1.5, Some(1.5)),
        (f32::MAX as f64, Some(f32::MAX)),
        (-(f32::MAX as f64), Some(f32::MIN)),
        (1e39, None),
        (-1e39, None),
        (f64::MAX, None),
        (f64::INFINITY, Some(f32::INFINITY)),
        (f64::NEG_INFINITY, Some(f32::NEG_INFINITY)),
        (1e-50, Some(0.0)),
    ];
    for &(x, e) in cases {
        assert_eq!(x.to_f32(), e, "{}.to_f32()", x);
        assert_eq!(f32::from_f64(x), e, "f32::from_f64({})", x);
    }
    assert!(f64::NAN.to_f32().map_or(false, f32::is_nan));
    assert!(f32::from_f64(f64::NAN).map_or(false, f32::is_nan));
    assert_eq!(f64::from_f32(f32::MAX), Some(f32::MAX as f64));
    assert_eq!(f32::MIN_POSITIVE.to_f64(), Some(f32::MIN_POSITIVE as f64));
}

/// A number whose range is that of `i128`, implementing only the required
/// methods, so that the defaults are what is tested.
#[derive(Debug, PartialEq)]
struct Wide(i128);

impl FromPrimitive for Wide {
    fn from_i64(n: i64) -> Option<Self> {
        Some(Wide(n as i128))
    }

    fn from_u64(n: u64) -> Option<Self> {
        Some(Wide(n as i128))
    }
}

impl ToPrimitive for Wide {
    fn to_i64(&self) -> Option<i64> {
        i64::try_from(self.0).ok()
    }

    fn to_u64(&self) -> Option<u64> {
        u64::try_from(self.0).ok()
    }
}

#[test]
fn default_from_methods_go_through_i64_or_u64() {
    let w = |n: i128| Some(Wide(n));
    assert_eq!(Wide::from_i8(-128), w(-128));
    assert_eq!(Wide::from_i16(i16::MIN), w(i16::MIN as i128));
    assert_eq!(Wide::from_i32(i32::MAX), w(i32::MAX as i128));
    assert_eq!(Wide::from_isize(isize::MIN), w(isize::MIN as i128));
    assert_eq!(Wide::from_u8(255), w(255));
    assert_eq!(Wide::from_u16(u16::MAX), w(u16::MAX as i128));
    assert_eq!(Wide::from_u32(u32::MAX), w(u32::MAX as i128));
    assert_eq!(Wide::from_usize(usize::MAX), w(usize::MAX as i128));
    let i128_cases: &[(i128, Option<Wide>)] = &[
        (i64::MIN as i128, w(i64::MIN as i128)),
        (i64::MIN as i128 - 1, None),
        (u64::MAX as i128, w(u64::MAX as i128)),
        (u64::MAX as i128 + 1, None),
        (i128::MIN, None),
        (i128::MAX, None),
    ];
    for (n, e) in i128_cases {
        assert_eq!(&Wide::from_i128(*n), e, "from_i128({})", n);
    }
    assert_eq!(Wide::from_u128(u64::MAX as u128), w(u64::MAX as i128));
    assert_eq!(Wide::from_u128(u64::MAX as u128 + 1), None);
    let f64_cases: &[(f64, Option<Wide>)] = &[
        (-2.9, w(-2)),
        (-0.5, w(0)),
        (-9_223_372_036_854_775_808.0, w(i64::MIN as i128)),
        (-9_223_372_036_854_777_856.0, None),
        (9_223_372_036_854_775_808.0, w(1 << 63)),
        (18_446_744_073_709_549_568.0, w(18_446_744_073_709_549_568)),
        (18_446_744_073_709_551_616.0, None),
        (f64::NAN, None),
        (f64::INFINITY, None),
        (f64::NEG_INFINITY, None),
    ];
    for (x, e) in f64_cases {
        assert_eq!(&Wide::from_f64(*x), e, "from_f64({})", x);
    }
    assert_eq!(Wide::from_f32(-7.75), w(-7));
    assert_eq!(Wide::from_f32(f32::MAX), None);
}

#[test]
fn default_to_methods_go_through_i64_or_u64() {
    assert_eq!(Wide(-128).to_i8(), Some(-128));
    assert_eq!(Wide(-129).to_i8(), None);
    assert_eq!(Wide(i16::MAX as i128 + 1).to_i16(), None);
    assert_eq!(Wide(i32::MIN as i128).to_i32(), Some(i32::MIN));
    assert_eq!(
        Wide(i64::MIN as i128).to_isize(),
        isize::try_from(i64::MIN).ok()
    );
    assert_eq!(Wide(255).to_u8(), Some(255));
    assert_eq!(Wide(256).to_u8(), None);
    assert_eq!(Wide(-1).to_u16(), None);
    assert_eq!(Wide(u32::MAX as i128).to_u32(), Some(u32::MAX));
    assert_eq!(
        Wide(u64::MAX as i128).to_usize(),
        usize::try_from(u64::MAX).ok()
    );
    // `to_i128` falls back on `to_u64` above the `i64` range.
    assert_eq!(Wide(u64::MAX as i128).to_i128(), Some(u64::MAX as i128));
    assert_eq!(Wide(i64::MIN as i128).to_i128(), Some(i64::MIN as i128));
    assert_eq!(Wide(u64::MAX as i128 + 1).to_i128(), None);
    assert_eq!(Wide(u64::MAX as i128).to_u128(), Some(u64::MAX as u128));
    assert_eq!(Wide(-1).to_u128(), None);
    assert_eq!(
        Wide(u64::MAX as i128).to_f64(),
        Some(18_446_744_073_709_551_616.0)
    );
    assert_eq!(
        Wide(i64::MIN as i128).to_f32(),
        Some(-9_223_372_036_854_775_808.0)
    );
    assert_eq!(Wide(i128::MAX).to_f64(), None);
    assert_eq!(Wide(i128::MIN).to_f32(), None);
}

/// An enum implemented as the enum form of the conversion derives writes it:
/// only `from_i64`/`to_i64` compare values, and the `u64` methods reinterpret.
#[derive(Debug, PartialEq, Clone, Copy)]
enum Color {
    Red,
    Green = 42,
    Minus = -1,
}

impl FromPrimitive for Color {
    fn from_i64(n: i64) -> Option<Self> {
        if n == Color::Red as i64 {
            Some(Color::Red)
        } else if n == Color::Green as i64 {
            Some(Color::Green)
        } else if n == Color::Minus as i64 {
            Some(Color::Minus)
        } else {
            None
        }
    }

    fn from_u64(n: u64) -> Option<Self> {
        Self::from_i64(n as i64)
    }
}

impl ToPrimitive for Color {
    fn to_i64(&self) -> Option<i64> {
        Some(match *self {
            Color::Red => Color::Red as i64,
            Color::Green => Color::Green as i64,
            Color::Minus => Color::Minus as i64,
        })
    }

    fn to_u64(&self) -> Option<u64> {
        self.to_i64().map(|x| x as u64)
    }
}

#[test]
fn defaults_serve_an_enum_with_only_the_two_required_methods() {
    assert_eq!(Color::from_u8(42), Some(Color::Green));
    assert_eq!(Color::from_i8(-1), Some(Color::Minus));
    assert_eq!(Color::from_u16(1), None);
    assert_eq!(Color::from_f64(42.9), Some(Color::Green));
    assert_eq!(Color::from_f32(-1.5), Some(Color::Minus));
    assert_eq!(Color::from_f64(f64::NAN), None);
    assert_eq!(Color::from_i128(0), Some(Color::Red));
    assert_eq!(Color::from_u128(u128::MAX), None);
    assert_eq!(Color::Green.to_u8(), Some(42));
    assert_eq!(Color::Minus.to_i8(), Some(-1));
    assert_eq!(Color::Minus.to_i128(), Some(-1));
    assert_eq!(Color::Minus.to_f32(), Some(-1.0));
    // `to_u64` wraps, so the unsigned targets see `u64::MAX`.
    assert_eq!(Color::Minus.to_u64(), Some(u64::MAX));
    assert_eq!(Color::Minus.to_u32(), None);
    assert_eq!(Color::Minus.to_u128(), Some(u64::MAX as u128));
}

#[test]
fn abaq_cast_checks_the_range_of_the_target() {
    assert_eq!(<u8 as AbaqCast>::from(255i32), Some(255u8));
    assert_eq!(<u8 as AbaqCast>::from(300i32), None);
    assert_eq!(<u8 as AbaqCast>::from(-1i64), None);
    assert_eq!(<i8 as AbaqCast>::from(-1.5f64), Some(-1i8));
    assert_eq!(<i16 as AbaqCast>::from(f32::NAN), None);
    assert_eq!(<i32 as AbaqCast>::from(u32::MAX), None);
    assert_eq!(<i64 as AbaqCast>::from(u64::MAX), None);
    assert_eq!(<i128 as AbaqCast>::from(u64::MAX), Some(u64::MAX as i128));
    assert_eq!(<isize as AbaqCast>::from(-7i8), Some(-7isize));
    assert_eq!(<u16 as AbaqCast>::from(65_535.9f64), Some(u16::MAX));
    assert_eq!(<u32 as AbaqCast>::from(Wide(-1)), None);
    assert_eq!(
        <u64 as AbaqCast>::from(Wide(u64::MAX as i128)),
        Some(u64::MAX)
    );
    assert_eq!(<u128 as AbaqCast>::from(i128::MAX), Some(i128::MAX as u128));
    assert_eq!(<usize as AbaqCast>::from(Color::Green), Some(42usize));
    assert_eq!(<f32 as AbaqCast>::from(1e39f64), None);
    assert_eq!(<f32 as AbaqCast>::from(u128::MAX), None);
    assert_eq!(<f32 as AbaqCast>::from(0.5f64), Some(0.5f32));
    assert_eq!(<f64 as AbaqCast>::from(u128::MAX), Some(u128::MAX as f64));
    assert_eq!(<f64 as AbaqCast>::from(Wide(i128::MAX)), None);
    assert_eq!(<f64 as AbaqCast>::from(Color::Minus), Some(-1.0));
}
