//! Derive macros for the numeric traits of `abaq_traits`.
//!
//! `FromPrimitive` and `ToPrimitive` turn a data-less enum into a number and
//! back, each variant standing for its value:
//!
//! ```ignore
//! use abaq_derive::{FromPrimitive, ToPrimitive};
//! use abaq_traits::{FromPrimitive, ToPrimitive};
//!
//! #[derive(Debug, PartialEq, FromPrimitive, ToPrimitive)]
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
//! Both also work on newtypes, as do the other derives, which implement a trait
//! for a newtype by forwarding every method to the inner type.
//!
//! # Explicit import
//!
//! By default the generated code reaches the traits through the crate
//! `abaq_traits`, imported privately next to the generated impls. A crate that
//! knows `abaq_traits` under another name (a renamed dependency, a re-export)
//! imports it explicitly and names that path with the `abaq_traits` helper
//! attribute; the impls then use that name as written at the item:
//!
//! ```ignore
//! extern crate abaq_traits as some_other_ident;
//!
//! #[derive(abaq_derive::FromPrimitive)]
//! #[abaq_traits = "some_other_ident"]
//! enum Color {
//!     Red,
//!     Blue,
//!     Green,
//! }
//! ```

mod bridge;

use proc_macro::TokenStream;

/// Derives `abaq_traits::FromPrimitive` for simple enums and newtypes.
///
/// An enum whose variants carry no data is built from the value of one of its
/// variants, explicit discriminants included; any other number gives `None`:
///
/// ```ignore
/// #[derive(abaq_derive::FromPrimitive)]
/// enum Color {
///     Red,
///     Blue,
///     Green = 42,
/// }
/// ```
///
/// A newtype forwards every conversion to its inner type, which must
/// implement `FromPrimitive`. Variants with data are rejected:
///
/// ```ignore
/// #[derive(abaq_derive::FromPrimitive)]
/// enum Color {
///     Rgb(u8, u8, u8),
///     Hsv(u8, u8, u8),
/// }
/// ```
///
/// and so are structs with named fields:
///
/// ```ignore
/// #[derive(abaq_derive::FromPrimitive)]
/// struct Color {
///     r: u8,
///     g: u8,
///     b: u8,
/// }
/// ```
#[proc_macro_derive(FromPrimitive, attributes(abaq_traits))]
pub fn from_primitive(input: TokenStream) -> TokenStream {
    bridge::expand(1, input)
}

/// Derives `abaq_traits::ToPrimitive` for simple enums and newtypes.
///
/// A variant of an enum whose variants carry no data converts to its value,
/// explicit discriminants included:
///
/// ```ignore
/// #[derive(abaq_derive::ToPrimitive)]
/// enum Color {
///     Red,
///     Blue,
///     Green = 42,
/// }
/// ```
///
/// A newtype forwards every conversion to its inner type, which must
/// implement `ToPrimitive`. Variants with data are rejected:
///
/// ```ignore
/// #[derive(abaq_derive::ToPrimitive)]
/// enum Color {
///     Rgb(u8, u8, u8),
///     Hsv(u8, u8, u8),
/// }
/// ```
///
/// and so are structs with named fields:
///
/// ```ignore
/// #[derive(abaq_derive::ToPrimitive)]
/// struct Color {
///     r: u8,
///     g: u8,
///     b: u8,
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
