//! Newtypes of every shape: one named field, and marker fields beside the
//! value (before it, after it, in a tuple or by name), plain, generic and
//! packed. Each takes every derive of a float newtype, and each derive
//! answers as the value field's type does: one table of checks, run on every
//! shape; a generic named newtype at an integer type takes the integer
//! derives (numbers.rs checks each of their methods on these shapes).
#![deny(warnings)]

use abaq_derive::{
    Abaq, AbaqAssignOps, AbaqCast, AbaqOps, BitAssignOps, BitOps, Bounded, CheckedOps, Euclid,
    Float, FloatConst, FromPrimitive, Neg, One, PrimInt, Product, SaturatingOps, Signed, Sum,
    ToPrimitive, Unsigned, WrappingOps, Zero,
};
use abaq_traits as t;
use std::fmt::Debug;
use std::marker::PhantomData;
use std::ops::{AddAssign, DivAssign, MulAssign, RemAssign, SubAssign};

/// A unit that has no trait at all: a marker of it asks nothing of it.
struct NoTraits;

/// What every derive gives, on any shape.
trait Number:
    Copy
    + t::Zero
    + t::One
    + t::Abaq
    + t::AbaqCast
    + t::Float
    + t::Signed
    + t::FromPrimitive
    + t::ToPrimitive
    + t::AbaqOps
    + AddAssign
    + SubAssign
    + MulAssign
    + DivAssign
    + RemAssign
    + std::ops::Neg<Output = Self>
    + t::Bounded
    + t::FloatConst
    + t::Euclid
    + std::iter::Sum
    + std::iter::Product
{
}
impl<N> Number for N where
    N: Copy
        + t::Zero
        + t::One
        + t::Abaq
        + t::AbaqCast
        + t::Float
        + t::Signed
        + t::FromPrimitive
        + t::ToPrimitive
        + t::AbaqOps
        + AddAssign
        + SubAssign
        + MulAssign
        + DivAssign
        + RemAssign
        + std::ops::Neg<Output = Self>
        + t::Bounded
        + t::FloatConst
        + t::Euclid
        + std::iter::Sum
        + std::iter::Product
{
}

/// Equal through `Debug` of the value, so that NaN equals NaN.
fn same(what: &str, outer: impl Debug, inner: impl Debug) {
    assert_eq!(format!("{:?}", outer), format!("{:?}", inner), "{}", what);
}

/// Every derive's methods on `N` against `f64`'s, `value` reading the field.
fn answers_as_f64<N: Number>(shape: &str, make: fn(f64) -> N, value: fn(N) -> f64) {
    let on = |what: &str| format!("{}: {}", shape, what);
    let (a, b) = (make(7.5), make(-2.0));
    same(&on("zero"), value(<N as t::Zero>::zero()), 0.0);
    assert!(<N as t::Zero>::is_zero(&make(0.0)), "{}", on("is_zero"));
    same(&on("one"), value(<N as t::One>::one()), 1.0);
    assert!(!<N as t::One>::is_one(&a), "{}", on("is_one"));
    let parsed = <N as t::Abaq>::from_str_radix("-1.8", 16).ok().map(value);
    same(&on("from_str_radix"), parsed, Some(-1.5));
    same(
        &on("AbaqCast::from"),
        <N as t::AbaqCast>::from(3u8).map(value),
        Some(3.0),
    );
    same(
        &on("from_i64"),
        <N as t::FromPrimitive>::from_i64(-4).map(value),
        Some(-4.0),
    );
    same(&on("to_i64"), t::ToPrimitive::to_i64(&a), Some(7));
    same(&on("to_u8"), t::ToPrimitive::to_u8(&b), None::<u8>);
    same(&on("abs"), value(t::Signed::abs(&b)), 2.0);
    same(&on("abs_sub"), value(t::Signed::abs_sub(&a, &b)), 9.5);
    assert!(t::Signed::is_negative(&b), "{}", on("is_negative"));
    same(&on("add"), value(a + b), 5.5);
    same(&on("sub"), value(a - b), 9.5);
    same(&on("mul"), value(a * b), -15.0);
    same(&on("div"), value(a / b), -3.75);
    same(&on("rem"), value(a % b), 1.5);
    same(&on("neg"), value(-a), -7.5);
    let mut c = a;
    c += b;
    c *= b;
    same(&on("+= and *="), value(c), -11.0);
    c -= a;
    c /= b;
    c %= make(4.0);
    same(&on("-=, /= and %="), value(c), 1.25);
    same(&on("nan"), value(<N as t::Float>::nan()), f64::NAN);
    same(&on("powi"), value(t::Float::powi(b, 3)), -8.0);
    same(&on("mul_add"), value(t::Float::mul_add(a, b, a)), -7.5);
    let (sin, cos) = t::Float::sin_cos(a);
    same(&on("sin_cos"), (value(sin), value(cos)), 7.5f64.sin_cos());
    same(
        &on("integer_decode"),
        t::Float::integer_decode(a),
        t::Float::integer_decode(7.5),
    );
    same(&on("max"), value(t::Float::max(a, b)), 7.5);
    same(
        &on("max_value"),
        value(<N as t::Bounded>::max_value()),
        f64::MAX,
    );
    same(
        &on("TAU"),
        value(<N as t::FloatConst>::TAU()),
        std::f64::consts::TAU,
    );
    same(&on("rem_euclid"), value(t::Euclid::rem_euclid(&b, &a)), 5.5);
    same(&on("sum"), value([a, b, a].into_iter().sum::<N>()), 13.0);
    same(
        &on("product"),
        value([a, b].into_iter().product::<N>()),
        -15.0,
    );
}

/// Every derive on each of the given items.
macro_rules! every_derive {
    ($($item:item)*) => {
        $(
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
                Bounded,
                FloatConst,
                Sum,
                Product,
                Euclid,
            )]
            $item
        )*
    };
}

every_derive! {
    #[derive(Clone, Copy)]
    struct Named {
        value: f64,
    }

    #[derive(Clone, Copy)]
    struct NamedMarked {
        before: PhantomData<u8>,
        value: f64,
        after: ::core::marker::PhantomData<fn() -> u8>,
    }

    struct Length<U>(f64, PhantomData<U>);

    struct Leading<U>(std::marker::PhantomData<U>, ::std::marker::PhantomData<(U, U)>, f64);

    struct GenericNamed<T, U> {
        unit: PhantomData<U>,
        value: T,
    }

    #[derive(Clone, Copy)]
    #[repr(packed)]
    struct PackedNamed {
        value: f64,
    }

    #[repr(packed)]
    struct PackedLength<U>(PhantomData<U>, f64);

    #[repr(C, packed(2))]
    struct PackedGeneric<T, U> {
        value: T,
        unit: PhantomData<U>,
    }
}

// Copies however `U` is: the standard derives would ask `U: Copy`.
macro_rules! copy_whatever_the_unit {
    ($($name:ident<$($param:ident),*>),*) => {
        $(
            impl<$($param),*> Clone for $name<$($param),*> where Self: Copy {
                fn clone(&self) -> Self {
                    *self
                }
            }
        )*
    };
}
copy_whatever_the_unit!(Length<U>, Leading<U>, PackedLength<U>);
impl<U> Copy for Length<U> {}
impl<U> Copy for Leading<U> {}
impl<U> Copy for PackedLength<U> {}
impl<T: Copy, U> Copy for GenericNamed<T, U> {}
impl<T: Copy, U> Clone for GenericNamed<T, U> {
    fn clone(&self) -> Self {
        *self
    }
}
impl<T: Copy, U> Copy for PackedGeneric<T, U> {}
impl<T: Copy, U> Clone for PackedGeneric<T, U> {
    fn clone(&self) -> Self {
        *self
    }
}

#[test]
fn every_shape_answers_as_its_value_field() {
    answers_as_f64("Named", |value| Named { value }, |n| n.value);
    answers_as_f64(
        "NamedMarked",
        |value| NamedMarked {
            before: PhantomData,
            value,
            after: PhantomData,
        },
        |n| n.value,
    );
    answers_as_f64::<Length<NoTraits>>("Length", |v| Length(v, PhantomData), |n| n.0);
    answers_as_f64::<Leading<NoTraits>>(
        "Leading",
        |v| Leading(PhantomData, PhantomData, v),
        |n| n.2,
    );
    answers_as_f64::<GenericNamed<f64, NoTraits>>(
        "GenericNamed",
        |value| GenericNamed {
            unit: PhantomData,
            value,
        },
        |n| n.value,
    );
    answers_as_f64("PackedNamed", |value| PackedNamed { value }, |n| n.value);
    answers_as_f64::<PackedLength<NoTraits>>(
        "PackedLength",
        |v| PackedLength(PhantomData, v),
        |n| n.1,
    );
    answers_as_f64::<PackedGeneric<f64, NoTraits>>(
        "PackedGeneric",
        |value| PackedGeneric {
            value,
            unit: PhantomData,
        },
        |n| n.value,
    );
}

/// A generic newtype of one named field at an integer type: the bound is on
/// the field type, and the conversions and the integer derives forward to it.
#[derive(
    Clone,
    Copy,
    PartialEq,
    Eq,
    PartialOrd,
    Ord,
    FromPrimitive,
    ToPrimitive,
    AbaqOps,
    Zero,
    One,
    Abaq,
    AbaqCast,
    AbaqAssignOps,
    Bounded,
    BitOps,
    BitAssignOps,
    CheckedOps,
    SaturatingOps,
    WrappingOps,
    PrimInt,
)]
struct Count<T> {
    count: T,
}

#[test]
fn generic_named_field_at_an_integer_type() {
    let c = <Count<u8> as t::FromPrimitive>::from_i64(200).unwrap();
    same("from_i64", c.count, 200u8);
    same(
        "out of range",
        <Count<u8> as t::FromPrimitive>::from_i64(256).map(|c| c.count),
        None::<u8>,
    );
    same("to_i8", t::ToPrimitive::to_i8(&c), None::<i8>);
    let mut d = c - Count { count: 50 };
    d += <Count<u8> as t::One>::one();
    same("sub and +=", d.count, 151u8);
    assert!(t::Zero::is_zero(&<Count<i32> as t::Zero>::zero()));
    let (m, one) = (Count { count: 0x81u8 }, Count { count: 1u8 });
    same(
        "checked_add",
        t::CheckedAdd::checked_add(&m, &m).map(|c| c.count),
        None::<u8>,
    );
    same(
        "saturating_add",
        t::SaturatingAdd::saturating_add(&m, &m).count,
        u8::MAX,
    );
    same(
        "wrapping_sub",
        t::WrappingSub::wrapping_sub(&one, &m).count,
        0x80u8,
    );
    same("not and shl", (!(m << 1u32)).count, !0x02u8);
    let mut bits = m;
    bits &= one;
    bits >>= 1usize;
    same("&= and >>=", bits.count, 0u8);
    same("rotate_left", t::PrimInt::rotate_left(m, 1).count, 0x03u8);
    same("count_ones", t::PrimInt::count_ones(m), 2u32);
    same(
        "max_value",
        <Count<u8> as t::Bounded>::max_value().count,
        u8::MAX,
    );
}
