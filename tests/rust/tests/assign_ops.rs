//! `AbaqAssignOps` on newtypes: the five assigning operators leave in the
//! newtype what the field type's operators leave in the field, and the newtype
//! satisfies the `AbaqAssignOps` bound.

use abaq_derive::{AbaqAssignOps, AbaqOps};
use std::panic;

#[derive(Debug, Clone, Copy, PartialEq, AbaqAssignOps)]
struct Delta(i32);

#[derive(Debug, Clone, Copy, PartialEq, AbaqAssignOps)]
struct Count(u8);

#[derive(Debug, Clone, Copy, AbaqAssignOps)]
struct Length(f64);

/// A generic newtype, with the operators it forwards on the right of both.
#[derive(Debug, Clone, Copy, PartialEq, AbaqOps, AbaqAssignOps)]
struct Wrap<T>(T);

/// `x op= y` on `$outer` leaves what it leaves on `$inner`, for every pair of
/// samples that `$keep` accepts and each of the five operators (compared
/// through `Debug`, so NaN equals NaN).
macro_rules! same_as_inner {
    ($outer:ident, $inner:ty, [$($n:expr),*], $keep:expr) => {
        let samples: &[$inner] = &[$($n),*];
        let keep: fn($inner, $inner) -> bool = $keep;
        for &a in samples {
            for &b in samples.iter().filter(|&&b| keep(a, b)) {
                let mut outer = [$outer(a); 5];
                let mut inner = [a; 5];
                outer[0] += $outer(b);
                inner[0] += b;
                outer[1] -= $outer(b);
                inner[1] -= b;
                outer[2] *= $outer(b);
                inner[2] *= b;
                outer[3] /= $outer(b);
                inner[3] /= b;
                outer[4] %= $outer(b);
                inner[4] %= b;
                for (i, op) in ["+=", "-=", "*=", "/=", "%="].iter().enumerate() {
                    assert_eq!(
                        format!("{:?}", outer[i].0),
                        format!("{:?}", inner[i]),
                        "{:?} {} {:?}",
                        a,
                        op,
                        b
                    );
                }
            }
        }
    };
}

#[test]
fn operators_compute_as_the_inner_type() {
    same_as_inner!(Delta, i32, [7, -3, 1, -1, 100], |_, _| true);
    // Without the pairs whose difference or product would overflow.
    same_as_inner!(Count, u8, [1, 2, 7, 15], |a, b| a >= b);
    same_as_inner!(Wrap, u8, [1, 2, 7, 15], |a, b| a >= b);
    same_as_inner!(Wrap, i32, [7, -3, 1, -1, 100], |_, _| true);
    same_as_inner!(
        Length,
        f64,
        [7.5, -2.0, 0.0, -0.0, 0.1, f64::INFINITY, f64::NAN],
        |_, _| true
    );
    same_as_inner!(Wrap, f64, [7.5, -2.0, -0.0, f64::NAN], |_, _| true);
}

#[test]
fn operators_panic_where_the_inner_ones_do() {
    assert!(panic::catch_unwind(|| {
        let mut d = Delta(1);
        d /= Delta(0);
        d
    })
    .is_err());
    assert!(panic::catch_unwind(|| {
        let mut c = Count(1);
        c %= Count(0);
        c
    })
    .is_err());
}

#[test]
fn newtype_meets_the_bundled_bound() {
    fn accumulate<T: abaq_traits::AbaqAssignOps + Copy>(total: &mut T, steps: &[T]) {
        for &s in steps {
            *total += s;
        }
    }
    let mut d = Delta(1);
    accumulate(&mut d, &[Delta(2), Delta(-5)]);
    assert_eq!(d, Delta(-2));
    let mut w = Wrap(0.5);
    accumulate(&mut w, &[Wrap(0.25), Wrap(1.0)]);
    assert_eq!(w, Wrap(1.75));
    // Both bundles on one generic newtype.
    fn both<T: abaq_traits::AbaqOps + abaq_traits::AbaqAssignOps + Copy>(a: T, b: T) -> T {
        let mut x = a * b;
        x -= a;
        x
    }
    assert_eq!(both(Wrap(6), Wrap(7)), Wrap(36));
}

/// A field type whose assigning operators are its own and exist without the
/// plain operators: the derive asks for nothing else (`Wrap<Log>` has `+=`
/// but no `+`).
#[derive(Debug, Clone, PartialEq, Default)]
struct Log(Vec<&'static str>);

macro_rules! log_op {
    ($($trait:ident $method:ident)*) => {$(
        impl std::ops::$trait for Log {
            fn $method(&mut self, other: Self) {
                self.0.push(stringify!($method));
                self.0.extend(other.0);
            }
        }
    )*};
}

log_op!(AddAssign add_assign SubAssign sub_assign MulAssign mul_assign DivAssign div_assign RemAssign rem_assign);

#[derive(Debug, PartialEq, AbaqAssignOps)]
struct Logged<T>(T);

#[test]
fn a_field_without_copy_is_operated_on_in_place() {
    let mut l = Logged(Log(vec!["a"]));
    l += Logged(Log(vec!["b"]));
    l %= Logged(Log::default());
    assert_eq!(l, Logged(Log(vec!["a", "add_assign", "b", "rem_assign"])));
}
