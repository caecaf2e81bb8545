//! `Signed` on newtypes, forwarding its five methods to the field type, and
//! `Unsigned`, the marker, on items of every shape.

extern crate abaq_traits as t;

use abaq_derive::{Signed, Unsigned};
use abaq_traits::Signed as _;

#[derive(Debug, Clone, Copy, PartialEq, Signed)]
struct Delta(i32);

#[derive(Debug, Clone, Copy, PartialEq, Signed)]
struct Small(i8);

#[derive(Debug, Clone, Copy, Signed)]
struct Length(f64);

#[derive(Debug, Clone, Copy, Signed)]
#[abaq_traits = "t"]
struct Ratio(f32);

/// Every method on the newtype against the same method on the field, for each
/// pair of samples (compared through `Debug`, so NaN equals NaN and the sign
/// of zero counts).
macro_rules! same_as_inner {
    ($outer:ident, $inner:ty, [$($n:expr),*]) => {
        let samples: &[$inner] = &[$($n),*];
        for &a in samples {
            let x = $outer(a);
            let same = |what: &str, outer: &dyn std::fmt::Debug, inner: &dyn std::fmt::Debug| {
                assert_eq!(format!("{:?}", outer), format!("{:?}", inner), "{}({:?}).{}", stringify!($outer), a, what);
            };
            same("abs", &t::Signed::abs(&x).0, &t::Signed::abs(&a));
            same("signum", &t::Signed::signum(&x).0, &t::Signed::signum(&a));
            same("is_positive", &t::Signed::is_positive(&x), &t::Signed::is_positive(&a));
            same("is_negative", &t::Signed::is_negative(&x), &t::Signed::is_negative(&a));
            for &b in samples {
                let outer = t::Signed::abs_sub(&x, &$outer(b)).0;
                same(&format!("abs_sub({:?})", b), &outer, &t::Signed::abs_sub(&a, &b));
            }
        }
    };
}

#[test]
fn forwards_to_the_inner_type() {
    same_as_inner!(Delta, i32, [0, 1, -1, 5, -12, 1 << 29, -(1 << 29)]);
    same_as_inner!(Small, i8, [0, 3, -3, 60, -60]);
    same_as_inner!(
        Length,
        f64,
        [
            0.0,
            -0.0,
            2.5,
            -7.0,
            f64::INFINITY,
            f64::NEG_INFINITY,
            f64::NAN
        ]
    );
    same_as_inner!(Ratio, f32, [0.0, -0.0, 1.5, -1.5, f32::NAN]);
}

#[test]
fn results_are_wrapped() {
    assert_eq!(Delta(-5).abs(), Delta(5));
    assert_eq!(Delta(3).abs_sub(&Delta(5)), Delta(0));
    assert_eq!(Delta(5).abs_sub(&Delta(3)), Delta(2));
    assert_eq!(Delta(-9).signum(), Delta(-1));
    assert!(Delta(1).is_positive() && !Delta(1).is_negative());
    assert!(Length(-0.0).is_negative() && !Length(f64::NAN).is_positive());
    assert_eq!(Length(-2.0).signum().0, -1.0);
}

#[derive(Unsigned)]
#[allow(dead_code)]
struct Count(u32);

// Nothing is asked of the field of a newtype without parameters, whatever
// its type.
#[derive(Unsigned)]
#[allow(dead_code)]
struct Label(String);

#[derive(Unsigned)]
struct Nothing;

#[derive(Unsigned)]
#[allow(dead_code)]
struct Named {
    value: u64,
}

#[derive(Unsigned)]
#[allow(dead_code)]
struct Pair(u8, u8);

#[derive(Unsigned)]
#[allow(dead_code)]
enum Digit {
    Zero,
    One(u8),
}

#[derive(Unsigned)]
#[allow(dead_code)]
union Bits {
    int: u32,
    float: f32,
}

#[derive(Unsigned)]
#[abaq_traits = "t"]
#[allow(dead_code)]
struct Renamed(u16);

// The marker has no methods: the check is that a bound on it accepts every
// shape, which this block does when the file compiles.
const _: () = {
    fn unsigned<T: abaq_traits::Unsigned>() {}
    #[allow(dead_code)]
    fn every_shape() {
        unsigned::<Count>();
        unsigned::<Label>();
        unsigned::<Nothing>();
        unsigned::<Named>();
        unsigned::<Pair>();
        unsigned::<Digit>();
        unsigned::<Bits>();
        unsigned::<Renamed>();
    }
};
