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
