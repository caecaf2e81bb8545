//! `FromPrimitive` on real types: the enum form built from each variant's value,
//! whatever its representation, and the newtype form forwarding all fourteen
//! conversions to the field type.

extern crate abaq_traits as other;

use abaq_derive::FromPrimitive;
use abaq_traits::FromPrimitive as _;

#[derive(Debug, PartialEq, FromPrimitive)]
enum Color {
    Red,
    Blue,
    Green = 42,
}

/// Implicit values continue from the explicit one before them.
#[derive(Debug, PartialEq, FromPrimitive)]
enum Mixed {
    Five = 5,
    Six,
    MinusThree = -3,
    MinusTwo,
}

#[derive(Debug, PartialEq, FromPrimitive)]
enum Sign {
    Minus = -1,
    Nought = 0,
    Plus = 1,
}

#[derive(Debug, PartialEq, FromPrimitive)]
#[repr(u64)]
enum Big {
    Small = 1,
    Half = 1 << 63,
    Max = u64::MAX,
}

#[derive(Debug, PartialEq, FromPrimitive)]
#[repr(i8)]
enum Tiny {
    Min = -128,
    Max = 127,
}

#[derive(Debug, PartialEq, FromPrimitive)]
enum Only {
    It = 7,
}

#[derive(Debug, PartialEq, FromPrimitive)]
enum Unit {
    It,
}

#[derive(Debug, PartialEq, FromPrimitive)]
enum Never {}

#[derive(Debug, PartialEq, FromPrimitive)]
#[abaq_traits = "other"]
enum Renamed {
    A = 3,
    B,
}

#[test]
fn enum_matches_each_value_and_nothing_else() {
    let from_i64: &[(i64, Option<Color>)] = &[
        (0, Some(Color::Red)),
        (1, Some(Color::Blue)),
        (42, Some(Color::Green)),
        (2, None),
        (41, None),
        (43, None),
        (-1, None),
        (i64::MIN, None),
        (i64::MAX, None),
    ];
    for &(n, ref expected) in from_i64 {
        assert_eq!(Color::from_i64(n), *expected, "from_i64({})", n);
    }
    let from_u64: &[(u64, Option<Color>)] = &[
        (0, Some(Color::Red)),
        (42, Some(Color::Green)),
        (2, None),
        (u64::MAX, None),
        (1 << 63, None),
    ];
    for &(n, ref expected) in from_u64 {
        assert_eq!(Color::from_u64(n), *expected, "from_u64({})", n);
    }
}

#[test]
fn enum_values_follow_the_compiler() {
    assert_eq!(Mixed::from_i64(5), Some(Mixed::Five));
    assert_eq!(Mixed::from_i64(6), Some(Mixed::Six));
    assert_eq!(Mixed::from_i64(-3), Some(Mixed::MinusThree));
    assert_eq!(Mixed::from_i64(-2), Some(Mixed::MinusTwo));
    for n in [0, 1, 4, 7, -1, -4] {
        assert_eq!(Mixed::from_i64(n), None, "from_i64({})", n);
    }
    assert_eq!(Mixed::from_u64(6), Some(Mixed::Six));
    assert_eq!(Mixed::from_u64(-2i64 as u64), None);
}

#[test]
fn enum_negative_values_are_not_reached_from_unsigned() {
    assert_eq!(Sign::from_i64(-1), Some(Sign::Minus));
    assert_eq!(Sign::from_i64(0), Some(Sign::Nought));
    assert_eq!(Sign::from_i64(1), Some(Sign::Plus));
    assert_eq!(Sign::from_u64(1), Some(Sign::Plus));
    assert_eq!(Sign::from_u64(u64::MAX), None);
    // The defaults of the trait go through `from_i64` and `from_u64`.
    assert_eq!(Sign::from_i8(-1), Some(Sign::Minus));
    assert_eq!(Sign::from_i128(-1), Some(Sign::Minus));
    assert_eq!(Sign::from_u128(u128::MAX), None);
    assert_eq!(Sign::from_f64(-1.5), Some(Sign::Minus));
}

#[test]
fn enum_values_above_i64_come_from_unsigned_only() {
    assert_eq!(Big::from_u64(1), Some(Big::Small));
    assert_eq!(Big::from_u64(1 << 63), Some(Big::Half));
    assert_eq!(Big::from_u64(u64::MAX), Some(Big::Max));
    assert_eq!(Big::from_i64(1), Some(Big::Small));
    // The values that `1 << 63` and `u64::MAX` wrap to in i64.
    assert_eq!(Big::from_i64(i64::MIN), None);
    assert_eq!(Big::from_i64(-1), None);
    assert_eq!(Big::from_u128(1 << 63), Some(Big::Half));
}

#[test]
fn enum_narrow_representation_does_not_wrap() {
    assert_eq!(Tiny::from_i64(-128), Some(Tiny::Min));
    assert_eq!(Tiny::from_i64(127), Some(Tiny::Max));
    // Numbers that equal a variant's value once truncated to i8.
    assert_eq!(Tiny::from_i64(128), None);
    assert_eq!(Tiny::from_i64(-129), None);
    assert_eq!(Tiny::from_i64(383), None);
    assert_eq!(Tiny::from_u64(128), None);
    assert_eq!(Tiny::from_u64(127), Some(Tiny::Max));
    assert_eq!(Tiny::from_i8(i8::MIN), Some(Tiny::Min));
    assert_eq!(Tiny::from_u8(255), None);
}

#[test]
fn enum_with_one_variant() {
    assert_eq!(Only::from_i64(7), Some(Only::It));
    assert_eq!(Only::from_u64(7), Some(Only::It));
    assert_eq!(Only::from_i64(0), None);
    assert_eq!(Unit::from_i64(0), Some(Unit::It));
    assert_eq!(Unit::from_u64(0), Some(Unit::It));
    assert_eq!(Unit::from_i64(1), None);
}

#[test]
fn enum_without_variants_is_never_built() {
    for n in [0, 1, -1, i64::MIN, i64::MAX] {
        assert_eq!(Never::from_i64(n), None);
    }
    for n in [0, 1, u64::MAX] {
        assert_eq!(Never::from_u64(n), None);
    }
}

#[test]
fn enum_through_the_named_path() {
    assert_eq!(
        <Renamed as other::FromPrimitive>::from_i64(3),
        Some(Renamed::A)
    );
    assert_eq!(
        <Renamed as other::FromPrimitive>::from_u64(4),
        Some(Renamed::B)
    );
    assert_eq!(<Renamed as other::FromPrimitive>::from_i64(5), None);
}

#[derive(Debug, PartialEq, FromPrimitive)]
struct Small(i8);

#[derive(Debug, PartialEq, FromPrimitive)]
struct Word(u16);

#[derive(Debug, PartialEq, FromPrimitive)]
struct Single(f32);

#[derive(Debug, PartialEq, FromPrimitive)]
#[abaq_traits = "other"]
struct Double(f64);

/// Calls every conversion of `$outer` and of `$inner` on each sample of its
/// parameter type and requires the same answer (compared through `Debug`, so
/// that NaN equals NaN and `-0.0` differs from `0.0`).
macro_rules! same_as_inner {
    ($outer:ident, $inner:ty) => {
        same_as_inner!(@each $outer, $inner;
            from_i64 i64 [0, 1, -1, 127, 128, -129, i64::MIN, i64::MAX]
            from_u64 u64 [0, 1, 255, 65535, 65536, u64::MAX]
            from_isize isize [0, -1, 300, isize::MIN, isize::MAX]
            from_i8 i8 [0, -1, i8::MIN, i8::MAX]
            from_i16 i16 [0, -1, 200, i16::MIN, i16::MAX]
            from_i32 i32 [0, -1, 70000, i32::MIN, i32::MAX]
            from_i128 i128 [0, -1, 1 << 70, i128::MIN, i128::MAX]
            from_usize usize [0, 1, 70000, usize::MAX]
            from_u8 u8 [0, 127, 128, u8::MAX]
            from_u16 u16 [0, 127, 128, u16::MAX]
            from_u32 u32 [0, 65536, u32::MAX]
            from_u128 u128 [0, 1 << 70, u128::MAX]
            from_f32 f32 [0.0, -0.0, 1.5, -1.5, 127.9, 1e20, f32::NAN, f32::INFINITY, f32::MIN]
            from_f64 f64 [0.0, -0.0, 2.5, -128.5, 1e300, f64::NAN, f64::NEG_INFINITY, f64::MAX]
        );
    };
    (@each $outer:ident, $inner:ty; $($method:ident $prim:ident [$($n:expr),*])*) => {$(
        for &n in &[$($n),*] {
            let n: $prim = n;
            let outer = <$outer as abaq_traits::FromPrimitive>::$method(n).map(|v| v.0);
            let inner = <$inner as abaq_traits::FromPrimitive>::$method(n);
            assert_eq!(
                format!("{:?}", outer),
                format!("{:?}", inner),
                "{}::{}({:?})",
                stringify!($outer),
                stringify!($method),
                n
            );
        }
    )*};
}

#[test]
fn newtype_forwards_every_conversion() {
    same_as_inner!(Small, i8);
    same_as_inner!(Word, u16);
    same_as_inner!(Single, f32);
    same_as_inner!(Double, f64);
}

#[test]
fn newtype_wraps_what_the_inner_type_builds() {
    assert_eq!(Small::from_i64(-5), Some(Small(-5)));
    assert_eq!(Small::from_i64(200), None);
    assert_eq!(Word::from_i32(-1), None);
    assert_eq!(Word::from_f64(65535.9), Some(Word(65535)));
    assert_eq!(Single::from_f64(1e300), None);
    assert_eq!(Single::from_u8(3), Some(Single(3.0)));
    assert_eq!(
        <Double as other::FromPrimitive>::from_i128(-7),
        Some(Double(-7.0))
    );
}

// `#[repr(u128)]` and `#[repr(i128)]` are stable from Rust 1.89 on (the build
// script says whether the compiler has them).
#[cfg(abaq_repr128)]
mod wide {
    use super::*;
    use abaq_derive_tests::wide::{probes as wide_probes, WideI, WideU, WIDE_I, WIDE_U};

    // 128-bit representations: every conversion of a number gives the variant
    // whose value `TryFrom` finds for it, `None` where the representation cannot
    // hold the number or no variant has it; a float is truncated toward zero
    // first, as the primitive's own conversion does.

    // Every integer method of `$t` on the number `$p`, of which `$find` gives
    // the variant, through each parameter type that holds it.
    macro_rules! check_from_wide {
        ($t:ident, $p:expr, $find:expr) => {{
            let p = $p;
            let want = $find;
            if let Ok(x) = i8::try_from(p) {
                assert_eq!($t::from_i8(x), want, "{}", p);
            }
            if let Ok(x) = i16::try_from(p) {
                assert_eq!($t::from_i16(x), want, "{}", p);
            }
            if let Ok(x) = i32::try_from(p) {
                assert_eq!($t::from_i32(x), want, "{}", p);
            }
            if let Ok(x) = i64::try_from(p) {
                assert_eq!($t::from_i64(x), want, "{}", p);
            }
            if let Ok(x) = i128::try_from(p) {
                assert_eq!($t::from_i128(x), want, "{}", p);
            }
            if let Ok(x) = isize::try_from(p) {
                assert_eq!($t::from_isize(x), want, "{}", p);
            }
            if let Ok(x) = u8::try_from(p) {
                assert_eq!($t::from_u8(x), want, "{}", p);
            }
            if let Ok(x) = u16::try_from(p) {
                assert_eq!($t::from_u16(x), want, "{}", p);
            }
            if let Ok(x) = u32::try_from(p) {
                assert_eq!($t::from_u32(x), want, "{}", p);
            }
            if let Ok(x) = u64::try_from(p) {
                assert_eq!($t::from_u64(x), want, "{}", p);
            }
            if let Ok(x) = u128::try_from(p) {
                assert_eq!($t::from_u128(x), want, "{}", p);
            }
            if let Ok(x) = usize::try_from(p) {
                assert_eq!($t::from_usize(x), want, "{}", p);
            }
        }};
    }

    #[test]
    #[allow(irrefutable_let_patterns)] // a number tried through its own type
    fn wide_enums_are_built_from_every_number_they_hold() {
        let find_u = |v: u128| WIDE_U.iter().copied().find(|&e| e as u128 == v);
        let find_i = |v: i128| WIDE_I.iter().copied().find(|&e| e as i128 == v);
        let (signed, unsigned) = wide_probes();
        for &p in &signed {
            check_from_wide!(WideU, p, u128::try_from(p).ok().and_then(find_u));
            check_from_wide!(WideI, p, find_i(p));
        }
        for &p in &unsigned {
            check_from_wide!(WideU, p, find_u(p));
            check_from_wide!(WideI, p, i128::try_from(p).ok().and_then(find_i));
        }
        // The numbers that wrapped or went missing before, spelled out.
        assert_eq!(WideU::from_i64(-1), None);
        assert_eq!(WideU::from_i128(-1), None);
        assert_eq!(WideU::from_u128(u128::MAX), Some(WideU::Max));
        assert_eq!(WideU::from_u64(u64::MAX), Some(WideU::U64Max));
        assert_eq!(WideU::from_u128(3), None);
        assert_eq!(WideI::from_i128(i128::MIN), Some(WideI::Min));
        assert_eq!(
            WideI::from_u128(u64::MAX as u128 + 1),
            Some(WideI::U64MaxNext)
        );
        assert_eq!(WideI::from_u128(1 << 127), None);
        assert_eq!(WideI::from_u64(u64::MAX), Some(WideI::U64Max));
        assert_eq!(WideI::from_i64(-2), None);
    }

    // A representation spelt with raw identifiers is the same one.
    #[derive(Debug, Clone, Copy, PartialEq, FromPrimitive)]
    #[repr(r#u128)]
    enum RawU {
        One = 1,
        U64MaxNext = 1 << 64,
        Max = u128::MAX,
    }

    #[derive(Debug, Clone, Copy, PartialEq, FromPrimitive)]
    #[r#repr(r#i128)]
    enum RawI {
        Min = i128::MIN,
        MinusOne = -1,
    }

    #[test]
    #[allow(irrefutable_let_patterns)] // a number tried through its own type
    fn raw_identifiers_name_the_same_representation() {
        let raw_u = [RawU::One, RawU::U64MaxNext, RawU::Max];
        let raw_i = [RawI::Min, RawI::MinusOne];
        let find_u = |v: u128| raw_u.iter().copied().find(|&e| e as u128 == v);
        let find_i = |v: i128| raw_i.iter().copied().find(|&e| e as i128 == v);
        let (signed, unsigned) = wide_probes();
        for &p in &signed {
            check_from_wide!(RawU, p, u128::try_from(p).ok().and_then(find_u));
            check_from_wide!(RawI, p, find_i(p));
        }
        for &p in &unsigned {
            check_from_wide!(RawU, p, find_u(p));
            check_from_wide!(RawI, p, i128::try_from(p).ok().and_then(find_i));
        }
        assert_eq!(RawU::from_u128(u128::MAX), Some(RawU::Max));
        assert_eq!(RawU::from_i64(-1), None);
        assert_eq!(RawI::from_i128(i128::MIN), Some(RawI::Min));
    }

    #[test]
    fn wide_enums_are_built_from_floats_truncated() {
        let two_64 = 18_446_744_073_709_551_616.0f64;
        let two_127 = two_64 * 9_223_372_036_854_775_808.0;
        let cases_u: &[(f64, Option<WideU>)] = &[
            (0.0, Some(WideU::Zero)),
            (-0.5, Some(WideU::Zero)),
            (1.9, Some(WideU::One)),
            (-1.0, None),
            (two_64, Some(WideU::U64MaxNext)),
            (two_127, Some(WideU::I128MaxNext)),
            // 2^128, which a saturating cast would take for `u128::MAX`.
            (two_127 * 2.0, None),
            (f64::NAN, None),
            (f64::INFINITY, None),
        ];
        for &(x, want) in cases_u {
            assert_eq!(WideU::from_f64(x), want, "{}", x);
            assert_eq!(WideU::from_f32(x as f32), want, "{}", x);
        }
        let cases_i: &[(f64, Option<WideI>)] = &[
            (-0.9, Some(WideI::Zero)),
            (-1.5, Some(WideI::MinusOne)),
            (-two_127, Some(WideI::Min)),
            (two_64, Some(WideI::U64MaxNext)),
            (-two_64 / 2.0, Some(WideI::I64Min)),
            // 2^127, which a saturating cast would take for `i128::MAX`.
            (two_127, None),
            (f64::NEG_INFINITY, None),
            (f64::NAN, None),
        ];
        for &(x, want) in cases_i {
            assert_eq!(WideI::from_f64(x), want, "{}", x);
            assert_eq!(WideI::from_f32(x as f32), want, "{}", x);
        }
    }

    // A type's own methods named like the trait's do not take the place of the
    // trait's in the generated code: every method that gives a number to the
    // comparisons reaches them through the trait, whatever the type defines.
    #[derive(Debug, Clone, Copy, PartialEq, FromPrimitive)]
    #[repr(u128)]
    enum Shadowed {
        A = 1,
        B = 5,
    }

    impl Shadowed {
        #[allow(dead_code)]
        fn from_u128(_: u128) -> Option<Self> {
            Some(Shadowed::A)
        }
    }

    #[test]
    fn wide_enums_ignore_inherent_methods_named_like_the_trait() {
        use abaq_traits::FromPrimitive;
        assert_eq!(<Shadowed as FromPrimitive>::from_i64(5), Some(Shadowed::B));
        assert_eq!(<Shadowed as FromPrimitive>::from_u64(7), None);
        assert_eq!(<Shadowed as FromPrimitive>::from_i128(1), Some(Shadowed::A));
        assert_eq!(<Shadowed as FromPrimitive>::from_u8(9), None);
        assert_eq!(
            <Shadowed as FromPrimitive>::from_f64(5.5),
            Some(Shadowed::B)
        );
        assert_eq!(<Shadowed as FromPrimitive>::from_f32(2.0), None);
    }
}
