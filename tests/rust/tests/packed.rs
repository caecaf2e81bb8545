//! Packed newtypes, generic and not, over `f64`, `u32` and `u8`: every derive
//! that applies compiles (a reference to a packed field is refused, so the
//! generated code reads the field through a copy) and answers as the field
//! type does.
#![deny(warnings)]

use abaq_derive::{
    Abaq, AbaqAssignOps, AbaqCast, AbaqOps, BitAssignOps, BitOps, Bounded, CheckedOps, Euclid,
    Float, FloatConst, FromPrimitive, Neg, One, PrimInt, Product, SaturatingOps, Signed, Sum,
    ToPrimitive, Unsigned, WrappingOps, Zero,
};
use abaq_traits as t;

#[derive(
    Clone,
    Copy,
    FromPrimitive,
    ToPrimitive,
    AbaqOps,
    AbaqCast,
    Zero,
    One,
    Abaq,
    Float,
    Signed,
    AbaqAssignOps,
    Neg,
    Bounded,
    FloatConst,
    Sum,
    Product,
    Euclid,
)]
#[repr(packed)]
struct Real(f64);

#[derive(
    Clone,
    Copy,
    FromPrimitive,
    ToPrimitive,
    AbaqOps,
    AbaqCast,
    Zero,
    One,
    Abaq,
    Unsigned,
    AbaqAssignOps,
    PartialEq,
    Eq,
    PartialOrd,
    Ord,
    Bounded,
    BitOps,
    BitAssignOps,
    CheckedOps,
    SaturatingOps,
    WrappingOps,
    Euclid,
    PrimInt,
)]
#[repr(C, packed(2))]
struct Count(u32);

#[derive(
    Clone,
    Copy,
    FromPrimitive,
    ToPrimitive,
    AbaqOps,
    AbaqCast,
    Zero,
    One,
    Abaq,
    Unsigned,
    AbaqAssignOps,
)]
#[repr(packed)]
struct Byte(u8);

#[derive(
    FromPrimitive,
    ToPrimitive,
    AbaqOps,
    AbaqCast,
    Zero,
    One,
    Abaq,
    Float,
    Signed,
    Unsigned,
    AbaqAssignOps,
    Neg,
)]
#[repr(C, packed)]
struct Unalign<T>(T);

// Rust 1.63 refuses its own derives on a packed item with type parameters.
impl<T: Copy> Clone for Unalign<T> {
    fn clone(&self) -> Self {
        *self
    }
}

impl<T: Copy> Copy for Unalign<T> {}

// Packed through reprs spelt with raw identifiers, which are the same reprs.
#[derive(Clone, Copy, Zero, One, ToPrimitive, Signed, AbaqAssignOps)]
#[repr(r#packed)]
struct RawPacked(i64);

#[derive(Clone, Copy, Zero, One, ToPrimitive, Signed, AbaqAssignOps)]
#[r#repr(r#C, r#packed(2))]
struct RawPackedTwo(i32);

// After a byte, so that the newtypes' fields lie at odd addresses.
#[repr(C, packed)]
struct Shifted(u8, Real, Count, Unalign<f64>, Unalign<u32>);

/// The field, read by value (a reference to it would be refused).
fn get<T: Copy>(u: Unalign<T>) -> T {
    u.0
}

/// The same value or, for floats, the same bits.
fn bits(x: f64) -> u64 {
    x.to_bits()
}

#[test]
fn identities_and_predicates() {
    use t::{One as _, Zero as _};
    for x in [0.0, -0.0, 1.0, 2.5, f64::NAN] {
        assert_eq!(Real(x).is_zero(), x.is_zero(), "{:?}", x);
        assert_eq!(Real(x).is_one(), x.is_one(), "{:?}", x);
        assert_eq!(Unalign(x).is_zero(), x.is_zero(), "{:?}", x);
        assert_eq!(Unalign(x).is_one(), x.is_one(), "{:?}", x);
    }
    for n in [0u32, 1, 2, u32::MAX] {
        assert_eq!(Count(n).is_zero(), n == 0);
        assert_eq!(Count(n).is_one(), n == 1);
        assert_eq!(Unalign(n).is_zero(), n == 0);
    }
    for n in [0u8, 1, 255] {
        assert_eq!(Byte(n).is_zero(), n == 0);
        assert_eq!(Unalign(n).is_one(), n == 1);
    }
    assert_eq!(bits(Real::zero().0), bits(0.0));
    assert_eq!(bits(get(Unalign::<f64>::one())), bits(1.0));
    assert_eq!({ Count::one().0 }, 1);
    assert_eq!({ Byte::zero().0 }, 0);
    assert_eq!(get(Unalign::<u8>::one()), 1);
}

#[test]
fn conversions_to_and_from_primitives() {
    use t::{FromPrimitive as _, ToPrimitive as _};
    let real = Real(-1.5);
    assert_eq!(real.to_i64(), Some(-1));
    assert_eq!(real.to_u64(), None);
    assert_eq!(real.to_f64(), Some(-1.5));
    assert_eq!(Unalign(300.0f64).to_u8(), None);
    assert_eq!(Unalign(300.0f64).to_u16(), Some(300));
    assert_eq!(Count(u32::MAX).to_i32(), None);
    assert_eq!(Count(u32::MAX).to_u128(), Some(u32::MAX as u128));
    assert_eq!(Unalign(70_000u32).to_u16(), None);
    assert_eq!(Byte(200).to_i8(), None);
    assert_eq!(Byte(200).to_isize(), Some(200));
    assert_eq!(Unalign(200u8).to_f32(), Some(200.0));

    assert_eq!(Real::from_i32(-7).map(|r| bits(r.0)), Some(bits(-7.0)));
    assert_eq!(Count::from_i64(-1).map(|c| c.0), None);
    assert_eq!(Count::from_u64(5).map(|c| c.0), Some(5));
    assert_eq!(Byte::from_u16(256).map(|b| b.0), None);
    assert_eq!(Unalign::<u8>::from_f64(255.0).map(get), Some(255));
    assert_eq!(Unalign::<u32>::from_i8(-1).map(get), None);
}

#[test]
fn operators_and_casts() {
    use t::AbaqCast;
    assert_eq!(bits((Real(7.5) + Real(0.5)).0), bits(8.0));
    assert_eq!(bits((Real(7.5) % Real(2.0)).0), bits(1.5));
    assert_eq!({ (Count(7) * Count(6)).0 }, 42);
    assert_eq!({ (Count(7) / Count(2)).0 }, 3);
    assert_eq!({ (Byte(200) - Byte(1)).0 }, 199);
    assert_eq!(get(Unalign(9u8) % Unalign(4)), 1);
    assert_eq!(bits(get(Unalign(1.0f64) / Unalign(4.0))), bits(0.25));
    assert_eq!(bits((-Real(7.5)).0), bits(-7.5));
    assert_eq!(bits(get(-Unalign(0.0f64))), bits(-0.0));
    assert_eq!(get(-Unalign(i32::MAX)), -i32::MAX);

    assert_eq!(
        <Real as AbaqCast>::from(3u8).map(|r| bits(r.0)),
        Some(bits(3.0))
    );
    assert_eq!(<Count as AbaqCast>::from(-3i32).map(|c| c.0), None);
    assert_eq!(<Byte as AbaqCast>::from(255.0f32).map(|b| b.0), Some(255));
    assert_eq!(<Unalign<u32> as AbaqCast>::from(Byte(9)).map(get), Some(9));
}

#[test]
fn parsing_by_radix() {
    use t::Abaq;
    assert_eq!(
        Real::from_str_radix("2.5", 10).map(|r| bits(r.0)),
        Ok(bits(2.5))
    );
    assert_eq!(Count::from_str_radix("ff", 16).map(|c| c.0), Ok(255));
    assert!(Byte::from_str_radix("100", 16).is_err());
    assert_eq!(Unalign::<u8>::from_str_radix("101", 2).map(get), Ok(5));
}

#[test]
fn sign_operations() {
    use t::Signed;
    for (a, b) in [(-2.5, 1.0), (3.0, 5.0), (0.0, -0.0), (f64::NAN, 1.0)] {
        let (x, y) = (Real(a), Real(b));
        assert_eq!(bits(x.abs().0), bits(a.abs()), "{:?}", a);
        assert_eq!(bits(x.signum().0), bits(Signed::signum(&a)), "{:?}", a);
        assert_eq!(
            bits(x.abs_sub(&y).0),
            bits(Signed::abs_sub(&a, &b)),
            "{:?}",
            (a, b)
        );
        assert_eq!(x.is_positive(), Signed::is_positive(&a), "{:?}", a);
        assert_eq!(Unalign(a).is_negative(), Signed::is_negative(&a), "{:?}", a);
        assert_eq!(
            bits(get(Unalign(a).abs_sub(&Unalign(b)))),
            bits(Signed::abs_sub(&a, &b)),
            "{:?}",
            (a, b)
        );
    }
    assert_eq!(get(Unalign(-7i32).signum()), -1);
}

#[test]
fn float_methods() {
    use t::Float;
    let x = Real(-2.25);
    assert!(Real::nan().is_nan() && !x.is_nan());
    assert_eq!(bits(x.floor().0), bits(-3.0));
    assert_eq!(bits(x.abs().0), bits(2.25));
    assert_eq!(x.classify(), core::num::FpCategory::Normal);
    assert_eq!(x.integer_decode(), Float::integer_decode(-2.25f64));
    assert_eq!(bits(x.powi(2).0), bits(5.0625));
    assert_eq!(bits(x.max(Real(1.0)).0), bits(1.0));
    assert_eq!(bits(x.mul_add(Real(2.0), Real(1.0)).0), bits(-3.5));
    let (s, c) = Unalign(0.5f64).sin_cos();
    assert_eq!(
        (bits(get(s)), bits(get(c))),
        (bits(0.5f64.sin()), bits(0.5f64.cos()))
    );
    assert_eq!(bits(get(Unalign(16.0f64).sqrt())), bits(4.0));
    assert!(Unalign::<f64>::infinity().is_infinite());
}

#[test]
fn unsigned_marks_the_unsigned_ones() {
    fn unsigned<T: t::Unsigned>(_: T) {}
    unsigned(Count(1));
    unsigned(Byte(1));
    unsigned(Unalign(1u8));
    unsigned(Unalign(1u32));
}

#[test]
fn fields_at_odd_addresses() {
    use t::{Signed as _, ToPrimitive as _, Zero as _};
    let s = Shifted(1, Real(-4.0), Count(9), Unalign(0.0), Unalign(77));
    let (real, count, zero, n) = (s.1, s.2, s.3, s.4);
    assert_eq!(core::mem::align_of::<Shifted>(), 1);
    assert_eq!(bits(real.abs().0), bits(4.0));
    assert_eq!(count.to_u8(), Some(9));
    assert!(zero.is_zero());
    assert_eq!(n.to_i64(), Some(77));
    assert_eq!(core::mem::size_of::<Real>(), 8);
    assert_eq!(core::mem::align_of::<Count>(), 2);
}

#[test]
fn raw_identifiers_name_the_same_reprs() {
    use t::{One as _, Signed as _, ToPrimitive as _, Zero as _};
    assert_eq!(core::mem::align_of::<RawPacked>(), 1);
    assert_eq!(core::mem::align_of::<RawPackedTwo>(), 2);
    #[repr(C, packed)]
    struct Shifted(u8, RawPacked, RawPackedTwo);
    let mut s = Shifted(1, RawPacked(-5), RawPackedTwo(-6));
    let (a, b) = (s.1, s.2);
    assert!(!a.is_zero() && RawPacked::zero().is_zero());
    assert!(RawPackedTwo::one().is_one());
    assert_eq!(
        (a.to_i64(), a.to_u64(), b.to_i8()),
        (Some(-5), None, Some(-6))
    );
    assert_eq!(({ a.abs().0 }, { b.signum().0 }), (5, -1));
    assert!(a.is_negative() && !b.is_positive());
    s.1 += RawPacked(7);
    s.1 *= RawPacked(3);
    let mut two = s.2;
    two -= RawPackedTwo(4);
    two %= RawPackedTwo(7);
    assert_eq!((s.0, { s.1 }.0, { two.0 }), (1, 6, -3));
}

#[test]
fn assigning_operators_write_back_into_the_field() {
    let mut real = Real(7.5);
    real += Real(0.5);
    assert_eq!(bits(real.0), bits(8.0));
    real %= Real(3.0);
    assert_eq!(bits(real.0), bits(2.0));
    let mut count = Count(7);
    count *= Count(6);
    count -= Count(2);
    assert_eq!({ count.0 }, 40);
    count /= Count(3);
    assert_eq!({ count.0 }, 13);
    let mut byte = Byte(200);
    byte -= Byte(1);
    byte %= Byte(10);
    assert_eq!({ byte.0 }, 9);

    // In place inside a packed struct, at odd addresses (the newtypes of
    // alignment 1 only: `&mut s.2` would be refused): every field keeps its
    // own value.
    let mut s = Shifted(1, Real(1.5), Count(10), Unalign(2.0), Unalign(3));
    s.1 += Real(1.0);
    s.3 /= Unalign(8.0);
    s.4 -= Unalign(1);
    assert_eq!(
        (s.0, bits({ s.1 }.0), { s.2 }.0, bits(get(s.3)), get(s.4)),
        (1, bits(2.5), 10, bits(0.25), 2)
    );
    let mut u = Unalign(9u8);
    u %= Unalign(4);
    u += Unalign(250);
    assert_eq!(get(u), 251);
}
