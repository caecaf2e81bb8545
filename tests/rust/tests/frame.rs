//! What every derive shares: the newtype's field written in its many forms,
//! several derives on one item, and the helper attribute's string forms.

extern crate abaq_traits as other;

use abaq_derive::{
    Abaq, AbaqAssignOps, AbaqCast, AbaqOps, Float, FromPrimitive, Neg, One, Signed, ToPrimitive,
    Zero,
};
use abaq_traits::{FromPrimitive as _, One as _, ToPrimitive as _, Zero as _};

/// Visibility and attributes on the item and on the field; only the field's
/// type reaches the generated code.
/// Several lines of documentation, too.
#[derive(Debug, Clone, Copy, PartialEq, Zero, One, ToPrimitive)]
#[repr(transparent)]
#[cfg_attr(all(), derive(Default))]
pub struct Public(
    /// The value.
    #[allow(unused)]
    pub f64,
);

#[derive(Debug, PartialEq, Zero, FromPrimitive)]
pub(crate) struct Restricted(pub(crate) i16);

#[derive(Debug, PartialEq, Zero, FromPrimitive)]
struct Trailing(u8);

trait Widen {
    type Wider;
}

impl Widen for u8 {
    type Wider = u16;
}

/// A qualified path, and paths that start at a crate.
#[derive(Debug, PartialEq, Zero, FromPrimitive, ToPrimitive)]
struct Qualified(<u8 as Widen>::Wider);

#[derive(Debug, PartialEq, One, FromPrimitive)]
struct Absolute(::core::primitive::i32);

#[derive(Debug, PartialEq, One, FromPrimitive)]
struct Relative(std::primitive::u64);

/// A type with generic arguments, nested so that it ends in `>>`.
type Id<T> = T;

#[derive(Debug, Clone, Copy, PartialEq, Zero, One, AbaqOps, Float, Signed)]
struct Generic(Id<f64>);

#[derive(Debug, PartialEq, Zero, FromPrimitive, ToPrimitive, AbaqCast)]
struct Nested(Id<Id<i32>>);

/// A reference with a lifetime: the traits are implemented for references to
/// a local type.
#[derive(Debug, PartialEq)]
struct Level(u8);

static LEVELS: [Level; 3] = [Level(0), Level(1), Level(2)];

impl abaq_traits::FromPrimitive for &'static Level {
    fn from_i64(n: i64) -> Option<Self> {
        usize::try_from(n).ok().and_then(|i| LEVELS.get(i))
    }
    fn from_u64(n: u64) -> Option<Self> {
        usize::try_from(n).ok().and_then(|i| LEVELS.get(i))
    }
}

impl abaq_traits::ToPrimitive for &'static Level {
    fn to_i64(&self) -> Option<i64> {
        Some(i64::from(self.0))
    }
    fn to_u64(&self) -> Option<u64> {
        Some(u64::from(self.0))
    }
}

#[derive(Debug, PartialEq, FromPrimitive, ToPrimitive)]
struct Borrowed(&'static Level);

#[test]
fn field_forms_reach_the_inner_type() {
    assert_eq!(Public::one(), Public(1.0));
    assert!(Public(0.0).is_zero());
    assert_eq!(Public(2.5).to_i64(), Some(2));
    assert_eq!(Public::default(), Public(0.0));
    assert_eq!(Restricted::from_i64(-300), Some(Restricted(-300)));
    assert_eq!(Restricted::from_u64(1 << 15), None);
    assert_eq!(Trailing::from_i64(256), None);
    assert!(Trailing(0).is_zero());
    // u16, not u8: the associated type is what the path names.
    assert_eq!(Qualified::from_u64(256), Some(Qualified(256)));
    assert_eq!(Qualified(65535).to_i8(), None);
    assert_eq!(Absolute::from_i64(-1), Some(Absolute(-1)));
    assert!(Relative(1).is_one());
    assert_eq!(Relative::from_i8(-1), None);
    assert_eq!(Nested::from_i64(1 << 31), None);
    assert_eq!(Nested(-4).to_i64(), Some(-4));
    assert_eq!(
        <Nested as abaq_traits::AbaqCast>::from(7.5),
        Some(Nested(7))
    );
    assert_eq!(Borrowed::from_i64(2), Some(Borrowed(&LEVELS[2])));
    assert_eq!(Borrowed::from_u64(3), None);
    assert_eq!(Borrowed(&LEVELS[1]).to_u64(), Some(1));
    // Defaults of the trait, through the reference's impl.
    assert_eq!(Borrowed(&LEVELS[1]).to_u8(), Some(1));
}

#[test]
fn generic_argument_field() {
    assert_eq!(Generic(3.0) * Generic(2.0) - Generic::one(), Generic(5.0));
    assert_eq!(abaq_traits::Signed::abs(&Generic(-2.0)), Generic(2.0));
    assert_eq!(abaq_traits::Float::sqrt(Generic(9.0)), Generic(3.0));
    assert!(Generic::zero().is_zero());
}

/// Every derive that the field types allow, with the default path; each one's
/// output stands beside the others.
#[derive(
    Debug,
    Clone,
    Copy,
    PartialEq,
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
)]
struct Real(f64);

#[derive(
    Debug,
    Clone,
    Copy,
    PartialEq,
    FromPrimitive,
    ToPrimitive,
    AbaqOps,
    AbaqCast,
    Zero,
    One,
    Abaq,
    Signed,
    AbaqAssignOps,
    Neg,
)]
struct Int(i32);

#[derive(
    Debug,
    Clone,
    Copy,
    PartialEq,
    FromPrimitive,
    ToPrimitive,
    AbaqOps,
    AbaqCast,
    Zero,
    One,
    Abaq,
    abaq_derive::Unsigned,
    AbaqAssignOps,
)]
struct Natural(u32);

/// Uses every trait that the derives implement on the integer newtypes.
fn integer_traits<T>(text: &str) -> Option<T>
where
    T: abaq_traits::FromPrimitive
        + abaq_traits::ToPrimitive
        + abaq_traits::AbaqOps
        + abaq_traits::AbaqCast
        + abaq_traits::Zero
        + abaq_traits::One
        + abaq_traits::Abaq
        + abaq_traits::AbaqAssignOps
        + Copy,
{
    let parsed = T::from_str_radix(text, 10).ok()?;
    let two = T::one() + T::one();
    let mut sum = parsed * two + T::from_u8(1)? - T::zero() / two % two;
    sum += T::one();
    sum -= T::one();
    <T as abaq_traits::AbaqCast>::from(sum.to_i64()? + 1)
}

#[test]
fn derives_side_by_side() {
    assert_eq!(integer_traits::<Int>("20"), Some(Int(42)));
    assert_eq!(integer_traits::<Natural>("20"), Some(Natural(42)));
    assert_eq!(integer_traits::<Natural>("-20"), None);

    use abaq_traits::{Float as _, Signed as _};
    let x = <Real as abaq_traits::Abaq>::from_str_radix("0.8", 16).unwrap();
    assert_eq!(x, Real(0.5));
    assert_eq!((x + Real::one()).powi(2), Real(2.25));
    assert_eq!(
        abaq_traits::Signed::abs_sub(&Real(-3.0), &Real(-5.0)),
        Real(2.0)
    );
    assert_eq!(
        <Real as abaq_traits::AbaqCast>::from(Int(3).to_i64().unwrap()),
        Some(Real(3.0))
    );
    assert!(Int(-3).is_negative() && Int(-3).signum() == Int(-1));
    assert_eq!(-Int(-3), Int(3));
    assert_eq!(-(x * Real(2.0)), Real(-1.0));
}

/// The helper attribute's value is a string literal in any of its forms.
#[derive(Debug, PartialEq, Zero, FromPrimitive)]
#[abaq_traits = r"other"]
struct Raw(i8);

#[derive(Debug, PartialEq, Zero, FromPrimitive)]
#[abaq_traits = r#"other"#]
struct RawHashes(i8);

#[derive(Debug, PartialEq, Zero, FromPrimitive)]
#[abaq_traits = "\x6f\u{74}her"]
struct Escaped(i8);

#[derive(Debug, PartialEq, Zero, FromPrimitive)]
#[abaq_traits = "other"]
#[abaq_traits = "no_such_path"]
struct FirstWins(i8);

#[test]
fn helper_attribute_string_forms() {
    assert_eq!(<Raw as other::Zero>::zero(), Raw(0));
    assert_eq!(<Raw as other::FromPrimitive>::from_i64(-1), Some(Raw(-1)));
    assert_eq!(<RawHashes as other::Zero>::zero(), RawHashes(0));
    assert_eq!(
        <Escaped as other::FromPrimitive>::from_u64(9),
        Some(Escaped(9))
    );
    assert_eq!(<FirstWins as other::FromPrimitive>::from_i64(128), None);
}
