//! Derive macros for the numeric traits of `abaq_traits`.
//!
//! `FromPrimitive` and `ToPrimitive` turn a data-less enum into a number and
//! back, each variant standing for its value:
//!
//! ```
//! # mod traits {
//! #     pub trait FromPrimitive: Sized {
//! #         fn from_i64(n: i64) -> Option<Self>;
//! #         fn from_u64(n: u64) -> Option<Self>;
//! #     }
//! #     pub trait ToPrimitive {
//! #         fn to_i64(&self) -> Option<i64>;
//! #         fn to_u64(&self) -> Option<u64>;
//! #     }
//! # }
//! use abaq_derive::{FromPrimitive, ToPrimitive};
//! use traits::{FromPrimitive, ToPrimitive};
//!
//! #[derive(Debug, PartialEq, FromPrimitive, ToPrimitive)]
//! #[abaq_traits = "traits"]
//! enum Color {
//!     Red,
//!     Blue,
//!     Green = 42,
//! }
//!
//! assert_eq!(Color::from_i64(1), Some(Color::Blue));
//! assert_eq!(Color::from_i64(7), None);
//! assert_eq!(Color::Green.to_i64(), Some(42));
//! ```
//!
//! The examples in this documentation compile on their own, without the
//! `abaq_traits` crate: each one declares a small module `traits` with just
//! the traits it needs and names it with the `abaq_traits` helper attribute
//! (see [Explicit import](#explicit-import)). Real code lists `abaq_traits`
//! among its dependencies in `Cargo.toml` and leaves the attribute out; the
//! derives then find the traits on their own.
//!
//! Both derives also work on newtypes, as do the other derives, which
//! implement a trait for a newtype by forwarding every method to the inner
//! type:
//!
//! ```
//! # mod traits {
//! #     pub trait Zero: Sized {
//! #         fn zero() -> Self;
//! #         fn is_zero(&self) -> bool;
//! #     }
//! #     impl Zero for f64 {
//! #         fn zero() -> Self {
//! #             0.0
//! #         }
//! #         fn is_zero(&self) -> bool {
//! #             *self == 0.0
//! #         }
//! #     }
//! # }
//! use abaq_derive::{AbaqOps, Zero};
//! use traits::Zero;
//!
//! #[derive(Debug, Clone, Copy, PartialEq, AbaqOps, Zero)]
//! #[abaq_traits = "traits"]
//! struct Meters(f64);
//!
//! assert_eq!(Meters(1.5) + Meters(2.0), Meters(3.5));
//! assert_eq!(Meters(7.5) % Meters(2.0), Meters(1.5));
//! assert!(Meters::zero().is_zero());
//! assert!(!Meters(0.5).is_zero());
//! ```
//!
//! # Explicit import
//!
//! By default the generated code reaches the traits through the crate
//! `abaq_traits`, imported privately next to the generated impls. A crate that
//! knows `abaq_traits` under another name (a renamed dependency, a re-export)
//! imports it explicitly and names that path with the `abaq_traits` helper
//! attribute; the impls then use that name as written at the item:
//!
//! ```
//! // A real crate writes `extern crate abaq_traits as some_other_ident;` here.
//! # mod some_other_ident {
//! #     pub trait FromPrimitive: Sized {
//! #         fn from_i64(n: i64) -> Option<Self>;
//! #         fn from_u64(n: u64) -> Option<Self>;
//! #     }
//! # }
//! use some_other_ident::FromPrimitive;
//!
//! #[derive(Debug, PartialEq, abaq_derive::FromPrimitive)]
//! #[abaq_traits = "some_other_ident"]
//! enum Color {
//!     Red,
//!     Blue,
//!     Green,
//! }
//!
//! assert_eq!(Color::from_u64(2), Some(Color::Green));
//! ```
//!
//! # Limits
//!
//! - The impls are written for the bare type name, so a generic item's impls
//!   do not compile.
//! - Generated parameters and locals (`n`, `x`, `y`, `s`, `radix`, `a`, `b`,
//!   `other`, `base`) and primitive type names are written at the derive's call
//!   site: a `const`, `static` or unit struct of one of those parameter names in
//!   the item's scope, or a type alias that shadows a primitive type, breaks the
//!   generated code. Every other path is absolute (`::core::option::Option`) or
//!   goes through the trait library, so a crate's own `Option`, `Some`, `core`
//!   module or traits named like these do no harm, with or without `no_std`
//!   and `no_implicit_prelude`.

mod bridge;

use proc_macro::TokenStream;

/// Derives `abaq_traits::FromPrimitive` for simple enums and newtypes.
///
/// An enum whose variants carry no data is built from the value of one of its
/// variants, explicit discriminants included; any other number gives `None`
/// (the module `traits` stands in for `abaq_traits`, as in the crate
/// documentation):
///
/// ```
/// # mod traits {
/// #     pub trait FromPrimitive: Sized {
/// #         fn from_i64(n: i64) -> Option<Self>;
/// #         fn from_u64(n: u64) -> Option<Self>;
/// #     }
/// # }
/// use traits::FromPrimitive;
///
/// #[derive(Debug, PartialEq, abaq_derive::FromPrimitive)]
/// #[abaq_traits = "traits"]
/// enum Color {
///     Red,
///     Blue,
///     Green = 42,
/// }
///
/// assert_eq!(Color::from_i64(0), Some(Color::Red));
/// assert_eq!(Color::from_u64(1), Some(Color::Blue));
/// assert_eq!(Color::from_i64(42), Some(Color::Green));
/// assert_eq!(Color::from_i64(2), None);
/// ```
///
/// A newtype forwards every conversion to its inner type, which must
/// implement `FromPrimitive`. Variants with data are rejected:
///
/// ```compile_fail
/// # mod traits {
/// #     pub trait FromPrimitive: Sized {
/// #         fn from_i64(n: i64) -> Option<Self>;
/// #         fn from_u64(n: u64) -> Option<Self>;
/// #     }
/// # }
/// #[derive(abaq_derive::FromPrimitive)]
/// #[abaq_traits = "traits"]
/// enum Color {
///     Rgb(u8, u8, u8),
///     Hsv(u8, u8, u8),
/// }
/// ```
///
/// and so are structs with named fields, even a single one:
///
/// ```compile_fail
/// # mod traits {
/// #     pub trait FromPrimitive: Sized {
/// #         fn from_i64(n: i64) -> Option<Self>;
/// #         fn from_u64(n: u64) -> Option<Self>;
/// #         fn from_isize(n: isize) -> Option<Self> { Self::from_i64(n as i64) }
/// #         fn from_i8(n: i8) -> Option<Self> { Self::from_i64(n as i64) }
/// #         fn from_i16(n: i16) -> Option<Self> { Self::from_i64(n as i64) }
/// #         fn from_i32(n: i32) -> Option<Self> { Self::from_i64(n as i64) }
/// #         fn from_i128(n: i128) -> Option<Self> { Self::from_i64(n as i64) }
/// #         fn from_usize(n: usize) -> Option<Self> { Self::from_u64(n as u64) }
/// #         fn from_u8(n: u8) -> Option<Self> { Self::from_u64(n as u64) }
/// #         fn from_u16(n: u16) -> Option<Self> { Self::from_u64(n as u64) }
/// #         fn from_u32(n: u32) -> Option<Self> { Self::from_u64(n as u64) }
/// #         fn from_u128(n: u128) -> Option<Self> { Self::from_u64(n as u64) }
/// #         fn from_f32(n: f32) -> Option<Self> { Self::from_i64(n as i64) }
/// #         fn from_f64(n: f64) -> Option<Self> { Self::from_i64(n as i64) }
/// #     }
/// #     impl FromPrimitive for u8 {
/// #         fn from_i64(n: i64) -> Option<Self> {
/// #             std::convert::TryFrom::try_from(n).ok()
/// #         }
/// #         fn from_u64(n: u64) -> Option<Self> {
/// #             std::convert::TryFrom::try_from(n).ok()
/// #         }
/// #     }
/// # }
/// #[derive(abaq_derive::FromPrimitive)]
/// #[abaq_traits = "traits"]
/// struct Level {
///     value: u8,
/// }
/// ```
#[proc_macro_derive(FromPrimitive, attributes(abaq_traits))]
pub fn from_primitive(input: TokenStream) -> TokenStream {
    bridge::expand(1, input)
}

/// Derives `abaq_traits::ToPrimitive` for simple enums and newtypes.
///
/// A variant of an enum whose variants carry no data converts to its value,
/// explicit discriminants included (the module `traits` stands in for
/// `abaq_traits`, as in the crate documentation):
///
/// ```
/// # mod traits {
/// #     pub trait ToPrimitive {
/// #         fn to_i64(&self) -> Option<i64>;
/// #         fn to_u64(&self) -> Option<u64>;
/// #     }
/// # }
/// use traits::ToPrimitive;
///
/// #[derive(abaq_derive::ToPrimitive)]
/// #[abaq_traits = "traits"]
/// enum Color {
///     Red,
///     Blue,
///     Green = 42,
/// }
///
/// assert_eq!(Color::Red.to_i64(), Some(0));
/// assert_eq!(Color::Blue.to_u64(), Some(1));
/// assert_eq!(Color::Green.to_i64(), Some(42));
/// ```
///
/// A newtype forwards every conversion to its inner type, which must
/// implement `ToPrimitive`. Variants with data are rejected:
///
/// ```compile_fail
/// # mod traits {
/// #     pub trait ToPrimitive {
/// #         fn to_i64(&self) -> Option<i64>;
/// #         fn to_u64(&self) -> Option<u64>;
/// #     }
/// # }
/// #[derive(abaq_derive::ToPrimitive)]
/// #[abaq_traits = "traits"]
/// enum Color {
///     Rgb(u8, u8, u8),
///     Hsv(u8, u8, u8),
/// }
/// ```
///
/// and so are structs with named fields, even a single one:
///
/// ```compile_fail
/// # mod traits {
/// #     pub trait ToPrimitive {
/// #         fn to_i64(&self) -> Option<i64>;
/// #         fn to_u64(&self) -> Option<u64>;
/// #         fn to_isize(&self) -> Option<isize> { self.to_i64().map(|n| n as isize) }
/// #         fn to_i8(&self) -> Option<i8> { self.to_i64().map(|n| n as i8) }
/// #         fn to_i16(&self) -> Option<i16> { self.to_i64().map(|n| n as i16) }
/// #         fn to_i32(&self) -> Option<i32> { self.to_i64().map(|n| n as i32) }
/// #         fn to_i128(&self) -> Option<i128> { self.to_i64().map(|n| n as i128) }
/// #         fn to_usize(&self) -> Option<usize> { self.to_u64().map(|n| n as usize) }
/// #         fn to_u8(&self) -> Option<u8> { self.to_u64().map(|n| n as u8) }
/// #         fn to_u16(&self) -> Option<u16> { self.to_u64().map(|n| n as u16) }
/// #         fn to_u32(&self) -> Option<u32> { self.to_u64().map(|n| n as u32) }
/// #         fn to_u128(&self) -> Option<u128> { self.to_u64().map(|n| n as u128) }
/// #         fn to_f32(&self) -> Option<f32> { self.to_i64().map(|n| n as f32) }
/// #         fn to_f64(&self) -> Option<f64> { self.to_i64().map(|n| n as f64) }
/// #     }
/// #     impl ToPrimitive for u8 {
/// #         fn to_i64(&self) -> Option<i64> {
/// #             Some(i64::from(*self))
/// #         }
/// #         fn to_u64(&self) -> Option<u64> {
/// #             Some(u64::from(*self))
/// #         }
/// #     }
/// # }
/// #[derive(abaq_derive::ToPrimitive)]
/// #[abaq_traits = "traits"]
/// struct Level {
///     value: u8,
/// }
/// ```
#[proc_macro_derive(ToPrimitive, attributes(abaq_traits))]
pub fn to_primitive(input: TokenStream) -> TokenStream {
    bridge::expand(2, input)
}

/// Derives `abaq_traits::AbaqOps` for newtypes. The inner type must already
/// implement `AbaqOps`.
///
/// `AbaqOps` is an alias of `Add`, `Sub`, `Mul`, `Div` and `Rem`, so the derive
/// generates impls of those five traits, each with `RHS=Self` and
/// `Output=Self`.
#[proc_macro_derive(AbaqOps)]
pub fn abaq_ops(input: TokenStream) -> TokenStream {
    bridge::expand(3, input)
}

/// Derives `abaq_traits::AbaqCast` for newtypes. The inner type must already
/// implement `AbaqCast`.
#[proc_macro_derive(AbaqCast, attributes(abaq_traits))]
pub fn abaq_cast(input: TokenStream) -> TokenStream {
    bridge::expand(4, input)
}

/// Derives `abaq_traits::Zero` for newtypes. The inner type must already
/// implement `Zero`.
#[proc_macro_derive(Zero, attributes(abaq_traits))]
pub fn zero(input: TokenStream) -> TokenStream {
    bridge::expand(5, input)
}

/// Derives `abaq_traits::One` for newtypes. The inner type must already
/// implement `One`.
#[proc_macro_derive(One, attributes(abaq_traits))]
pub fn one(input: TokenStream) -> TokenStream {
    bridge::expand(6, input)
}

/// Derives `abaq_traits::Abaq` for newtypes. The inner type must already
/// implement `Abaq`.
#[proc_macro_derive(Abaq, attributes(abaq_traits))]
pub fn abaq(input: TokenStream) -> TokenStream {
    bridge::expand(7, input)
}

/// Derives `abaq_traits::Float` for newtypes. The inner type must already
/// implement `Float`.
#[proc_macro_derive(Float, attributes(abaq_traits))]
pub fn float(input: TokenStream) -> TokenStream {
    bridge::expand(8, input)
}

/// Derives `abaq_traits::Signed` for newtypes. The inner type must already
/// implement `Signed`.
#[proc_macro_derive(Signed, attributes(abaq_traits))]
pub fn signed(input: TokenStream) -> TokenStream {
    bridge::expand(9, input)
}

/// Derives `abaq_traits::Unsigned`. The inner type must already implement
/// `Unsigned`.
#[proc_macro_derive(Unsigned, attributes(abaq_traits))]
pub fn unsigned(input: TokenStream) -> TokenStream {
    bridge::expand(10, input)
}
