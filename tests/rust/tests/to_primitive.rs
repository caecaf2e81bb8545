//! `ToPrimitive` on real types: the enum form giving each variant's value when
//! the target type holds it, and the newtype form forwarding all fourteen
//! conversions to the field.

extern crate abaq_traits as other;

use abaq_derive::ToPrimitive;
use abaq_traits::ToPrimitive as _;

#[derive(Debug, Clone, Copy, ToPrimitive)]
enum Color {
    Red,
    Blue,
    Green = 42,
}

#[derive(Debug, Clone, Copy, ToPrimitive)]
enum Mixed {
    Five = 5,
    Six,
    MinusThree = -3,
    MinusTwo,
}

#[derive(Debug, Clone, Copy, ToPrimitive)]
enum Sign {
    Minus = -1,
    Plus = 1,
}

#[derive(Debug, Clone, Copy, ToPrimitive)]
#[repr(u64)]
enum Big {
    Small = 1,
    Half = 1 << 63,
    Max = u64::MAX,
}

#[derive(Debug, Clone, Copy, ToPrimitive)]
#[repr(i8)]
enum Tiny {
    Min = -128,
    Max = 127,
}

#[derive(Debug, Clone, Copy, ToPrimitive)]
enum Only {
    It = 7,
}

#[derive(ToPrimitive)]
enum Unit {
    It,
}

#[derive(ToPrimitive)]
#[allow(dead_code)]
enum Never {}

#[derive(Debug, Clone, Copy, ToPrimitive)]
#[abaq_traits = "other"]
enum Renamed {
    A = 3,
    B,
}

#[test]
fn enum_gives_each_value() {
    let cases: &[(&dyn abaq_traits::ToPrimitive, Option<i64>, Option<u64>)] = &[
        (&Color::Red, Some(0), Some(0)),
        (&Color::Blue, Some(1), Some(1)),
        (&Color::Green, Some(42), Some(42)),
        (&Mixed::Five, Some(5), Some(5)),
        (&Mixed::Six, Some(6), Some(6)),
        (&Mixed::MinusThree, Some(-3), None),
        (&Mixed::MinusTwo, Some(-2), None),
        (&Sign::Minus, Some(-1), None),
        (&Sign::Plus, Some(1), Some(1)),
        (&Big::Small, Some(1), Some(1)),
        (&Big::Half, None, Some(1 << 63)),
        (&Big::Max, None, Some(u64::MAX)),
        (&Tiny::Min, Some(-128), None),
        (&Tiny::Max, Some(127), Some(127)),
        (&Only::It, Some(7), Some(7)),
        (&Unit::It, Some(0), Some(0)),
        (&Renamed::A, Some(3), Some(3)),
        (&Renamed::B, Some(4), Some(4)),
    ];
    for (i, &(value, i64_value, u64_value)) in cases.iter().enumerate() {
        assert_eq!(value.to_i64(), i64_value, "case {}: to_i64", i);
        assert_eq!(value.to_u64(), u64_value, "case {}: to_u64", i);
    }
}

#[test]
fn enum_feeds_the_trait_defaults() {
    assert_eq!(Tiny::Min.to_i8(), Some(-128));
    assert_eq!(Tiny::Min.to_u8(), None);
    assert_eq!(Tiny::Max.to_u8(), Some(127));
    assert_eq!(Color::Green.to_i128(), Some(42));
    assert_eq!(Color::Green.to_f64(), Some(42.0));
    assert_eq!(Big::Max.to_i128(), Some(u64::MAX as i128));
    assert_eq!(Big::Half.to_f64(), Some(9223372036854775808.0));
    assert_eq!(Big::Max.to_u32(), None);
    assert_eq!(Sign::Minus.to_f32(), Some(-1.0));
    assert_eq!(Sign::Minus.to_usize(), None);
}

#[test]
fn enum_through_the_named_path() {
    assert_eq!(
        <Renamed as other::ToPrimitive>::to_i64(&Renamed::B),
        Some(4)
    );
    assert_eq!(
        <Renamed as other::ToPrimitive>::to_u64(&Renamed::A),
        Some(3)
    );
}

// An enum without variants has no value to convert; that it has the trait is
// checked when this file compiles.
const _: fn() = || {
    fn converts<T: abaq_traits::ToPrimitive>() {}
    converts::<Never>();
};

#[derive(Debug, Clone, Copy, ToPrimitive)]
struct Small(i8);

#[derive(Debug, Clone, Copy, ToPrimitive)]
struct Wide(u128);

#[derive(Debug, Clone, Copy, ToPrimitive)]
struct Single(f32);

#[derive(Debug, Clone, Copy, ToPrimitive)]
#[abaq_traits = "other"]
struct Double(f64);

/// Calls every conversion on the newtype and on its field and requires the
/// same answer (through `Debug`, so that NaN equals NaN).
macro_rules! same_as_inner {
    ($outer:ident, $inner:ty, [$($n:expr),*]) => {
        for &n in &[$($n),*] {
            let n: $inner = n;
            same_as_inner!(@each $outer(n), $inner; to_i64 to_u64 to_isize to_i8 to_i16
                to_i32 to_i128 to_usize to_u8 to_u16 to_u32 to_u128 to_f32 to_f64);
        }
    };
    (@each $outer:ident($n:ident), $inner:ty; $($method:ident)*) => {$(
        assert_eq!(
            format!("{:?}", <$outer as abaq_traits::ToPrimitive>::$method(&$outer($n))),
            format!("{:?}", <$inner as abaq_traits::ToPrimitive>::$method(&$n)),
            "{}({:?}).{}()",
            stringify!($outer),
            $n,
            stringify!($method)
        );
    )*};
}

#[test]
fn newtype_forwards_every_conversion() {
    same_as_inner!(Small, i8, [0, 1, -1, i8::MIN, i8::MAX]);
    same_as_inner!(Wide, u128, [0, 255, 256, 1 << 64, u128::MAX]);
    same_as_inner!(
        Single,
        f32,
        [0.0, -0.0, 1.5, -1.5, 255.9, 1e20, f32::NAN, f32::INFINITY]
    );
    same_as_inner!(
        Double,
        f64,
        [0.0, -1.0, 65536.5, 1e39, f64::NAN, f64::MIN, f64::MAX]
    );
}

#[test]
fn newtype_keeps_the_inner_none() {
    assert_eq!(Small(-1).to_u64(), None);
    assert_eq!(Small(-1).to_i64(), Some(-1));
    assert_eq!(Wide(u128::MAX).to_u64(), None);
    assert_eq!(Wide(u128::MAX).to_u128(), Some(u128::MAX));
    assert_eq!(Single(f32::NAN).to_i32(), None);
    assert_eq!(<Double as other::ToPrimitive>::to_f32(&Double(1e39)), None);
}

// `#[repr(u128)]` and `#[repr(i128)]` are stable from Rust 1.89 on (the build
// script says whether the compiler has them).
#[cfg(abaq_repr128)]
mod wide {
    use super::*;
    use abaq_derive_tests::wide::{WideI, WideU, WIDE_I, WIDE_U};

    // 128-bit representations: every conversion gives what `TryFrom` gives on the
    // variant's value, and the floats the nearest float (`None` where that is
    // infinite), as the primitive's own conversions do.

    // Every method of the trait on `$e` against its value `$v`.
    macro_rules! check_wide {
        ($e:expr, $v:expr) => {{
            let (e, v) = ($e, $v);
            let what = format!("{:?}", e);
            assert_eq!(e.to_i8(), i8::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_i16(), i16::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_i32(), i32::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_i64(), i64::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_i128(), i128::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_isize(), isize::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_u8(), u8::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_u16(), u16::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_u32(), u32::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_u64(), u64::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_u128(), u128::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_usize(), usize::try_from(v).ok(), "{}", what);
            assert_eq!(e.to_f64(), Some(v as f64), "{}", what);
            let f = v as f32;
            assert_eq!(e.to_f32(), if f.is_finite() { Some(f) } else { None }, "{}", what);
        }};
    }

    #[test]
    fn wide_enums_give_every_value_that_the_target_holds() {
        for &e in &WIDE_U {
            check_wide!(e, e as u128);
        }
        for &e in &WIDE_I {
            check_wide!(e, e as i128);
        }
        // The values that wrapped or went missing before, spelled out.
        assert_eq!(WideU::Max.to_i64(), None);
        assert_eq!(WideU::Max.to_u128(), Some(u128::MAX));
        assert_eq!(WideU::Max.to_f32(), None);
        assert_eq!(WideI::Min.to_i128(), Some(i128::MIN));
        assert_eq!(WideI::U64MaxNext.to_u128(), Some(1 << 64));
        assert_eq!(WideI::MinusOne.to_u128(), None);
    }

    // A type's own methods named like the trait's do not take the place of the
    // trait's in the generated code: every method that converts the variant's
    // value reaches it through the trait, whatever the type defines.
    #[derive(Debug, ToPrimitive)]
    #[repr(u128)]
    enum Shadowed {
        A = 1,
        Big = 1 << 100,
    }

    impl Shadowed {
        #[allow(dead_code)]
        fn to_u128(&self) -> Option<u128> {
            Some(0xdead)
        }
    }

    #[test]
    fn wide_enums_ignore_inherent_methods_named_like_the_trait() {
        use abaq_traits::ToPrimitive;
        let (a, big) = (&Shadowed::A, &Shadowed::Big);
        assert_eq!(ToPrimitive::to_i64(a), Some(1));
        assert_eq!(ToPrimitive::to_u8(a), Some(1));
        assert_eq!(ToPrimitive::to_u64(big), None);
        assert_eq!(ToPrimitive::to_i128(big), Some(1 << 100));
        assert_eq!(ToPrimitive::to_f64(a), Some(1.0));
        assert_eq!(ToPrimitive::to_f32(big), Some((1u128 << 100) as f32));
    }

    // A representation spelt with raw identifiers is the same one.
    #[derive(Debug, Clone, Copy, ToPrimitive)]
    #[repr(r#u128)]
    enum RawU {
        One = 1,
        U64MaxNext = 1 << 64,
        Max = u128::MAX,
    }

    #[derive(Debug, Clone, Copy, ToPrimitive)]
    #[r#repr(r#i128)]
    enum RawI {
        Min = i128::MIN,
        MinusOne = -1,
    }

    #[test]
    fn raw_identifiers_name_the_same_representation() {
        assert_eq!(core::mem::size_of::<RawU>(), 16);
        for &e in &[RawU::One, RawU::U64MaxNext, RawU::Max] {
            check_wide!(e, e as u128);
        }
        for &e in &[RawI::Min, RawI::MinusOne] {
            check_wide!(e, e as i128);
        }
        assert_eq!(RawU::Max.to_i64(), None);
        assert_eq!(RawU::Max.to_u128(), Some(u128::MAX));
        assert_eq!(RawI::Min.to_i128(), Some(i128::MIN));
    }
}
