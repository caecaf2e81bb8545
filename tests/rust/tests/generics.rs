//! Generic items. `Wrap<T>` with every derive, used at `f64`, `f32`, `i32`
//! and `u8`, answers as its field type does: each check is written once for
//! any `T` and run at each of those types that has the trait (every `Float`
//! method, one by one, is in `float.rs`). Newtypes whose field type names a
//! parameter inside, or none, and parameters with defaults forward the same
//! way.

extern crate abaq_traits as other;

use abaq_traits::{
    Abaq, AbaqCast, AbaqOps, Float, FloatErrorKind, FromPrimitive, One, ParseFloatError, Signed,
    ToPrimitive, Unsigned, Zero,
};
use std::fmt::Debug;
use std::num::ParseIntError;

#[derive(
    Debug,
    Clone,
    Copy,
    PartialEq,
    Eq,
    PartialOrd,
    Ord,
    abaq_derive::FromPrimitive,
    abaq_derive::ToPrimitive,
    abaq_derive::AbaqOps,
    abaq_derive::AbaqCast,
    abaq_derive::Zero,
    abaq_derive::One,
    abaq_derive::Abaq,
    abaq_derive::Float,
    abaq_derive::Signed,
    abaq_derive::Unsigned,
    abaq_derive::AbaqAssignOps,
    abaq_derive::Neg,
    abaq_derive::Bounded,
    abaq_derive::FloatConst,
    abaq_derive::Sum,
    abaq_derive::Product,
    abaq_derive::CheckedOps,
    abaq_derive::SaturatingOps,
    abaq_derive::WrappingOps,
    abaq_derive::BitOps,
    abaq_derive::BitAssignOps,
    abaq_derive::Euclid,
    abaq_derive::PrimInt,
)]
struct Wrap<T>(T);

/// Equal through `Debug`, so that NaN equals NaN and `-0.0` differs from
/// `0.0`.
fn same(what: &str, outer: impl Debug, inner: impl Debug) {
    assert_eq!(format!("{:?}", outer), format!("{:?}", inner), "{}", what);
}

/// The samples of a field type: those of these values that it holds (as
/// `from_f64` makes them): zeros, both signs, fractions, the ends of the
/// narrow types, a large value, the infinities and NaN.
fn samples<T: FromPrimitive>() -> Vec<T> {
    let values = [
        0.0,
        -0.0,
        1.0,
        -1.0,
        2.5,
        -7.75,
        100.0,
        127.0,
        255.0,
        -128.0,
        1e10,
        f64::INFINITY,
        f64::NEG_INFINITY,
        f64::NAN,
    ];
    values.iter().filter_map(|&x| T::from_f64(x)).collect()
}

/// Runs `$check::<T>()` at each of the types.
macro_rules! at {
    ($check:ident: $($t:ty)*) => {$($check::<$t>();)*};
}

fn identities<T: Zero + One + FromPrimitive + Copy + Debug>() {
    same("zero", Wrap::<T>::zero().0, T::zero());
    same("one", Wrap::<T>::one().0, T::one());
    for x in samples::<T>() {
        same(&format!("is_zero({:?})", x), Wrap(x).is_zero(), x.is_zero());
        same(&format!("is_one({:?})", x), Wrap(x).is_one(), x.is_one());
    }
}

#[test]
fn identities_answer_as_the_field_type() {
    at!(identities: f64 f32 i32 u8);
}

/// Each operator on every pair of samples that `keep` accepts (the others
/// overflow or divide by zero).
fn operators<T: AbaqOps + FromPrimitive + Copy + Debug>(keep: fn(T, T) -> bool) {
    for a in samples::<T>() {
        for b in samples::<T>().into_iter().filter(|&b| keep(a, b)) {
            let what = |op: &str| format!("{:?} {} {:?}", a, op, b);
            same(&what("+"), (Wrap(a) + Wrap(b)).0, a + b);
            same(&what("-"), (Wrap(a) - Wrap(b)).0, a - b);
            same(&what("*"), (Wrap(a) * Wrap(b)).0, a * b);
            same(&what("/"), (Wrap(a) / Wrap(b)).0, a / b);
            same(&what("%"), (Wrap(a) % Wrap(b)).0, a % b);
        }
    }
}

#[test]
fn operators_compute_as_the_field_type() {
    operators::<f64>(|_, _| true);
    operators::<f32>(|_, _| true);
    operators::<i32>(|_, b| b != 0);
    operators::<u8>(|a, b| {
        a >= b && b != 0 && a.checked_add(b).is_some() && a.checked_mul(b).is_some()
    });

    // The newtype meets the bundled bound wherever its field type does.
    fn mean<N: AbaqOps + Copy>(a: N, b: N, two: N) -> N {
        (a + b) / two
    }
    assert_eq!(mean(Wrap(3.0), Wrap(6.0), Wrap(2.0)), Wrap(4.5));
    assert_eq!(mean(Wrap(250u8), Wrap(4), Wrap(2)), Wrap(127));
}

/// Every conversion from each primitive type's samples, and every
/// conversion of each of the field type's samples.
fn conversions<T: FromPrimitive + ToPrimitive + Copy + Debug>() {
    macro_rules! from {
        ($($method:ident $prim:ident [$($n:expr),*])*) => {$(
            for n in [$($n),*] {
                let n: $prim = n;
                let what = format!("{}({:?})", stringify!($method), n);
                same(&what, Wrap::<T>::$method(n).map(|w| w.0), T::$method(n));
            }
        )*};
    }
    from!(
        from_i64 i64 [0, -1, 128, -129, i64::MIN, i64::MAX]
        from_u64 u64 [0, 255, 256, u64::MAX]
        from_isize isize [0, -1, 300, isize::MIN]
        from_i8 i8 [0, -1, i8::MIN, i8::MAX]
        from_i16 i16 [0, -1, 200, i16::MIN]
        from_i32 i32 [0, -1, 70000, i32::MIN]
        from_i128 i128 [0, -1, 1 << 70, i128::MIN]
        from_usize usize [0, 70000, usize::MAX]
        from_u8 u8 [0, 128, u8::MAX]
        from_u16 u16 [0, 128, u16::MAX]
        from_u32 u32 [0, 65536, u32::MAX]
        from_u128 u128 [0, 1 << 70, u128::MAX]
        from_f32 f32 [0.0, -0.0, -1.5, 255.9, 1e20, f32::NAN, f32::INFINITY]
        from_f64 f64 [0.0, -0.0, 2.5, -128.5, 1e300, f64::NAN, f64::NEG_INFINITY]
    );
    for x in samples::<T>() {
        macro_rules! to {
            ($($method:ident)*) => {$(
                let what = format!("{}({:?})", stringify!($method), x);
                same(&what, Wrap(x).$method(), x.$method());
            )*};
        }
        to!(to_i64 to_u64 to_isize to_i8 to_i16 to_i32 to_i128 to_usize to_u8 to_u16 to_u32
            to_u128 to_f32 to_f64);
    }
}

#[test]
fn conversions_answer_as_the_field_type() {
    at!(conversions: f64 f32 i32 u8);
}

#[test]
fn conversions_keep_the_field_types_none() {
    assert_eq!(Wrap::<u8>::from_i64(-1), None);
    assert_eq!(Wrap::<u8>::from_u16(256), None);
    assert_eq!(Wrap::<i32>::from_f64(f64::NAN), None);
    assert_eq!(Wrap::<f32>::from_f64(1e300), None);
    assert_eq!(Wrap::<u8>::from_i64(255), Some(Wrap(255)));
    assert_eq!(Wrap(-1i32).to_u64(), None);
    assert_eq!(Wrap(300i32).to_i8(), None);
    assert_eq!(Wrap(f64::NAN).to_i32(), None);
    assert_eq!(Wrap(1e39f64).to_f32(), None);
    assert_eq!(Wrap(-1i32).to_i64(), Some(-1));
}

/// The cast from each source to `Wrap<T>` against the cast to `T`.
fn casts<T: AbaqCast + Debug>() {
    fn from<T: AbaqCast + Debug, S: ToPrimitive + Copy + Debug>(source: S) {
        let what = format!("from({:?})", source);
        same(
            &what,
            <Wrap<T> as AbaqCast>::from(source).map(|w| w.0),
            T::from(source),
        );
    }
    from::<T, _>(0u8);
    from::<T, _>(-1i8);
    from::<T, _>(300i16);
    from::<T, _>(70000i32);
    from::<T, _>(i64::MIN);
    from::<T, _>(u64::MAX);
    from::<T, _>(1u128 << 100);
    from::<T, _>(1.5f32);
    from::<T, _>(f32::NAN);
    from::<T, _>(-0.0f64);
    from::<T, _>(255.9f64);
    from::<T, _>(1e300f64);
    from::<T, _>(f64::NEG_INFINITY);
    // Sources that are themselves generic newtypes.
    from::<T, _>(Wrap(-7.5f64));
    from::<T, _>(Wrap(200u8));
}

#[test]
fn casts_answer_as_the_field_type() {
    at!(casts: f64 f32 i32 u8);
    // The item's parameter is named `T`, like the method's parameter of the
    // trait; the generated method's takes another name.
    assert_eq!(<Wrap<f64> as AbaqCast>::from(3u8), Some(Wrap(3.0)));
    assert_eq!(<Wrap<f64> as AbaqCast>::from(Wrap(-2i32)), Some(Wrap(-2.0)));
    assert_eq!(<Wrap<u8> as AbaqCast>::from(-1i32), None);
    assert_eq!(<Wrap<i32> as AbaqCast>::from(f64::NAN), None);
    assert_eq!(<Wrap<i32> as AbaqCast>::from(-7.9f64), Some(Wrap(-7)));
}

/// Parsing every text in every radix as `Wrap<T>` and as `T`: the same value,
/// wrapped, or the same error.
fn parses<T: Abaq + Debug>(texts: &[&str])
where
    T::FromStrRadixErr: Debug,
{
    for &text in texts {
        for radix in [0, 1, 2, 10, 16, 36, 37] {
            // The error is the field type's own type.
            let outer: Result<T, T::FromStrRadixErr> =
                Wrap::<T>::from_str_radix(text, radix).map(|w| w.0);
            let what = format!("from_str_radix({:?}, {})", text, radix);
            same(&what, outer, T::from_str_radix(text, radix));
        }
    }
}

#[test]
fn parsing_answers_as_the_field_type() {
    let integers = ["0", "-1", "+7", "ff", "zz", "255", "256", "-129", "", "1.5"];
    parses::<i32>(&integers);
    parses::<u8>(&integers);
    let floats = ["0", "-0", "1.1", "-ff.8", "1e3", "inf", "NaN", "", ".", "z"];
    parses::<f64>(&floats);
    parses::<f32>(&floats);

    assert_eq!(Wrap::<u8>::from_str_radix("ff", 16), Ok(Wrap(255)));
    let overflow: ParseIntError = Wrap::<u8>::from_str_radix("256", 10).unwrap_err();
    assert_eq!(overflow, "256".parse::<u8>().unwrap_err());
    let radix: ParseFloatError = Wrap::<f64>::from_str_radix("1", 40).unwrap_err();
    assert_eq!(radix.kind, FloatErrorKind::InvalidRadix);
    let empty: ParseFloatError = Wrap::<f32>::from_str_radix("", 10).unwrap_err();
    assert_eq!(empty.kind, FloatErrorKind::Empty);
}

fn signs<T: Signed + FromPrimitive + Copy + Debug>() {
    for a in samples::<T>() {
        let what = |method: &str| format!("{:?}.{}", a, method);
        same(&what("abs"), Wrap(a).abs().0, a.abs());
        same(&what("signum"), Wrap(a).signum().0, a.signum());
        same(&what("is_positive"), Wrap(a).is_positive(), a.is_positive());
        same(&what("is_negative"), Wrap(a).is_negative(), a.is_negative());
        for b in samples::<T>() {
            let what = format!("{:?}.abs_sub({:?})", a, b);
            same(&what, Wrap(a).abs_sub(&Wrap(b)).0, a.abs_sub(&b));
        }
    }
}

#[test]
fn signs_answer_as_the_field_type() {
    at!(signs: f64 f32 i32);
}

// `Unsigned` holds where the field type's does; a compile-fail case shows
// that it does not hold at a field type without it.
const _: fn() = || {
    fn unsigned<X: Unsigned>() {}
    unsigned::<Wrap<u8>>();
    unsigned::<Wrap<u64>>();
};

/// Code generic over the traits sees the derives of one item together.
#[test]
fn generic_code_sees_every_trait() {
    fn mean_length<F>(sides: &[(F, F)]) -> Option<F>
    where
        F: Float + AbaqOps + Zero + AbaqCast + Copy,
    {
        let sum = sides
            .iter()
            .fold(F::zero(), |sum, &(a, b)| sum + a.hypot(b));
        let count = F::from(sides.len())?;
        if count.is_zero() {
            None
        } else {
            Some(sum / count)
        }
    }
    let sides = [(3.0, 4.0), (6.0, -8.0)];
    let wrapped = sides.map(|(a, b)| (Wrap(a), Wrap(b)));
    assert_eq!(mean_length(&sides), Some(7.5));
    assert_eq!(mean_length(&wrapped), Some(Wrap(7.5)));
    assert_eq!(mean_length::<Wrap<f32>>(&[]), None);
}

/// A field type that names the parameter inside: the quantity of a unit is
/// of the unit's own number type. (The standard derives would bound the
/// qualified path only in the form `U::Value`, so the tests unwrap the field.)
trait Unit {
    type Value;
}

struct Kelvin;

impl Unit for Kelvin {
    type Value = f64;
}

struct Items;

impl Unit for Items {
    type Value = u8;
}

#[derive(
    abaq_derive::FromPrimitive,
    abaq_derive::ToPrimitive,
    abaq_derive::AbaqOps,
    abaq_derive::AbaqCast,
    abaq_derive::Zero,
    abaq_derive::Abaq,
)]
struct Quantity<U: Unit>(<U as Unit>::Value);

/// A const parameter beside a field type that names no parameter.
#[derive(
    Debug, PartialEq, abaq_derive::FromPrimitive, abaq_derive::AbaqOps, abaq_derive::Float,
)]
struct Digits<const N: usize>(f64);

/// Defaults: `Meters` alone is `Meters<f64>`.
#[derive(Debug, PartialEq, abaq_derive::FromPrimitive, abaq_derive::Zero)]
struct Meters<T: Copy = f64>(T)
where
    T: Debug;

#[test]
fn other_forms_of_parameters_forward_alike() {
    let kelvin = |x: f64| Quantity::<Kelvin>(x);
    let items = |n: u8| Quantity::<Items>(n);
    assert_eq!(Quantity::<Kelvin>::from_i64(-3).map(|q| q.0), Some(-3.0));
    assert!(Quantity::<Items>::from_i64(-3).is_none());
    assert_eq!(items(200).to_u8(), Some(200));
    assert_eq!((kelvin(1.5) + kelvin(2.0)).0, 3.5);
    assert_eq!((items(7) % items(4)).0, 3);
    assert!(<Quantity<Items> as AbaqCast>::from(300u16).is_none());
    assert_eq!(Quantity::<Items>::zero().0, 0);
    assert_eq!(
        Quantity::<Items>::from_str_radix("256", 10).err(),
        "256".parse::<u8>().err()
    );

    assert_eq!(Digits::<2>::from_u8(3), Some(Digits(3.0)));
    assert_eq!(Digits::<2>(1.0) / Digits(4.0), Digits::<2>(0.25));
    assert_eq!(Digits::<3>(2.0).powi(10), Digits(1024.0));

    let zero: Meters = Meters::zero();
    assert_eq!(zero, Meters(0.0));
    assert_eq!(<Meters>::from_f32(0.5), Some(Meters(0.5)));
    assert_eq!(Meters::<i8>::from_i16(200), None);
}

/// The explicit path on a generic newtype names the trait and the bound.
#[derive(
    Debug,
    PartialEq,
    abaq_derive::FromPrimitive,
    abaq_derive::AbaqCast,
    abaq_derive::Zero,
    abaq_derive::Signed,
)]
#[abaq_traits = "other"]
struct Named<T>(T);

#[test]
fn explicit_path_on_a_generic_newtype() {
    assert_eq!(
        <Named<i32> as other::FromPrimitive>::from_i64(-5),
        Some(Named(-5))
    );
    assert_eq!(<Named<u8> as other::FromPrimitive>::from_i64(-5), None);
    assert_eq!(<Named<f32> as other::AbaqCast>::from(1e300f64), None);
    assert_eq!(<Named<f64> as other::Zero>::zero(), Named(0.0));
    assert_eq!(other::Signed::abs(&Named(-2i32)), Named(2));
}

/// A parameter that the item relaxes (`T: ?Sized`, allowed for the last
/// field's type): every derive holds for a sized field type, the operators
/// too, although they take and give the newtype by value.
#[derive(
    Debug,
    PartialEq,
    abaq_derive::FromPrimitive,
    abaq_derive::ToPrimitive,
    abaq_derive::AbaqOps,
    abaq_derive::AbaqCast,
    abaq_derive::Zero,
    abaq_derive::One,
    abaq_derive::Abaq,
    abaq_derive::Float,
    abaq_derive::Signed,
    abaq_derive::Unsigned,
    abaq_derive::AbaqAssignOps,
    abaq_derive::Neg,
)]
struct Relaxed<T: ?Sized>(T);

/// The same relaxation in the where clause.
#[derive(Debug, PartialEq, abaq_derive::AbaqOps, abaq_derive::AbaqAssignOps, abaq_derive::Neg)]
struct RelaxedWhere<T>(T)
where
    T: ?Sized;

#[test]
fn relaxed_parameters_forward_at_sized_types() {
    assert_eq!(Relaxed(1.5) + Relaxed(2.0), Relaxed(3.5));
    assert_eq!(Relaxed(7) % Relaxed(4), Relaxed(3));
    assert_eq!(-Relaxed(2.5f32), Relaxed(-2.5));
    let mut x = Relaxed(10u8);
    x -= Relaxed(3);
    assert_eq!(x, Relaxed(7));
    assert_eq!(Relaxed::<i8>::from_i16(200), None);
    assert_eq!(Relaxed(2.0f64).powi(3), Relaxed(8.0));
    assert_eq!(RelaxedWhere(6) / RelaxedWhere(4), RelaxedWhere(1));
    let mut y = RelaxedWhere(1.0);
    y *= RelaxedWhere(-4.0);
    assert_eq!(-y, RelaxedWhere(4.0));
}
