//! `Zero` and `One` on newtypes: both methods of each trait answer as the
//! field type's do.

extern crate abaq_traits as other;

use abaq_derive::{One, Zero};
use abaq_traits::{One as _, Zero as _};

#[derive(Debug, PartialEq, Zero, One)]
struct Count(u32);

#[derive(Debug, PartialEq, Zero, One)]
struct Delta(i64);

#[derive(Debug, PartialEq, Zero, One)]
struct Length(f64);

#[derive(Debug, PartialEq, Zero, One)]
#[abaq_traits = "other"]
struct Ratio(f32);

#[test]
fn identities_wrap_the_inner_ones() {
    assert_eq!(Count::zero(), Count(0));
    assert_eq!(Count::one(), Count(1));
    assert_eq!(Delta::zero(), Delta(0));
    assert_eq!(Delta::one(), Delta(1));
    assert_eq!(Length::zero().0.to_bits(), 0.0f64.to_bits());
    assert_eq!(Length::one(), Length(1.0));
    assert_eq!(<Ratio as other::Zero>::zero().0.to_bits(), 0.0f32.to_bits());
    assert_eq!(<Ratio as other::One>::one(), Ratio(1.0));
}

#[test]
fn predicates_ask_the_inner_type() {
    for n in [0, 1, 2, u32::MAX] {
        assert_eq!(Count(n).is_zero(), n.is_zero(), "Count({})", n);
        assert_eq!(Count(n).is_one(), n.is_one(), "Count({})", n);
    }
    for n in [0, 1, -1, i64::MIN] {
        assert_eq!(Delta(n).is_zero(), n.is_zero(), "Delta({})", n);
        assert_eq!(Delta(n).is_one(), n.is_one(), "Delta({})", n);
    }
    for x in [0.0, -0.0, 1.0, -1.0, 1.0 + f64::EPSILON, f64::NAN] {
        assert_eq!(Length(x).is_zero(), x.is_zero(), "Length({:?})", x);
        assert_eq!(Length(x).is_one(), x.is_one(), "Length({:?})", x);
    }
    for x in [0.0, -0.0, 1.0, f32::NAN] {
        assert_eq!(
            other::Zero::is_zero(&Ratio(x)),
            x.is_zero(),
            "Ratio({:?})",
            x
        );
        assert_eq!(other::One::is_one(&Ratio(x)), x.is_one(), "Ratio({:?})", x);
    }
}

#[test]
fn generic_code_sees_the_traits() {
    fn identities<T: abaq_traits::Zero + abaq_traits::One>() -> (bool, bool) {
        (
            T::zero().is_zero() && !T::one().is_zero(),
            T::one().is_one() && !T::zero().is_one(),
        )
    }
    assert_eq!(identities::<Count>(), (true, true));
    assert_eq!(identities::<Delta>(), (true, true));
    assert_eq!(identities::<Length>(), (true, true));
    assert_eq!(identities::<Ratio>(), (true, true));
}
