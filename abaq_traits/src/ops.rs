//! The arithmetic operators, and their assigning forms, as one bound each.

use core::ops::{Add, AddAssign, Div, DivAssign, Mul, MulAssign, Rem, RemAssign, Sub, SubAssign};

/// The five arithmetic operators `+`, `-`, `*`, `/` and `%`, with the
/// right-hand side `Rhs` and the result `Output` (both `Self` by default).
///
/// Every type with the five operators implements it; a newtype gets them from
/// the `AbaqOps` derive.
///
/// ```
/// use abaq_traits::AbaqOps;
///
/// fn mean<T: AbaqOps + Copy>(a: T, b: T, two: T) -> T {
///     (a + b) / two
/// }
/// assert_eq!(mean(3, 5, 2), 4);
/// assert_eq!(mean(1.0, 2.0, 2.0), 1.5);
/// ```
pub trait AbaqOps<Rhs = Self, Output = Self>:
    Add<Rhs, Output = Output>
    + Sub<Rhs, Output = Output>
    + Mul<Rhs, Output = Output>
    + Div<Rhs, Output = Output>
    + Rem<Rhs, Output = Output>
{
}

impl<T, Rhs, Output> AbaqOps<Rhs, Output> for T where
    T: Add<Rhs, Output = Output>
        + Sub<Rhs, Output = Output>
        + Mul<Rhs, Output = Output>
        + Div<Rhs, Output = Output>
        + Rem<Rhs, Output = Output>
{
}

/// The five assigning operators `+=`, `-=`, `*=`, `/=` and `%=`, with the
/// right-hand side `Rhs` (`Self` by default).
///
/// Every type with the five operators implements it; a newtype gets them from
/// the `AbaqAssignOps` derive.
///
/// ```
/// use abaq_traits::AbaqAssignOps;
///
/// fn accumulate<T: AbaqAssignOps + Copy>(total: &mut T, step: T) {
///     *total += step;
///     *total *= step;
/// }
/// let mut n = 3;
/// accumulate(&mut n, 2);
/// assert_eq!(n, 10);
/// ```
pub trait AbaqAssignOps<Rhs = Self>:
    AddAssign<Rhs> + SubAssign<Rhs> + MulAssign<Rhs> + DivAssign<Rhs> + RemAssign<Rhs>
{
}

impl<T, Rhs> AbaqAssignOps<Rhs> for T where
    T: AddAssign<Rhs> + SubAssign<Rhs> + MulAssign<Rhs> + DivAssign<Rhs> + RemAssign<Rhs>
{
}
