//! `AbaqOps` on newtypes: the five operators compute what the field type's
//! operators compute, and the newtype satisfies the `AbaqOps` bound.

use abaq_derive::AbaqOps;
use std::panic;

#[derive(Debug, Clone, Copy, PartialEq, AbaqOps)]
struct Delta(i32);

#[derive(Debug, Clone, Copy, PartialEq, AbaqOps)]
struct Count(u8);

#[derive(Debug, Clone, Copy, AbaqOps)]
struct Length(f64);

/// `$outer op $outer` equals `$inner op $inner` for every pair of samples that
/// `$keep` accepts and each of the five operators (compared through `Debug`,
/// so NaN equals NaN).
macro_rules! same_as_inner {
    ($outer:ident, $inner:ty, [$($n:expr),*], $keep:expr) => {
        let samples: &[$inner] = &[$($n),*];
        let keep: fn($inner, $inner) -> bool = $keep;
        for &a in samples {
            for &b in samples.iter().filter(|&&b| keep(a, b)) {
                let pairs = [
                    ("+", ($outer(a) + $outer(b)).0, a + b),
                    ("-", ($outer(a) - $outer(b)).0, a - b),
                    ("*", ($outer(a) * $outer(b)).0, a * b),
                    ("/", ($outer(a) / $outer(b)).0, a / b),
                    ("%", ($outer(a) % $outer(b)).0, a % b),
                ];
                for &(op, outer, inner) in &pairs {
                    assert_eq!(format!("{:?}", outer), format!("{:?}", inner), "{:?} {} {:?}", a, op, b);
                }
            }
        }
    };
}

#[test]
fn operators_compute_as_the_inner_type() {
    same_as_inner!(Delta, i32, [7, -3, 1, -1, 100], |_, _| true);
    // Without the pairs whose difference would overflow.
    same_as_inner!(Count, u8, [1, 2, 7, 15], |a, b| a >= b);
    same_as_inner!(
        Length,
        f64,
        [7.5, -2.0, 0.0, -0.0, 0.1, f64::INFINITY, f64::NAN],
        |_, _| true
    );
}

#[test]
fn operators_panic_where_the_inner_ones_do() {
    let division = panic::catch_unwind(|| Delta(1) / Delta(0));
    let remainder = panic::catch_unwind(|| Count(1) % Count(0));
    assert!(division.is_err());
    assert!(remainder.is_err());
}

#[test]
fn newtype_meets_the_bundled_bound() {
    fn mean<T: abaq_traits::AbaqOps + Copy>(a: T, b: T, two: T) -> T {
        (a + b) / two
    }
    fn five<T: abaq_traits::AbaqOps + Copy>(a: T, b: T) -> [T; 5] {
        [a + b, a - b, a * b, a / b, a % b]
    }
    assert_eq!(mean(Delta(3), Delta(6), Delta(2)), Delta(4));
    assert_eq!(mean(Count(250), Count(4), Count(2)), Count(127));
    assert_eq!(mean(Length(1.0), Length(2.0), Length(2.0)).0, 1.5);
    assert_eq!(
        five(Delta(17), Delta(-5)),
        [Delta(12), Delta(22), Delta(-85), Delta(-3), Delta(2)]
    );
}

// The helper attribute is declared by `Zero` and names a module that holds no
// operator trait: `AbaqOps` names the core operator traits directly, so it
// compiles all the same.
mod shim {
    pub use abaq_traits::Zero;
}

#[derive(Debug, Clone, Copy, PartialEq, AbaqOps, abaq_derive::Zero)]
#[abaq_traits = "shim"]
struct Shimmed(i64);

#[test]
fn helper_attribute_is_not_read() {
    assert_eq!(Shimmed(6) * Shimmed(7), Shimmed(42));
    assert_eq!(Shimmed(-7) % Shimmed(4), Shimmed(-3));
    assert_eq!(<Shimmed as shim::Zero>::zero(), Shimmed(0));
}
