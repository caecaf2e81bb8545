//! `Neg` on newtypes: `-x` is the field type's negation, on plain, generic
//! and packed newtypes.

use abaq_derive::Neg;

#[derive(Debug, Clone, Copy, PartialEq, Neg)]
struct Delta(i32);

#[derive(Debug, Clone, Copy, Neg)]
struct Length(f64);

#[derive(Debug, Clone, Copy, PartialEq, Neg)]
struct Wrap<T>(T);

/// A field type whose negation is its own (no `Copy`).
#[derive(Debug, PartialEq)]
struct Flip(String);

impl std::ops::Neg for Flip {
    type Output = Flip;
    fn neg(self) -> Flip {
        Flip(self.0.chars().rev().collect())
    }
}

#[test]
fn negation_is_the_inner_types() {
    for n in [0, 1, -1, 7, i32::MAX, i32::MIN + 1] {
        assert_eq!(-Delta(n), Delta(-n));
        assert_eq!(-Wrap(n), Wrap(-n));
        assert_eq!(-(-Delta(n)), Delta(n));
    }
    for x in [0.0, -0.0, 1.5, f64::INFINITY, f64::NAN] {
        assert_eq!((-Length(x)).0.to_bits(), (-x).to_bits(), "{:?}", x);
        assert_eq!((-Wrap(x)).0.to_bits(), (-x).to_bits(), "{:?}", x);
    }
    assert_eq!(-Wrap(-2i8), Wrap(2i8));
    assert_eq!(
        -Wrap(Flip("abc".to_string())),
        Wrap(Flip("cba".to_string()))
    );
}

#[test]
fn negation_overflows_where_the_inner_one_does() {
    let min: i32 = "-2147483648".parse().unwrap();
    assert_eq!(
        std::panic::catch_unwind(|| -Delta(min)).is_err(),
        std::panic::catch_unwind(|| -min).is_err()
    );
}

#[test]
fn newtype_meets_a_negation_bound() {
    fn opposite<T: std::ops::Neg<Output = T>>(x: T) -> T {
        -x
    }
    assert_eq!(opposite(Delta(3)), Delta(-3));
    assert_eq!(opposite(Wrap(Delta(3))), Wrap(Delta(-3)));
}
