use abaq_traits::{AbaqAssignOps, AbaqOps};
use std::ops::{Add, AddAssign, Div, DivAssign, Mul, MulAssign, Rem, RemAssign, Sub, SubAssign};

mod support;
use support::{all_assign, all_ops as all};

#[test]
fn primitives_have_the_five_operators() {
    assert_eq!(all(17i32, 5), [22, 12, 85, 3, 2]);
    assert_eq!(all(17u8, 5), [22, 12, 85, 3, 2]);
    assert_eq!(all(-7.5f64, 2.0), [-5.5, -9.5, -15.0, -3.75, -1.5]);
    assert_eq!(all(7.5f32, -2.0), [5.5, 9.5, -15.0, -3.75, 1.5]);
}

/// Metres, whose operators take a plain `f64` on the right and give metres.
#[derive(Debug, Clone, Copy, PartialEq)]
struct Metres(f64);

macro_rules! scalar_op {
    ($($trait:ident $method:ident $op:tt),*) => {$(
        impl $trait<f64> for Metres {
            type Output = Metres;
            fn $method(self, k: f64) -> Metres {
                Metres(self.0 $op k)
            }
        }
    )*};
}

scalar_op!(Add add +, Sub sub -, Mul mul *, Div div /, Rem rem %);

fn scale<T: AbaqOps<f64, T> + Copy>(x: T) -> [T; 5] {
    [x + 1.0, x - 1.0, x * 2.0, x / 2.0, x % 2.0]
}

#[test]
fn the_right_hand_side_and_the_output_are_parameters() {
    let m = |v| Metres(v);
    assert_eq!(scale(Metres(3.0)), [m(4.0), m(2.0), m(6.0), m(1.5), m(1.0)]);
}

#[test]
fn primitives_have_the_five_assigning_operators() {
    assert_eq!(all_assign(17i32, 5), [22, 12, 85, 3, 2]);
    assert_eq!(all_assign(-17i64, 5), [-12, -22, -85, -3, -2]);
    assert_eq!(all_assign(17u8, 5), [22, 12, 85, 3, 2]);
    assert_eq!(all_assign(-7.5f64, 2.0), [-5.5, -9.5, -15.0, -3.75, -1.5]);
    assert_eq!(all_assign(7.5f32, -2.0), [5.5, 9.5, -15.0, -3.75, 1.5]);
}

macro_rules! scalar_assign {
    ($($trait:ident $method:ident $op:tt),*) => {$(
        impl $trait<f64> for Metres {
            fn $method(&mut self, k: f64) {
                self.0 $op k;
            }
        }
    )*};
}

scalar_assign!(AddAssign add_assign +=, SubAssign sub_assign -=, MulAssign mul_assign *=,
    DivAssign div_assign /=, RemAssign rem_assign %=);

fn scale_in_place<T: AbaqAssignOps<f64> + Copy>(x: T) -> [T; 5] {
    let mut out = [x; 5];
    out[0] += 1.0;
    out[1] -= 1.0;
    out[2] *= 2.0;
    out[3] /= 2.0;
    out[4] %= 2.0;
    out
}

#[test]
fn the_assigned_right_hand_side_is_a_parameter() {
    let m = |v| Metres(v);
    assert_eq!(
        scale_in_place(Metres(3.0)),
        [m(4.0), m(2.0), m(6.0), m(1.5), m(1.0)]
    );
}
