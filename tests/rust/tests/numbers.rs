//! The numeric derives against their field types: every method of each,
//! on plain, generic and packed newtypes, of one field, of one named field
//! and with markers beside the value, answers as the field type does.
//! Each row of a table is a method, the newtype's answer (read back to the
//! field type) beside the field type's, compared through `Debug` so that a
//! NaN equals a NaN and `-0.0` differs from `0.0`.
#![deny(warnings)]

use abaq_derive::{
    Abaq, AbaqAssignOps, AbaqCast, AbaqOps, BitAssignOps, BitOps, Bounded, CheckedOps, Euclid,
    Float, FloatConst, FromPrimitive, Neg, One, PrimInt, Product, SaturatingOps, Signed, Sum,
    ToPrimitive, Unsigned, WrappingOps, Zero,
};
use abaq_traits as t;
use std::fmt::Debug;
use std::marker::PhantomData;

/// A newtype's field, read by value (a packed one's too).
trait Field: Copy {
    type F: Copy + Debug;
    fn get(self) -> Self::F;
}

macro_rules! field {
    ($($name:ident $(<$p:ident>)? => $f:ty;)*) => {$(
        impl$(<$p: Copy + Debug>)? Field for $name$(<$p>)? {
            type F = $f;
            fn get(self) -> $f {
                self.0
            }
        }
    )*};
}

/// The integer derives, and the standard ones that `PrimInt` asks for, on
/// each item.
macro_rules! integer_newtype {
    ($($item:item)*) => {$(
        #[derive(
            Debug, Clone, Copy, PartialEq, Eq, PartialOrd, Ord, Zero, One, Abaq, AbaqOps,
            AbaqCast, ToPrimitive, Bounded, BitOps, BitAssignOps, CheckedOps, SaturatingOps,
            WrappingOps, Euclid, Sum, Product, PrimInt,
        )]
        $item
    )*};
}

integer_newtype! {
    #[derive(FromPrimitive, Unsigned)]
    struct Id(u32);
}

integer_newtype! {
    struct Wrap<T>(T);
}

integer_newtype! {
    #[repr(packed)]
    struct Packed(i64);
}

/// A generic packed newtype: the derives that borrow the field read a copy.
#[derive(
    AbaqOps,
    Bounded,
    BitOps,
    BitAssignOps,
    CheckedOps,
    SaturatingOps,
    WrappingOps,
    Euclid,
    Sum,
    Product,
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

#[derive(
    Debug,
    Clone,
    Copy,
    PartialEq,
    AbaqOps,
    Float,
    FloatConst,
    Bounded,
    Euclid,
    Sum,
    Product,
    Signed,
    Neg,
    AbaqAssignOps,
)]
struct Meters(f64);

#[derive(
    Debug, Clone, Copy, PartialEq, AbaqOps, Float, FloatConst, Bounded, Euclid, Sum, Product,
)]
struct Length<T>(T);

#[derive(
    Debug, Clone, Copy, PartialEq, AbaqOps, Float, FloatConst, Bounded, Euclid, Sum, Product,
)]
#[repr(packed(2))]
struct Unaligned(f32);

// The same derives on the other newtype shapes: one named field, and a
// marker beside the value (before it, after it, by name), plain, generic and
// packed. A marker asks nothing of its type (the standard derives would ask
// a type parameter of it for `Ord`, which `PrimInt` needs: the markers of
// those are of a type without traits).
struct NoTraits;

integer_newtype! {
    struct IdNamed {
        value: u32,
    }
}

integer_newtype! {
    struct WrapMarked<T>(PhantomData<NoTraits>, T);
}

integer_newtype! {
    #[repr(packed)]
    struct PackedNamed {
        value: i64,
        unit: PhantomData<NoTraits>,
    }
}

#[derive(
    Debug, Clone, Copy, PartialEq, AbaqOps, Float, FloatConst, Bounded, Euclid, Sum, Product,
)]
struct LengthMarked<T, U>(T, PhantomData<U>);

impl Field for IdNamed {
    type F = u32;
    fn get(self) -> u32 {
        self.value
    }
}

impl<T: Copy + Debug> Field for WrapMarked<T> {
    type F = T;
    fn get(self) -> T {
        self.1
    }
}

impl Field for PackedNamed {
    type F = i64;
    fn get(self) -> i64 {
        self.value
    }
}

impl<T: Copy + Debug, U: Copy> Field for LengthMarked<T, U> {
    type F = T;
    fn get(self) -> T {
        self.0
    }
}

field! {
    Id => u32;
    Wrap<T> => T;
    Packed => i64;
    Unalign<T> => T;
    Meters => f64;
    Length<T> => T;
    Unaligned => f32;
}

/// The sums and products of `xs`, over values and over references.
fn totals<T>(xs: &[T]) -> [T; 4]
where
    T: Copy + std::iter::Sum + std::iter::Product,
    T: for<'a> std::iter::Sum<&'a T> + for<'a> std::iter::Product<&'a T>,
{
    [
        xs.iter().copied().sum(),
        xs.iter().sum(),
        xs.iter().copied().product(),
        xs.iter().product(),
    ]
}

/// `Bounded` of the newtype that `_` makes, as its fields.
fn bounds<N: t::Bounded + Field>(_: impl Fn(N::F) -> N) -> String {
    format!("{:?}", (N::min_value().get(), N::max_value().get()))
}

/// Rows `(method, the newtype's answer, the field type's)`, each answer as
/// `Debug` shows it, checked one by one.
fn check(what: &str, rows: &[(&str, String, String)]) {
    for (method, outer, inner) in rows {
        assert_eq!(outer, inner, "{} {}", what, method);
    }
}

// The integer derives' methods, for the newtype `$n` over `$t` at each pair
// of `$values`, each against the field type's own.
macro_rules! integer_rows {
    ($n:expr, $t:ty, $values:expr) => {{
        use t::{
            CheckedAdd, CheckedDiv, CheckedMul, CheckedNeg, CheckedRem, CheckedSub, Euclid,
            Saturating, SaturatingAdd, SaturatingMul, SaturatingSub, WrappingAdd, WrappingMul,
            WrappingNeg, WrappingSub,
        };
        let n = $n;
        let values: &[$t] = $values;
        let d = |x: &dyn Debug| format!("{:?}", x);
        for &a in values {
            for &b in values {
                let (x, y) = (n(a), n(b));
                let what = format!("{:?} {:?} {:?}", stringify!($n), a, b);
                let shift = (b as u32) % <$t>::BITS;
                let mut rows = vec![
                    (
                        "min_value, max_value",
                        bounds(n),
                        d(&(<$t>::MIN, <$t>::MAX)),
                    ),
                    (
                        "checked_add",
                        d(&x.checked_add(&y).map(Field::get)),
                        d(&a.checked_add(b)),
                    ),
                    (
                        "checked_sub",
                        d(&x.checked_sub(&y).map(Field::get)),
                        d(&a.checked_sub(b)),
                    ),
                    (
                        "checked_mul",
                        d(&x.checked_mul(&y).map(Field::get)),
                        d(&a.checked_mul(b)),
                    ),
                    (
                        "checked_div",
                        d(&x.checked_div(&y).map(Field::get)),
                        d(&a.checked_div(b)),
                    ),
                    (
                        "checked_rem",
                        d(&x.checked_rem(&y).map(Field::get)),
                        d(&a.checked_rem(b)),
                    ),
                    (
                        "checked_neg",
                        d(&x.checked_neg().map(Field::get)),
                        d(&a.checked_neg()),
                    ),
                    (
                        "saturating_add",
                        d(&Saturating::saturating_add(x, y).get()),
                        d(&a.saturating_add(b)),
                    ),
                    (
                        "saturating_sub",
                        d(&Saturating::saturating_sub(x, y).get()),
                        d(&a.saturating_sub(b)),
                    ),
                    (
                        "SaturatingAdd",
                        d(&SaturatingAdd::saturating_add(&x, &y).get()),
                        d(&a.saturating_add(b)),
                    ),
                    (
                        "SaturatingSub",
                        d(&SaturatingSub::saturating_sub(&x, &y).get()),
                        d(&a.saturating_sub(b)),
                    ),
                    (
                        "saturating_mul",
                        d(&x.saturating_mul(&y).get()),
                        d(&a.saturating_mul(b)),
                    ),
                    (
                        "wrapping_add",
                        d(&x.wrapping_add(&y).get()),
                        d(&a.wrapping_add(b)),
                    ),
                    (
                        "wrapping_sub",
                        d(&x.wrapping_sub(&y).get()),
                        d(&a.wrapping_sub(b)),
                    ),
                    (
                        "wrapping_mul",
                        d(&x.wrapping_mul(&y).get()),
                        d(&a.wrapping_mul(b)),
                    ),
                    (
                        "wrapping_neg",
                        d(&x.wrapping_neg().get()),
                        d(&a.wrapping_neg()),
                    ),
                    ("not", d(&(!x).get()), d(&!a)),
                    ("bitand", d(&(x & y).get()), d(&(a & b))),
                    ("bitor", d(&(x | y).get()), d(&(a | b))),
                    ("bitxor", d(&(x ^ y).get()), d(&(a ^ b))),
                    ("shl u32", d(&(x << shift).get()), d(&(a << shift))),
                    (
                        "shl usize",
                        d(&(x << shift as usize).get()),
                        d(&(a << shift as usize)),
                    ),
                    ("shr u32", d(&(x >> shift).get()), d(&(a >> shift))),
                    (
                        "shr usize",
                        d(&(x >> shift as usize).get()),
                        d(&(a >> shift as usize)),
                    ),
                ];
                let mut assigned = [x; 7];
                let mut expected = [a; 7];
                assigned[0] &= y;
                expected[0] &= b;
                assigned[1] |= y;
                expected[1] |= b;
                assigned[2] ^= y;
                expected[2] ^= b;
                assigned[3] <<= shift;
                expected[3] <<= shift;
                assigned[4] <<= shift as usize;
                expected[4] <<= shift as usize;
                assigned[5] >>= shift;
                expected[5] >>= shift;
                assigned[6] >>= shift as usize;
                expected[6] >>= shift as usize;
                rows.push((
                    "the assigning bit operators",
                    d(&assigned.map(Field::get)),
                    d(&expected),
                ));
                if a.checked_div(b).is_some() {
                    rows.push((
                        "div_euclid",
                        d(&x.div_euclid(&y).get()),
                        d(&a.div_euclid(b)),
                    ));
                    rows.push((
                        "rem_euclid",
                        d(&x.rem_euclid(&y).get()),
                        d(&a.rem_euclid(b)),
                    ));
                }
                check(&what, &rows);
            }
        }
        // Sums and products of values that do not overflow, over values and
        // over references, empty ones too.
        let small: [$t; 4] = [3 as $t, 1 as $t, 0 as $t, 2 as $t];
        let newtypes = small.map(n);
        check(
            stringify!($n),
            &[
                (
                    "sums and products",
                    d(&totals(&newtypes).map(Field::get)),
                    d(&totals(&small)),
                ),
                (
                    "empty sums and products",
                    d(&totals(&newtypes[..0]).map(Field::get)),
                    d(&totals(&small[..0])),
                ),
            ],
        );
    }};
}

// `PrimInt`'s methods, for the newtype `$n` over `$t` at each of `$values`.
macro_rules! prim_int_rows {
    ($n:expr, $t:ty, $values:expr) => {{
        use t::PrimInt;
        let n = $n;
        let d = |x: &dyn Debug| format!("{:?}", x);
        for &a in $values {
            let x = n(a);
            let a: $t = a;
            let what = format!("{} {:?}", stringify!($n), a);
            let mut rows = vec![
                ("count_ones", d(&x.count_ones()), d(&a.count_ones())),
                ("count_zeros", d(&x.count_zeros()), d(&a.count_zeros())),
                ("leading_ones", d(&x.leading_ones()), d(&a.leading_ones())),
                (
                    "leading_zeros",
                    d(&x.leading_zeros()),
                    d(&a.leading_zeros()),
                ),
                (
                    "trailing_ones",
                    d(&x.trailing_ones()),
                    d(&a.trailing_ones()),
                ),
                (
                    "trailing_zeros",
                    d(&x.trailing_zeros()),
                    d(&a.trailing_zeros()),
                ),
                ("swap_bytes", d(&x.swap_bytes().get()), d(&a.swap_bytes())),
                (
                    "reverse_bits",
                    d(&x.reverse_bits().get()),
                    d(&a.reverse_bits()),
                ),
                (
                    "from_be",
                    d(&PrimInt::from_be(x).get()),
                    d(&<$t>::from_be(a)),
                ),
                (
                    "from_le",
                    d(&PrimInt::from_le(x).get()),
                    d(&<$t>::from_le(a)),
                ),
                ("to_be", d(&x.to_be().get()), d(&a.to_be())),
                ("to_le", d(&x.to_le().get()), d(&a.to_le())),
            ];
            for k in [0u32, 1, 5, <$t>::BITS - 1] {
                rows.extend([
                    (
                        "rotate_left",
                        d(&x.rotate_left(k).get()),
                        d(&a.rotate_left(k)),
                    ),
                    (
                        "rotate_right",
                        d(&x.rotate_right(k).get()),
                        d(&a.rotate_right(k)),
                    ),
                    ("signed_shl", d(&x.signed_shl(k).get()), d(&a.signed_shl(k))),
                    ("signed_shr", d(&x.signed_shr(k).get()), d(&a.signed_shr(k))),
                    (
                        "unsigned_shl",
                        d(&x.unsigned_shl(k).get()),
                        d(&a.unsigned_shl(k)),
                    ),
                    (
                        "unsigned_shr",
                        d(&x.unsigned_shr(k).get()),
                        d(&a.unsigned_shr(k)),
                    ),
                    ("pow", d(&x.pow(k % 2).get()), d(&a.pow(k % 2))),
                ]);
            }
            check(&what, &rows);
        }
    }};
}

#[test]
fn integer_derives_answer_as_the_field_type() {
    integer_rows!(
        Id,
        u32,
        &[0, 1, 7, 31, 32, 0x8000_0000, u32::MAX - 1, u32::MAX]
    );
    integer_rows!(Wrap, i8, &[i8::MIN, -7, -1, 0, 1, 3, 100, i8::MAX]);
    integer_rows!(Wrap, u128, &[0, 2, u128::MAX]);
    integer_rows!(Packed, i64, &[i64::MIN, -2, 0, 5, 63, i64::MAX]);
    integer_rows!(Unalign, u16, &[0, 1, 15, 0xff00, u16::MAX]);
    integer_rows!(Unalign, isize, &[isize::MIN, -1, 0, 9]);
    integer_rows!(|value| IdNamed { value }, u32, &[0, 1, 31, u32::MAX]);
    integer_rows!(
        |v| WrapMarked(PhantomData, v),
        i8,
        &[i8::MIN, -1, 0, 3, i8::MAX]
    );
    integer_rows!(
        |value| PackedNamed {
            value,
            unit: PhantomData
        },
        i64,
        &[i64::MIN, -2, 0, 63, i64::MAX]
    );
}

#[test]
fn prim_int_answers_as_the_field_type() {
    prim_int_rows!(Id, u32, &[0, 1, 0b1011_0000, 0x8000_0001, u32::MAX]);
    prim_int_rows!(Wrap, i16, &[i16::MIN, -1, 0, 0x0f0, i16::MAX]);
    prim_int_rows!(Wrap, u8, &[0, 1, 0x80, u8::MAX]);
    prim_int_rows!(Packed, i64, &[i64::MIN, -3, 0, 1 << 40, i64::MAX]);
    prim_int_rows!(|value| IdNamed { value }, u32, &[0, 0x8000_0001, u32::MAX]);
    prim_int_rows!(|v| WrapMarked(PhantomData, v), u8, &[0, 1, 0x80, u8::MAX]);
    prim_int_rows!(
        |value| PackedNamed {
            value,
            unit: PhantomData
        },
        i64,
        &[i64::MIN, 0, 1 << 40, i64::MAX]
    );
}

/// A field type whose constants all differ from what the trait's defaults
/// would compute from the others, and whose sums and products say which of
/// its impls made them: a newtype that computed `TAU` from `PI`, or summed
/// references through the impl over values, answers otherwise.
#[derive(Debug, Clone, Copy, PartialEq)]
struct Probe(i64);

impl std::ops::Add for Probe {
    type Output = Probe;
    fn add(self, other: Probe) -> Probe {
        Probe(self.0 + other.0)
    }
}

impl std::ops::Div for Probe {
    type Output = Probe;
    fn div(self, other: Probe) -> Probe {
        Probe(self.0 * 100 + other.0)
    }
}

macro_rules! probe_constants {
    ($($name:ident $value:expr),*) => {
        #[allow(non_snake_case)]
        impl t::FloatConst for Probe {
            $(fn $name() -> Probe { Probe($value) })*
        }
    };
}

probe_constants!(E 1, FRAC_1_PI 2, FRAC_1_SQRT_2 3, FRAC_2_PI 4, FRAC_2_SQRT_PI 5, FRAC_PI_2 6,
    FRAC_PI_3 7, FRAC_PI_4 8, FRAC_PI_6 9, FRAC_PI_8 10, LN_10 11, LN_2 12, LOG10_E 13,
    LOG2_E 14, PI 15, SQRT_2 16, TAU 17, LOG10_2 18, LOG2_10 19);

impl std::iter::Sum for Probe {
    fn sum<I: Iterator<Item = Probe>>(iter: I) -> Probe {
        Probe(iter.map(|p| p.0).sum::<i64>() + 1000)
    }
}

impl<'a> std::iter::Sum<&'a Probe> for Probe {
    fn sum<I: Iterator<Item = &'a Probe>>(iter: I) -> Probe {
        Probe(iter.map(|p| p.0).sum::<i64>() + 2000)
    }
}

impl std::iter::Product for Probe {
    fn product<I: Iterator<Item = Probe>>(iter: I) -> Probe {
        Probe(iter.map(|p| p.0).product::<i64>() + 3000)
    }
}

impl<'a> std::iter::Product<&'a Probe> for Probe {
    fn product<I: Iterator<Item = &'a Probe>>(iter: I) -> Probe {
        Probe(iter.map(|p| p.0).product::<i64>() + 4000)
    }
}

#[derive(Debug, Clone, Copy, Sum, Product)]
#[repr(packed)]
struct PackedProbe(Probe);

// Every constant of `FloatConst`, for the newtype `$n` over `$t`.
macro_rules! constant_rows {
    ($n:ty, $t:ty) => {{
        use t::FloatConst as C;
        let d = |x: &dyn Debug| format!("{:?}", x);
        check(
            stringify!($n),
            &[
                ("E", d(&<$n as C>::E().get()), d(&<$t as C>::E())),
                (
                    "FRAC_1_PI",
                    d(&<$n as C>::FRAC_1_PI().get()),
                    d(&<$t as C>::FRAC_1_PI()),
                ),
                (
                    "FRAC_1_SQRT_2",
                    d(&<$n as C>::FRAC_1_SQRT_2().get()),
                    d(&<$t as C>::FRAC_1_SQRT_2()),
                ),
                (
                    "FRAC_2_PI",
                    d(&<$n as C>::FRAC_2_PI().get()),
                    d(&<$t as C>::FRAC_2_PI()),
                ),
                (
                    "FRAC_2_SQRT_PI",
                    d(&<$n as C>::FRAC_2_SQRT_PI().get()),
                    d(&<$t as C>::FRAC_2_SQRT_PI()),
                ),
                (
                    "FRAC_PI_2",
                    d(&<$n as C>::FRAC_PI_2().get()),
                    d(&<$t as C>::FRAC_PI_2()),
                ),
                (
                    "FRAC_PI_3",
                    d(&<$n as C>::FRAC_PI_3().get()),
                    d(&<$t as C>::FRAC_PI_3()),
                ),
                (
                    "FRAC_PI_4",
                    d(&<$n as C>::FRAC_PI_4().get()),
                    d(&<$t as C>::FRAC_PI_4()),
                ),
                (
                    "FRAC_PI_6",
                    d(&<$n as C>::FRAC_PI_6().get()),
                    d(&<$t as C>::FRAC_PI_6()),
                ),
                (
                    "FRAC_PI_8",
                    d(&<$n as C>::FRAC_PI_8().get()),
                    d(&<$t as C>::FRAC_PI_8()),
                ),
                (
                    "LN_10",
                    d(&<$n as C>::LN_10().get()),
                    d(&<$t as C>::LN_10()),
                ),
                ("LN_2", d(&<$n as C>::LN_2().get()), d(&<$t as C>::LN_2())),
                (
                    "LOG10_E",
                    d(&<$n as C>::LOG10_E().get()),
                    d(&<$t as C>::LOG10_E()),
                ),
                (
                    "LOG2_E",
                    d(&<$n as C>::LOG2_E().get()),
                    d(&<$t as C>::LOG2_E()),
                ),
                ("PI", d(&<$n as C>::PI().get()), d(&<$t as C>::PI())),
                (
                    "SQRT_2",
                    d(&<$n as C>::SQRT_2().get()),
                    d(&<$t as C>::SQRT_2()),
                ),
                ("TAU", d(&<$n as C>::TAU().get()), d(&<$t as C>::TAU())),
                (
                    "LOG10_2",
                    d(&<$n as C>::LOG10_2().get()),
                    d(&<$t as C>::LOG10_2()),
                ),
                (
                    "LOG2_10",
                    d(&<$n as C>::LOG2_10().get()),
                    d(&<$t as C>::LOG2_10()),
                ),
            ],
        );
    }};
}

// The float newtypes' `Bounded`, `Euclid`, sums and products.
macro_rules! float_rows {
    ($n:expr, $t:ty) => {{
        use t::Euclid;
        let n = $n;
        let d = |x: &dyn Debug| format!("{:?}", x);
        let values: [$t; 7] = [-7.5, -0.0, 0.0, 0.1, 2.0, <$t>::INFINITY, <$t>::NAN];
        for &a in &values {
            for &b in &values {
                let (x, y) = (n(a), n(b));
                check(
                    &format!("{} {:?} {:?}", stringify!($n), a, b),
                    &[
                        (
                            "div_euclid",
                            d(&x.div_euclid(&y).get()),
                            d(&a.div_euclid(b)),
                        ),
                        (
                            "rem_euclid",
                            d(&x.rem_euclid(&y).get()),
                            d(&a.rem_euclid(b)),
                        ),
                    ],
                );
            }
        }
        let newtypes: Vec<_> = values[..5].iter().copied().map(n).collect();
        check(
            stringify!($n),
            &[
                (
                    "min_value, max_value",
                    bounds(n),
                    d(&(<$t>::MIN, <$t>::MAX)),
                ),
                (
                    "sums and products",
                    d(&totals(&newtypes).map(Field::get)),
                    d(&totals(&values[..5])),
                ),
                (
                    "empty sums and products",
                    d(&totals(&newtypes[..0]).map(Field::get)),
                    d(&totals(&values[..0])),
                ),
            ],
        );
    }};
}

#[test]
fn float_derives_answer_as_the_field_type() {
    constant_rows!(Meters, f64);
    constant_rows!(Length<f32>, f32);
    constant_rows!(Unaligned, f32);
    constant_rows!(Length<Probe>, Probe);
    float_rows!(Meters, f64);
    float_rows!(Length, f32);
    float_rows!(Unaligned, f32);
    constant_rows!(LengthMarked<f64, ()>, f64);
    float_rows!(|v| LengthMarked(v, PhantomData::<()>), f64);
}

impl Field for PackedProbe {
    type F = Probe;
    fn get(self) -> Probe {
        self.0
    }
}

#[test]
fn sums_and_products_forward_to_the_impl_of_their_kind() {
    let probes = [Probe(2), Probe(5)];
    let plain = probes.map(Length);
    let packed = probes.map(PackedProbe);
    let d = |x: &dyn Debug| format!("{:?}", x);
    check(
        "Probe",
        &[
            (
                "sum",
                d(&plain.iter().copied().sum::<Length<Probe>>().get()),
                d(&Probe(1007)),
            ),
            (
                "sum of references",
                d(&plain.iter().sum::<Length<Probe>>().get()),
                d(&Probe(2007)),
            ),
            (
                "product",
                d(&plain.iter().copied().product::<Length<Probe>>().get()),
                d(&Probe(3010)),
            ),
            (
                "product of references",
                d(&plain.iter().product::<Length<Probe>>().get()),
                d(&Probe(4010)),
            ),
            // A packed field takes no reference: the references' sum is the
            // field type's over copies.
            (
                "packed sum",
                d(&packed.iter().copied().sum::<PackedProbe>().get()),
                d(&Probe(1007)),
            ),
            (
                "packed sum of references",
                d(&packed.iter().sum::<PackedProbe>().get()),
                d(&Probe(1007)),
            ),
            (
                "packed product of references",
                d(&packed.iter().product::<PackedProbe>().get()),
                d(&Probe(3010)),
            ),
        ],
    );
}

mod examples {
    use abaq_derive::{
        Abaq, AbaqCast, AbaqOps, BitOps, Bounded, CheckedOps, Float, FloatConst, One, PrimInt,
        Product, SaturatingOps, Sum, ToPrimitive, Zero,
    };
    use abaq_traits::{Float, FloatConst, PrimInt};

    /// An integer newtype with the derives that generic integer code needs,
    /// and nothing more.
    #[derive(
        Clone,
        Copy,
        PartialEq,
        Eq,
        PartialOrd,
        Ord,
        Zero,
        One,
        Abaq,
        AbaqOps,
        AbaqCast,
        ToPrimitive,
        Bounded,
        BitOps,
        CheckedOps,
        SaturatingOps,
        PrimInt,
    )]
    struct Id(u32);

    fn f<T: PrimInt>(x: T) -> (u32, T, Option<T>) {
        (x.count_ones(), x.rotate_left(8) | x, x.checked_mul(&x))
    }

    /// A float newtype with the derives that generic float code needs.
    #[derive(Clone, Copy, Float, FloatConst, Sum, Product)]
    struct Meters(f64);

    /// The length of the arcs of `angles` (in turns) on a circle of radius
    /// `r`, and the product of the radii.
    fn arcs<T: Float + FloatConst + std::iter::Sum + std::iter::Product + Copy>(
        angles: &[T],
        r: T,
    ) -> (T, T) {
        let turns: T = angles.iter().copied().sum();
        let half = turns.mul_add(T::PI(), T::neg_zero());
        let product = [r, r].iter().copied().product();
        (half.mul_add(r, half.mul_add(r, T::neg_zero())), product)
    }

    #[test]
    fn generic_code_takes_the_newtypes() {
        let (ones, spread, square) = f(Id(0x0101));
        assert_eq!(ones, 2);
        assert!(spread == Id(0x010101) && square == Some(Id(0x010201)));
        assert!(f(Id(1 << 20)).2.is_none());
        let (arc, product) = arcs(&[Meters(0.25), Meters(0.25)], Meters(2.0));
        assert_eq!(arc.0, std::f64::consts::PI * 2.0);
        assert_eq!(product.0, 4.0);
    }
}
