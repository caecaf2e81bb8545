//! Numeric traits that the `abaq_derive` derives implement.
//!
//! The traits are small, so that a newtype can derive most of them on its
//! own; the arithmetic variants (checked, saturating, wrapping, Euclidean)
//! have the operator they vary as a supertrait, and [`PrimInt`] gathers an
//! integer's traits. Every trait comes with implementations for the
//! primitive number types (the integer variants for the integers only):
//!
//! - [`FromPrimitive`], [`ToPrimitive`]: checked conversions from and to the
//!   primitive numbers;
//! - [`AbaqCast`]: building a value from anything that converts to a
//!   primitive number;
//! - [`Zero`], [`One`]: the additive and multiplicative identities;
//! - [`AbaqOps`]: the five arithmetic operators bundled into one bound;
//! - [`AbaqAssignOps`]: the five assigning operators (`+=` …) bundled the same
//!   way;
//! - [`Abaq`]: parsing from text in a radix;
//! - [`Signed`], [`Unsigned`]: sign operations and the unsigned marker;
//! - [`Float`]: the floating-point operations;
//! - [`Bounded`]: the least and the greatest value;
//! - [`FloatConst`]: the mathematical constants of the float types;
//! - [`CheckedAdd`], [`CheckedSub`], [`CheckedMul`], [`CheckedDiv`],
//!   [`CheckedRem`], [`CheckedNeg`]: arithmetic that gives `None` on
//!   overflow;
//! - [`Saturating`], [`SaturatingAdd`], [`SaturatingSub`], [`SaturatingMul`]:
//!   arithmetic that stops at the bounds;
//! - [`WrappingAdd`], [`WrappingSub`], [`WrappingMul`], [`WrappingNeg`]:
//!   arithmetic modulo the width;
//! - [`Euclid`]: Euclidean division;
//! - [`PrimInt`]: a primitive integer's bit operations, over all of an
//!   integer's traits.
//!
//! ```
//! use abaq_traits::{FromPrimitive, ToPrimitive, Zero};
//!
//! assert_eq!(u8::from_i64(255), Some(255));
//! assert_eq!(u8::from_i64(256), None);
//! assert_eq!((-1i32).to_u64(), None);
//! assert!(<f64 as Zero>::zero().is_zero());
//! ```

#![deny(missing_docs)]
#![forbid(unsafe_code)]

mod abaq;
mod bounds;
mod cast;
mod checked;
mod euclid;
mod float;
mod float_const;
mod identities;
mod int;
mod ops;
mod saturating;
mod sign;
mod wrapping;

pub use crate::abaq::{Abaq, FloatErrorKind, ParseFloatError};
pub use crate::bounds::Bounded;
pub use crate::cast::{AbaqCast, FromPrimitive, ToPrimitive};
pub use crate::checked::{CheckedAdd, CheckedDiv, CheckedMul, CheckedNeg, CheckedRem, CheckedSub};
pub use crate::euclid::Euclid;
pub use crate::float::Float;
pub use crate::float_const::FloatConst;
pub use crate::identities::{One, Zero};
pub use crate::int::PrimInt;
pub use crate::ops::{AbaqAssignOps, AbaqOps};
pub use crate::saturating::{Saturating, SaturatingAdd, SaturatingMul, SaturatingSub};
pub use crate::sign::{Signed, Unsigned};
pub use crate::wrapping::{WrappingAdd, WrappingMul, WrappingNeg, WrappingSub};
