//! What the trait library's tests of the operator bounds share.

use abaq_traits::{AbaqAssignOps, AbaqOps};

/// Applies the five operators in the bound's order.
pub fn all_ops<T: AbaqOps + Copy>(a: T, b: T) -> [T; 5] {
    [a + b, a - b, a * b, a / b, a % b]
}

/// Applies the five assigning operators in the bound's order, each to a copy
/// of `a`.
pub fn all_assign<T: AbaqAssignOps + Copy>(a: T, b: T) -> [T; 5] {
    let mut out = [a; 5];
    out[0] += b;
    out[1] -= b;
    out[2] *= b;
    out[3] /= b;
    out[4] %= b;
    out
}
