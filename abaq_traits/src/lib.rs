//! Numeric traits that the `abaq_derive` derives implement.
//!
//! The traits are deliberately small and free of operator supertraits, so
//! that a newtype can derive any one of them on its own. Every trait comes
//! with implementations for the primitive number types:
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
//! - [`Float`]: the floating-point operations.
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
mod cast;
mod float;
mod identities;
mod ops;
mod sign;

pub use crate::abaq::{Abaq, FloatErrorKind, ParseFloatError};
pub use crate::cast::{AbaqCast, FromPrimitive, ToPrimitive};
pub use crate::float::Float;
pub use crate::identities::{One, Zero};
pub use crate::ops::{AbaqAssignOps, AbaqOps};
pub use crate::sign::{Signed, Unsigned};
