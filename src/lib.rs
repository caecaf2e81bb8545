//! Derive macros for the numeric traits of `abaq_traits`.
//!
//! | derive | implements | for |
//! |---|---|---|
//! | [`FromPrimitive`](derive@FromPrimitive) | `abaq_traits::FromPrimitive` | data-less enums and newtypes |
//! | [`ToPrimitive`](derive@ToPrimitive) | `abaq_traits::ToPrimitive` | data-less enums and newtypes |
//! | [`AbaqOps`](derive@AbaqOps) | `Add`, `Sub`, `Mul`, `Div`, `Rem` of `core::ops` | newtypes |
//! | [`AbaqCast`](derive@AbaqCast) | `abaq_traits::AbaqCast` | newtypes |
//! | [`Zero`](derive@Zero), [`One`](derive@One) | `abaq_traits::Zero`, `abaq_traits::One` | newtypes |
//! | [`Abaq`](derive@Abaq) | `abaq_traits::Abaq` | newtypes |
//! | [`Float`](derive@Float) | `abaq_traits::Float` | newtypes |
//! | [`Signed`](derive@Signed) | `abaq_traits::Signed` | newtypes |
//! | [`Unsigned`](derive@Unsigned) | `abaq_traits::Unsigned` (a marker) | any struct, enum or union |
//! | [`AbaqAssignOps`](derive@AbaqAssignOps) | `AddAssign`, `SubAssign`, `MulAssign`, `DivAssign`, `RemAssign` of `core::ops` | newtypes |
//! | [`Neg`](derive@Neg) | `Neg` of `core::ops` | newtypes |
//!
//! A newtype is a tuple struct with exactly one field, such as
//! `struct Meters(f64);`.
//!
//! # Use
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
//! The trait library is a crate of its own that this package neither
//! contains nor depends on: the generated code names the crate that the
//! user's build knows as `abaq_traits`, and compiles against the traits it
//! defines. So real code lists `abaq_traits` among its dependencies in
//! `Cargo.toml`, beside this crate, under that name (or under another one,
//! given with the helper attribute, see [Explicit import](#explicit-import)):
//!
//! ```text
//! [dependencies]
//! abaq-derive = "…"
//! abaq_traits = "…"
//! ```
//!
//! The `abaq_traits/` directory of this crate's source repository is a
//! stand-in for that library, not published: the traits as the generated
//! code uses them, with impls for the primitive types, for the repository's
//! tests and examples. The examples in this documentation compile without any
//! `abaq_traits`: each one declares a small module `traits` with just the
//! traits it needs and names it with the helper attribute.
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
//! A generic newtype works the same, for every field type that has the
//! traits:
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
//! #     impl Zero for i32 {
//! #         fn zero() -> Self {
//! #             0
//! #         }
//! #         fn is_zero(&self) -> bool {
//! #             *self == 0
//! #         }
//! #     }
//! # }
//! use abaq_derive::{AbaqOps, Zero};
//! use traits::Zero;
//!
//! #[derive(Debug, Clone, Copy, PartialEq, AbaqOps, Zero)]
//! #[abaq_traits = "traits"]
//! struct Meters<T>(T);
//!
//! assert_eq!(Meters(1.5) + Meters(2.0), Meters(3.5));
//! assert_eq!(Meters(7) % Meters(2), Meters(1));
//! assert!(Meters::<f64>::zero().is_zero());
//! assert!(!Meters(5).is_zero());
//! ```
//!
//! Each derive's page shows the impl it writes.
//!
//! # Generic items
//!
//! An item with generic parameters or a where clause gets impls that carry
//! them the way the standard derives do: after `impl` the item's parameters in
//! order, with their bounds and without their defaults; after the type's name
//! the parameters' names; and a where clause of the item's own predicates
//! followed by what the derive needs of the field type, the type as the item
//! writes it. For `#[derive(Zero)]` on
//! `struct Meters<T: Copy = f64>(T) where T: Debug;` the impl reads (inside
//! the anonymous constant of [Explicit import](#explicit-import)):
//!
//! ```text
//! #[automatically_derived]
//! impl<T: Copy> _abaq_traits::Zero for Meters<T>
//! where
//!     T: Debug,
//!     T: _abaq_traits::Zero,
//! {
//!     // the methods shown on the page of `Zero`, with `T` for the field type
//! }
//! ```
//!
//! | derive | what its impls need of the field type `F` |
//! |---|---|
//! | `FromPrimitive`, `ToPrimitive` | on a newtype `F: FromPrimitive` or `F: ToPrimitive`; on an enum nothing |
//! | `AbaqOps` | `F: Add<Output = F>` for the impl of `Add`, and so on for `Sub`, `Mul`, `Div` and `Rem` |
//! | `AbaqCast`, `Zero`, `One`, `Abaq`, `Float`, `Signed` | `F: AbaqCast`, `F: Zero`, … (the derive's trait) |
//! | `Unsigned` | on a newtype `F: Unsigned`; on any other item nothing |
//! | `AbaqAssignOps` | `F: AddAssign` for the impl of `AddAssign`, and so on for `SubAssign`, `MulAssign`, `DivAssign` and `RemAssign` |
//! | `Neg` | `F: Neg<Output = F>` |
//!
//! So the traits hold for exactly the instances whose field type has them,
//! and where an instance is used whose field type lacks one, the compiler
//! says so there (`Meters<String>` has no `Zero` because `String` has none):
//!
//! ```compile_fail,E0277
//! # mod traits {
//! #     pub trait Zero: Sized {
//! #         fn zero() -> Self;
//! #         fn is_zero(&self) -> bool;
//! #     }
//! # }
//! #[derive(abaq_derive::Zero)]
//! #[abaq_traits = "traits"]
//! struct Meters<T>(T);
//!
//! let nothing = <Meters<String> as traits::Zero>::zero();
//! ```
//!
//! The field type may name the parameters anywhere inside (`Vec<T>`,
//! `<U as Unit>::Value`, `[T; N]`) or not at all:
//! `struct Digits<const N: usize>(f64);` gets `where f64: Zero`, which holds.
//! A bound that names no parameter is checked where the item is declared, so
//! `Zero` on `struct Digits<const N: usize>(String);` fails there, as it does
//! on `struct Digits(String);`. Lifetimes (with their outlives bounds), const
//! parameters and defaults are carried like type parameters. A data-less enum
//! cannot use a type or lifetime parameter, but it can carry a where clause.
//! An item without generic parameters and without a where clause gets impls
//! for its bare name, as the derives' pages show.
//!
//! The impls of a generic item are marked `#[automatically_derived]`, as the
//! standard derives' are, so that the compiler's lints take them for
//! generated code: `single_use_lifetimes` says nothing of the `'a` that
//! `impl<'a, T> Unsigned for Borrowed<'a, T>` names once. Those of an item
//! without generics carry no attribute.
//!
//! # Packed newtypes
//!
//! The field of a `#[repr(packed)]` or `#[repr(packed(N))]` newtype may be
//! misaligned, and Rust refuses a reference to it. Where a method passes a
//! reference to the field (`is_zero`, `is_one`, the conversions of
//! `ToPrimitive`, the methods of `Signed`), the derives of a packed item pass
//! a reference to a copy, `&{ self.0 }`, and the assigning operators of
//! `AbaqAssignOps` work on a copy that they write back into the field; so the
//! field type must be `Copy`, and on a generic item the impl requires it after
//! the derive's own bound:
//!
//! ```text
//! #[automatically_derived]
//! impl<T> _abaq_traits::Zero for Unalign<T>
//! where
//!     T: _abaq_traits::Zero,
//!     T: ::core::marker::Copy,
//! { /* … */ }
//! ```
//!
//! The other derives read the field by value or not at all and write the
//! same impls as for the item unpacked. Rust's own derives before 1.69 refuse
//! a packed item with type parameters, so there `Clone` and `Copy` are
//! written by hand:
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
//! use abaq_derive::Zero;
//! use traits::Zero;
//!
//! #[derive(Zero)]
//! #[abaq_traits = "traits"]
//! #[repr(C, packed)]
//! struct Unalign<T>(T);
//!
//! impl<T: Copy> Clone for Unalign<T> {
//!     fn clone(&self) -> Self {
//!         *self
//!     }
//! }
//! impl<T: Copy> Copy for Unalign<T> {}
//!
//! assert!(Unalign::<f64>::zero().is_zero());
//! assert!(!Unalign(2.5).is_zero());
//! ```
//!
//! # Explicit import
//!
//! By default the generated code reaches the traits through the crate
//! `abaq_traits`, imported privately next to the generated impls: every
//! derive's output sits in an anonymous constant of its own, so that the
//! import neither clashes with the user's names nor with the import of another
//! derive on the same item. For `#[derive(Zero)]` on `struct Meters(f64);`:
//!
//! ```text
//! const _: () = {
//!     extern crate abaq_traits as _abaq_traits;
//!     impl _abaq_traits::Zero for Meters {
//!         // the methods shown on the page of `Zero`
//!     }
//! };
//! ```
//!
//! A crate that knows `abaq_traits` under another name names that identifier
//! with the `abaq_traits` helper attribute on the item,
//! `#[abaq_traits = "some_other_ident"]`. The impls are then written at item
//! level, without the constant and the import, and name the traits through
//! that identifier as it resolves at the item
//! (`impl some_other_ident::FromPrimitive for Color`).
//!
//! A dependency renamed in `Cargo.toml`,
//! `nt = { package = "abaq_traits", path = "…" }`, is such a name: without the
//! attribute the compiler stops at each derive with
//!
//! ```text
//! error[E0463]: can't find crate for `abaq_traits`
//! ```
//!
//! and the fix is `#[abaq_traits = "nt"]`, the name `Cargo.toml` gives. No
//! `extern crate` line is needed: in the 2018 and later editions a dependency
//! is in scope under its name in every module. (`extern crate abaq_traits as
//! nt;` fails the same way, since the build knows no crate `abaq_traits`.) A
//! crate that imports the library under an alias of its own, with
//! `extern crate abaq_traits as some_other_ident;`, names the alias:
//!
//! ```
//! // A real crate writes `extern crate abaq_traits as some_other_ident;` here;
//! // the hidden module stands in for it.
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
//! The value is a string holding one identifier: a path such as `"a::b"` is
//! rejected (import it under one name first), and so is any value that is not
//! a string (`#[abaq_traits = 5]`, `#[abaq_traits]`). A keyword is rejected
//! too (`"fn"`, `"Self"`), but for `"crate"`, `"self"` and `"super"`, which
//! name the library imported at the crate's root, in the item's module or in
//! its parent (`use abaq_traits::{Zero, One};`), and `"gen"`, reserved from
//! the 2024 edition on, which the impls write `r#gen` (the name of
//! `extern crate abaq_traits as r#gen;` in every edition). Only the first
//! `abaq_traits` attribute of an item counts; one on a field, a variant or a
//! generic parameter is refused, as it would configure nothing. `AbaqOps`,
//! `AbaqAssignOps` and `Neg` name the operator traits of `core::ops` directly
//! and ignore the attribute.
//!
//! # Limits
//!
//! - Newtypes with a named field (`struct Meters { value: f64 }`) are not
//!   supported: every derive but `Unsigned` rejects them with a message that
//!   asks for a tuple struct. Structs with no field or with several, enums
//!   (other than the data-less enums of the two conversions) and unions are
//!   rejected as not being newtypes.
//! - Generated parameters and locals (`n`, `x`, `y`, `s`, `radix`, `a`, `b`,
//!   `other`, `base`, and `field` in the assigning operators of a packed
//!   item) and primitive type names are written at the derive's call
//!   site: a `const`, `static`, unit struct or const parameter of one of those
//!   parameter names in the item's scope, or a type alias or generic parameter
//!   named like a primitive type, breaks the generated code. Every other path
//!   is absolute (`::core::option::Option`) or goes through the trait library,
//!   so a crate's own `Option`, `Some`, `core` module or traits named like
//!   these do no harm, with or without `no_std` and `no_implicit_prelude`.
//! - `AbaqCast`'s method declares a type parameter `T`, or, when the item has
//!   a parameter `T`, the first of `T0`, `T1`, … that the item does not use. A
//!   type of the crate with that name, written in the field type
//!   (`struct Id(T);` for a `struct T;`), is read inside the method as the
//!   method's parameter, which breaks the generated code.
//! - Editions: the generated code compiles in the 2018, 2021 and 2024
//!   editions (2024 on the compilers that know it).
//! - Compilers: the newest stable Rust and Rust 1.63, the crate's
//!   `rust-version`. The derives' logic is C++17, compiled by the build script
//!   with the system's C++ compiler (`CXX`, default `c++`; `CXXFLAGS` and `AR`
//!   are honoured): g++ 10 or newer, or clang 12 or newer.

#![deny(missing_docs)]

mod bridge;
mod shared;

use proc_macro::TokenStream;

/// Derives `abaq_traits::FromPrimitive` for simple enums and newtypes.
///
/// An enum whose variants carry no data is built from the value of one of its
/// variants, explicit discriminants included; any other number, and any number
/// that no variant holds exactly, gives `None` (the module `traits` stands in
/// for `abaq_traits`, as in the crate documentation):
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
/// A newtype forwards every conversion to its inner type, which must already
/// implement `FromPrimitive`; on a generic newtype the impl requires it
/// (`where T: FromPrimitive` for `struct Meters<T>(T);`), while the enum form
/// asks nothing of an enum's parameters (see
/// [Generic items](crate#generic-items)).
/// Variants with data are rejected:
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
///
/// # Generated code
///
/// For the enum `Color` above the derive writes the impl below (here with
/// `#[abaq_traits = "traits"]`; without it the trait is named through
/// `_abaq_traits` inside the anonymous constant of the crate documentation).
/// Both methods compare through `i128`, which holds every discriminant and
/// every argument exactly:
///
/// ```
/// # mod traits {
/// #     pub trait FromPrimitive: Sized {
/// #         fn from_i64(n: i64) -> Option<Self>;
/// #         fn from_u64(n: u64) -> Option<Self>;
/// #     }
/// # }
/// # enum Color {
/// #     Red,
/// #     Blue,
/// #     Green = 42,
/// # }
/// impl traits::FromPrimitive for Color {
///     #[inline]
///     fn from_i64(n: i64) -> ::core::option::Option<Self> {
///         if n as i128 == Color::Red as i128 {
///             ::core::option::Option::Some(Color::Red)
///         } else if n as i128 == Color::Blue as i128 {
///             ::core::option::Option::Some(Color::Blue)
///         } else if n as i128 == Color::Green as i128 {
///             ::core::option::Option::Some(Color::Green)
///         } else {
///             ::core::option::Option::None
///         }
///     }
///     #[inline]
///     fn from_u64(n: u64) -> ::core::option::Option<Self> {
///         if n as i128 == Color::Red as i128 {
///             ::core::option::Option::Some(Color::Red)
///         } else if n as i128 == Color::Blue as i128 {
///             ::core::option::Option::Some(Color::Blue)
///         } else if n as i128 == Color::Green as i128 {
///             ::core::option::Option::Some(Color::Green)
///         } else {
///             ::core::option::Option::None
///         }
///     }
/// }
/// ```
///
/// Past 4,096 variants (a longer chain overflows the compiler's stack) the
/// comparisons are written once, in `from_i128`, as a `match` over one
/// constant per variant's value, whose nesting does not grow with the
/// variants; every other method converts its number to `i128` and calls it,
/// as for a 128-bit representation below. A generic enum, whose `Self` a
/// constant cannot name, finds there the index of the first equal value in
/// a constant array of the values and matches the index to its variant.
///
/// An enum of `#[repr(u128)]` or `#[repr(i128)]` compares in that type, in
/// `from_u128` or `from_i128`; `from_i64`, `from_u64` and the other 128-bit
/// method convert their number to it first (`None` where it cannot hold the
/// number), and `from_f32` and `from_f64` go through the representation
/// type's own conversion.
///
/// For a newtype, `struct Meters(f64);`, it writes fourteen methods, one per
/// primitive type, each forwarding to the inner type and wrapping its result
/// (abridged):
///
/// ```
/// # mod traits {
/// #     pub trait FromPrimitive: Sized {
/// #         fn from_i64(n: i64) -> Option<Self>;
/// #         fn from_u64(n: u64) -> Option<Self>;
/// #     }
/// #     impl FromPrimitive for f64 {
/// #         fn from_i64(n: i64) -> Option<Self> {
/// #             Some(n as f64)
/// #         }
/// #         fn from_u64(n: u64) -> Option<Self> {
/// #             Some(n as f64)
/// #         }
/// #     }
/// # }
/// # struct Meters(f64);
/// impl traits::FromPrimitive for Meters {
///     #[inline]
///     fn from_i64(n: i64) -> ::core::option::Option<Self> {
///         <f64 as traits::FromPrimitive>::from_i64(n).map(Meters)
///     }
///     #[inline]
///     fn from_u64(n: u64) -> ::core::option::Option<Self> {
///         <f64 as traits::FromPrimitive>::from_u64(n).map(Meters)
///     }
///     // … and the same for `from_isize`, `from_i8`, `from_i16`, `from_i32`,
///     // `from_i128`, `from_usize`, `from_u8`, `from_u16`, `from_u32`,
///     // `from_u128`, `from_f32` and `from_f64`.
/// }
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`, the impl carries the
/// parameter and requires `FromPrimitive` of the field type; its members are
/// those above with `T` for `f64` (abridged to the impl's header):
///
/// ```
/// # mod traits {
/// #     pub trait FromPrimitive {}
/// # }
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> traits::FromPrimitive for Meters<T> where T: traits::FromPrimitive {
///     // the fourteen conversions, forwarding to `T`
/// }
/// ```
#[proc_macro_derive(FromPrimitive, attributes(abaq_traits))]
pub fn from_primitive(input: TokenStream) -> TokenStream {
    bridge::expand(shared::FROM_PRIMITIVE, input)
}

/// Derives `abaq_traits::ToPrimitive` for simple enums and newtypes.
///
/// A variant of an enum whose variants carry no data converts to its value,
/// explicit discriminants included, or to `None` when the target type cannot
/// hold that value (the module `traits` stands in for `abaq_traits`, as in the
/// crate documentation):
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
/// Up to 4,096 variants `to_i64` and `to_u64` each match the variant; past
/// that the match is written once, in `to_i128`, and every other method
/// converts its value, as for a 128-bit representation.
///
/// A newtype forwards every conversion to its inner type, which must already
/// implement `ToPrimitive`; on a generic newtype the impl requires it
/// (`where T: ToPrimitive` for `struct Meters<T>(T);`), while the enum form
/// asks nothing of an enum's parameters (see
/// [Generic items](crate#generic-items)).
/// Variants with data are rejected:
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
///
/// # Generated code
///
/// For the enum `Color` above the derive writes the impl below (here with
/// `#[abaq_traits = "traits"]`; without it the trait is named through
/// `_abaq_traits` inside the anonymous constant of the crate documentation).
/// The value goes through `i128`, which holds every discriminant exactly, and
/// a checked conversion to the target type:
///
/// ```
/// # mod traits {
/// #     pub trait ToPrimitive {
/// #         fn to_i64(&self) -> Option<i64>;
/// #         fn to_u64(&self) -> Option<u64>;
/// #     }
/// # }
/// # enum Color {
/// #     Red,
/// #     Blue,
/// #     Green = 42,
/// # }
/// impl traits::ToPrimitive for Color {
///     #[inline]
///     fn to_i64(&self) -> ::core::option::Option<i64> {
///         <i64 as ::core::convert::TryFrom<i128>>::try_from(match *self {
///             Color::Red => Color::Red as i128,
///             Color::Blue => Color::Blue as i128,
///             Color::Green => Color::Green as i128,
///         })
///         .ok()
///     }
///     #[inline]
///     fn to_u64(&self) -> ::core::option::Option<u64> {
///         <u64 as ::core::convert::TryFrom<i128>>::try_from(match *self {
///             Color::Red => Color::Red as i128,
///             Color::Blue => Color::Blue as i128,
///             Color::Green => Color::Green as i128,
///         })
///         .ok()
///     }
/// }
/// ```
///
/// An enum of `#[repr(u128)]` or `#[repr(i128)]` gives its value in that
/// type, from `to_u128` or `to_i128`; `to_i64`, `to_u64` and the other 128-bit
/// method convert it with `TryFrom`, and `to_f32` and `to_f64` go through the
/// representation type's own conversion.
///
/// For a newtype, `struct Meters(f64);`, it writes fourteen methods, one per
/// primitive type, each forwarding to the inner type (abridged):
///
/// ```
/// # mod traits {
/// #     pub trait ToPrimitive {
/// #         fn to_i64(&self) -> Option<i64>;
/// #         fn to_u64(&self) -> Option<u64>;
/// #     }
/// #     impl ToPrimitive for f64 {
/// #         fn to_i64(&self) -> Option<i64> {
/// #             Some(*self as i64)
/// #         }
/// #         fn to_u64(&self) -> Option<u64> {
/// #             Some(*self as u64)
/// #         }
/// #     }
/// # }
/// # struct Meters(f64);
/// impl traits::ToPrimitive for Meters {
///     #[inline]
///     fn to_i64(&self) -> ::core::option::Option<i64> {
///         <f64 as traits::ToPrimitive>::to_i64(&self.0)
///     }
///     #[inline]
///     fn to_u64(&self) -> ::core::option::Option<u64> {
///         <f64 as traits::ToPrimitive>::to_u64(&self.0)
///     }
///     // … and the same for `to_isize`, `to_i8`, `to_i16`, `to_i32`,
///     // `to_i128`, `to_usize`, `to_u8`, `to_u16`, `to_u32`, `to_u128`,
///     // `to_f32` and `to_f64`.
/// }
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`, the impl carries the
/// parameter and requires `ToPrimitive` of the field type; its members are those
/// above with `T` for `f64` (abridged to the impl's header):
///
/// ```
/// # mod traits {
/// #     pub trait ToPrimitive {}
/// # }
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> traits::ToPrimitive for Meters<T> where T: traits::ToPrimitive {
///     // the fourteen conversions, forwarding to `T`
/// }
/// ```
#[proc_macro_derive(ToPrimitive, attributes(abaq_traits))]
pub fn to_primitive(input: TokenStream) -> TokenStream {
    bridge::expand(shared::TO_PRIMITIVE, input)
}

/// Implements the five operators `Add`, `Sub`, `Mul`, `Div` and `Rem` of
/// `core::ops` for newtypes, each with `Self` as the right-hand side and as
/// the `Output`, forwarded to the inner type. The inner type must implement
/// each of them with itself as right-hand side and output; on a generic
/// newtype each impl requires its operator (`where T: Add<Output = T>` for
/// the `Add` of `struct Meters<T>(T);`, see
/// [Generic items](crate#generic-items)).
///
/// No trait of `abaq_traits` is implemented: its `AbaqOps` is the bundle of
/// those five operators (an alias with a blanket impl), which a type has as
/// soon as it has the five.
///
/// # Generated code
///
/// The impls name the operator traits by their absolute paths in `core::ops`,
/// so this derive takes no `abaq_traits` attribute and writes its impls at
/// item level, without the anonymous constant. For `struct Meters(f64);`
/// (abridged):
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # struct Meters(f64);
/// impl ::core::ops::Add for Meters {
///     type Output = Self;
///     #[inline]
///     fn add(self, other: Self) -> Self {
///         Meters(<f64 as ::core::ops::Add>::add(self.0, other.0))
///     }
/// }
/// // … and the same impl for `Sub` (`sub`), `Mul` (`mul`), `Div` (`div`) and
/// // `Rem` (`rem`).
/// # assert_eq!(Meters(1.5) + Meters(2.0), Meters(3.5));
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`, each impl carries the
/// parameter and requires its operator of the field type, with the field type
/// as the result (abridged):
///
/// ```
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> ::core::ops::Add for Meters<T> where T: ::core::ops::Add<Output = T> {
///     type Output = Self;
///     #[inline]
///     fn add(self, other: Self) -> Self {
///         Meters(<T as ::core::ops::Add>::add(self.0, other.0))
///     }
/// }
/// // … and the same impl for `Sub`, `Mul`, `Div` and `Rem`.
/// ```
#[proc_macro_derive(AbaqOps)]
pub fn abaq_ops(input: TokenStream) -> TokenStream {
    bridge::expand(shared::ABAQ_OPS, input)
}

/// Derives `abaq_traits::AbaqCast` for newtypes. The inner type must already
/// implement `AbaqCast`; on a generic newtype the impl requires it
/// (`where T: AbaqCast` for `struct Meters<T>(T);`, see
/// [Generic items](crate#generic-items)).
///
/// # Generated code
///
/// For `struct Meters(f64);` with `#[abaq_traits = "traits"]` (without it the
/// trait is named through `_abaq_traits` inside the anonymous constant of the
/// crate documentation):
///
/// ```
/// # mod traits {
/// #     pub trait ToPrimitive {
/// #         fn to_f64(&self) -> Option<f64>;
/// #     }
/// #     pub trait AbaqCast: Sized {
/// #         fn from<T: ToPrimitive>(n: T) -> Option<Self>;
/// #     }
/// #     impl AbaqCast for f64 {
/// #         fn from<T: ToPrimitive>(n: T) -> Option<Self> {
/// #             n.to_f64()
/// #         }
/// #     }
/// # }
/// # struct Meters(f64);
/// impl traits::AbaqCast for Meters {
///     #[inline]
///     fn from<T: traits::ToPrimitive>(n: T) -> ::core::option::Option<Self> {
///         <f64 as traits::AbaqCast>::from(n).map(Meters)
///     }
/// }
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`, the impl carries the
/// parameter and requires `AbaqCast` of the field type. The method's own type
/// parameter then takes the first of `T0`, `T1`, … that the item does not
/// use, so that it does not hide the item's `T`:
///
/// ```
/// # mod traits {
/// #     pub trait ToPrimitive {
/// #         fn to_f64(&self) -> Option<f64>;
/// #     }
/// #     pub trait AbaqCast: Sized {
/// #         fn from<T: ToPrimitive>(n: T) -> Option<Self>;
/// #     }
/// # }
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> traits::AbaqCast for Meters<T> where T: traits::AbaqCast {
///     #[inline]
///     fn from<T0: traits::ToPrimitive>(n: T0) -> ::core::option::Option<Self> {
///         <T as traits::AbaqCast>::from(n).map(Meters)
///     }
/// }
/// ```
#[proc_macro_derive(AbaqCast, attributes(abaq_traits))]
pub fn abaq_cast(input: TokenStream) -> TokenStream {
    bridge::expand(shared::ABAQ_CAST, input)
}

/// Derives `abaq_traits::Zero` for newtypes. The inner type must already
/// implement `Zero`; on a generic newtype the impl requires it
/// (`where T: Zero` for `struct Meters<T>(T);`, see
/// [Generic items](crate#generic-items)).
///
/// # Generated code
///
/// For `struct Meters(f64);` with `#[abaq_traits = "traits"]` (without it the
/// trait is named through `_abaq_traits` inside the anonymous constant of the
/// crate documentation):
///
/// ```
/// # mod traits {
/// #     pub trait Zero: Sized {
/// #         fn zero() -> Self;
/// #         fn is_zero(&self) -> bool;
/// #     }
/// #     impl Zero for f64 {
/// #         fn zero() -> Self {
/// #             0.0
/// #         }
/// #         fn is_zero(&self) -> bool {
/// #             *self == 0.0
/// #         }
/// #     }
/// # }
/// # struct Meters(f64);
/// impl traits::Zero for Meters {
///     #[inline]
///     fn zero() -> Self {
///         Meters(<f64 as traits::Zero>::zero())
///     }
///     #[inline]
///     fn is_zero(&self) -> bool {
///         <f64 as traits::Zero>::is_zero(&self.0)
///     }
/// }
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`, the impl carries the
/// parameter and requires `Zero` of the field type; its members are those
/// above with `T` for `f64` (abridged to the impl's header):
///
/// ```
/// # mod traits {
/// #     pub trait Zero {}
/// # }
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> traits::Zero for Meters<T> where T: traits::Zero {
///     // `zero` and `is_zero`, forwarding to `T`
/// }
/// ```
///
/// The field of a packed newtype, `#[repr(packed)] struct Meters<T>(T);`, may
/// be misaligned, and Rust refuses a reference to it: `is_zero` passes a
/// reference to a copy instead, and a generic item asks `Copy` of the field
/// type as well (see [Packed newtypes](crate#packed-newtypes)):
///
/// ```
/// # mod traits {
/// #     pub trait Zero: Sized {
/// #         fn zero() -> Self;
/// #         fn is_zero(&self) -> bool;
/// #     }
/// # }
/// # #[repr(packed)]
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> traits::Zero for Meters<T> where T: traits::Zero, T: ::core::marker::Copy {
///     #[inline]
///     fn zero() -> Self {
///         Meters(<T as traits::Zero>::zero())
///     }
///     #[inline]
///     fn is_zero(&self) -> bool {
///         <T as traits::Zero>::is_zero(&{ self.0 })
///     }
/// }
/// ```
#[proc_macro_derive(Zero, attributes(abaq_traits))]
pub fn zero(input: TokenStream) -> TokenStream {
    bridge::expand(shared::ZERO, input)
}

/// Derives `abaq_traits::One` for newtypes. The inner type must already
/// implement `One`; on a generic newtype the impl requires it
/// (`where T: One` for `struct Meters<T>(T);`, see
/// [Generic items](crate#generic-items)).
///
/// # Generated code
///
/// For `struct Meters(f64);` with `#[abaq_traits = "traits"]` (without it the
/// trait is named through `_abaq_traits` inside the anonymous constant of the
/// crate documentation):
///
/// ```
/// # mod traits {
/// #     pub trait One: Sized {
/// #         fn one() -> Self;
/// #         fn is_one(&self) -> bool;
/// #     }
/// #     impl One for f64 {
/// #         fn one() -> Self {
/// #             1.0
/// #         }
/// #         fn is_one(&self) -> bool {
/// #             *self == 1.0
/// #         }
/// #     }
/// # }
/// # struct Meters(f64);
/// impl traits::One for Meters {
///     #[inline]
///     fn one() -> Self {
///         Meters(<f64 as traits::One>::one())
///     }
///     #[inline]
///     fn is_one(&self) -> bool {
///         <f64 as traits::One>::is_one(&self.0)
///     }
/// }
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`, the impl carries the
/// parameter and requires `One` of the field type; its members are those
/// above with `T` for `f64` (abridged to the impl's header):
///
/// ```
/// # mod traits {
/// #     pub trait One {}
/// # }
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> traits::One for Meters<T> where T: traits::One {
///     // `one` and `is_one`, forwarding to `T`
/// }
/// ```
#[proc_macro_derive(One, attributes(abaq_traits))]
pub fn one(input: TokenStream) -> TokenStream {
    bridge::expand(shared::ONE, input)
}

/// Derives `abaq_traits::Abaq` for newtypes. The inner type must already
/// implement `Abaq`; on a generic newtype the impl requires it
/// (`where T: Abaq` for `struct Mask<T>(T);`, see
/// [Generic items](crate#generic-items)).
///
/// # Generated code
///
/// The newtype parses as its inner type does and keeps the inner type's error.
/// For `struct Mask(u32);` with `#[abaq_traits = "traits"]` (without it the
/// trait is named through `_abaq_traits` inside the anonymous constant of the
/// crate documentation):
///
/// ```
/// # mod traits {
/// #     pub trait Abaq: Sized {
/// #         type FromStrRadixErr;
/// #         fn from_str_radix(s: &str, radix: u32) -> Result<Self, Self::FromStrRadixErr>;
/// #     }
/// #     impl Abaq for u32 {
/// #         type FromStrRadixErr = std::num::ParseIntError;
/// #         fn from_str_radix(s: &str, radix: u32) -> Result<Self, Self::FromStrRadixErr> {
/// #             u32::from_str_radix(s, radix)
/// #         }
/// #     }
/// # }
/// # struct Mask(u32);
/// impl traits::Abaq for Mask {
///     type FromStrRadixErr = <u32 as traits::Abaq>::FromStrRadixErr;
///     #[inline]
///     fn from_str_radix(s: &str, radix: u32) -> ::core::result::Result<Self, Self::FromStrRadixErr> {
///         <u32 as traits::Abaq>::from_str_radix(s, radix).map(Mask)
///     }
/// }
/// ```
///
/// For a generic newtype, `struct Mask<T>(T);`, the impl carries the
/// parameter and requires `Abaq` of the field type; its members are those
/// above with `T` for `u32` (abridged to the impl's header):
///
/// ```
/// # mod traits {
/// #     pub trait Abaq {}
/// # }
/// # struct Mask<T>(T);
/// #[automatically_derived]
/// impl<T> traits::Abaq for Mask<T> where T: traits::Abaq {
///     // `type FromStrRadixErr = <T as traits::Abaq>::FromStrRadixErr;` and
///     // `from_str_radix`, forwarding to `T`
/// }
/// ```
#[proc_macro_derive(Abaq, attributes(abaq_traits))]
pub fn abaq(input: TokenStream) -> TokenStream {
    bridge::expand(shared::ABAQ, input)
}

/// Derives `abaq_traits::Float` for newtypes. The inner type must already
/// implement `Float`; on a generic newtype the impl requires it
/// (`where T: Float` for `struct Meters<T>(T);`, see
/// [Generic items](crate#generic-items)).
///
/// # Generated code
///
/// All 57 methods of the trait, each forwarding to the inner type: operands of
/// the newtype's own type are unwrapped to the field and results of that type
/// wrapped back. For `struct Meters(f64);` with `#[abaq_traits = "traits"]`
/// (without it the trait is named through `_abaq_traits` inside the anonymous
/// constant of the crate documentation), abridged to five methods:
///
/// ```
/// # mod traits {
/// #     pub trait Float: Sized {
/// #         fn nan() -> Self;
/// #         fn is_nan(self) -> bool;
/// #         fn floor(self) -> Self;
/// #         fn powf(self, n: Self) -> Self;
/// #         fn sin_cos(self) -> (Self, Self);
/// #     }
/// #     impl Float for f64 {
/// #         fn nan() -> Self {
/// #             f64::NAN
/// #         }
/// #         fn is_nan(self) -> bool {
/// #             f64::is_nan(self)
/// #         }
/// #         fn floor(self) -> Self {
/// #             f64::floor(self)
/// #         }
/// #         fn powf(self, n: Self) -> Self {
/// #             f64::powf(self, n)
/// #         }
/// #         fn sin_cos(self) -> (Self, Self) {
/// #             f64::sin_cos(self)
/// #         }
/// #     }
/// # }
/// # struct Meters(f64);
/// impl traits::Float for Meters {
///     #[inline]
///     fn nan() -> Self {
///         Meters(<f64 as traits::Float>::nan())
///     }
///     #[inline]
///     fn is_nan(self) -> bool {
///         <f64 as traits::Float>::is_nan(self.0)
///     }
///     #[inline]
///     fn floor(self) -> Self {
///         Meters(<f64 as traits::Float>::floor(self.0))
///     }
///     #[inline]
///     fn powf(self, n: Self) -> Self {
///         Meters(<f64 as traits::Float>::powf(self.0, n.0))
///     }
///     #[inline]
///     fn sin_cos(self) -> (Self, Self) {
///         let (x, y) = <f64 as traits::Float>::sin_cos(self.0);
///         (Meters(x), Meters(y))
///     }
///     // … and 52 more in the same shapes, from `infinity` to `to_radians`
///     // (`powi(self, n: i32)` passes its `i32` through; `classify` and
///     // `integer_decode` return the inner type's result unchanged).
/// }
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`, the impl carries the
/// parameter and requires `Float` of the field type; its members are those
/// above with `T` for `f64` (abridged to the impl's header):
///
/// ```
/// # mod traits {
/// #     pub trait Float {}
/// # }
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> traits::Float for Meters<T> where T: traits::Float {
///     // the 57 methods, forwarding to `T`
/// }
/// ```
#[proc_macro_derive(Float, attributes(abaq_traits))]
pub fn float(input: TokenStream) -> TokenStream {
    bridge::expand(shared::FLOAT, input)
}

/// Derives `abaq_traits::Signed` for newtypes. The inner type must already
/// implement `Signed`; on a generic newtype the impl requires it
/// (`where T: Signed` for `struct Meters<T>(T);`, see
/// [Generic items](crate#generic-items)).
///
/// # Generated code
///
/// For `struct Meters(f64);` with `#[abaq_traits = "traits"]` (without it the
/// trait is named through `_abaq_traits` inside the anonymous constant of the
/// crate documentation):
///
/// ```
/// # mod traits {
/// #     pub trait Signed: Sized {
/// #         fn abs(&self) -> Self;
/// #         fn abs_sub(&self, other: &Self) -> Self;
/// #         fn signum(&self) -> Self;
/// #         fn is_positive(&self) -> bool;
/// #         fn is_negative(&self) -> bool;
/// #     }
/// #     impl Signed for f64 {
/// #         fn abs(&self) -> Self {
/// #             f64::abs(*self)
/// #         }
/// #         fn abs_sub(&self, other: &Self) -> Self {
/// #             if *self <= *other { 0.0 } else { *self - *other }
/// #         }
/// #         fn signum(&self) -> Self {
/// #             f64::signum(*self)
/// #         }
/// #         fn is_positive(&self) -> bool {
/// #             *self > 0.0
/// #         }
/// #         fn is_negative(&self) -> bool {
/// #             *self < 0.0
/// #         }
/// #     }
/// # }
/// # struct Meters(f64);
/// impl traits::Signed for Meters {
///     #[inline]
///     fn abs(&self) -> Self {
///         Meters(<f64 as traits::Signed>::abs(&self.0))
///     }
///     #[inline]
///     fn abs_sub(&self, other: &Self) -> Self {
///         Meters(<f64 as traits::Signed>::abs_sub(&self.0, &other.0))
///     }
///     #[inline]
///     fn signum(&self) -> Self {
///         Meters(<f64 as traits::Signed>::signum(&self.0))
///     }
///     #[inline]
///     fn is_positive(&self) -> bool {
///         <f64 as traits::Signed>::is_positive(&self.0)
///     }
///     #[inline]
///     fn is_negative(&self) -> bool {
///         <f64 as traits::Signed>::is_negative(&self.0)
///     }
/// }
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`, the impl carries the
/// parameter and requires `Signed` of the field type; its members are those
/// above with `T` for `f64` (abridged to the impl's header):
///
/// ```
/// # mod traits {
/// #     pub trait Signed {}
/// # }
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> traits::Signed for Meters<T> where T: traits::Signed {
///     // the five methods, forwarding to `T`
/// }
/// ```
#[proc_macro_derive(Signed, attributes(abaq_traits))]
pub fn signed(input: TokenStream) -> TokenStream {
    bridge::expand(shared::SIGNED, input)
}

/// Derives `abaq_traits::Unsigned`, a marker without methods, for any struct,
/// enum or union: the impl is empty and forwards nothing to a field.
///
/// What the compiler checks of the inner type is what the impl names: on a
/// newtype without generic parameters nothing, so
/// `#[derive(Unsigned)] struct Label(String);` compiles; on a generic newtype
/// the impl requires `Unsigned` of the field type (`where T: Unsigned` for
/// `struct Count<T>(T);`), so `Count<u32>` is `Unsigned` and `Count<String>`
/// is not. On any other generic item the impl asks nothing of the parameters
/// (see [Generic items](crate#generic-items)). Whether a type may be called
/// unsigned is the deriving code's to decide: one that can hold negative
/// values should not derive it.
///
/// # Generated code
///
/// For `struct Count(u32);` with `#[abaq_traits = "traits"]` (without it the
/// trait is named through `_abaq_traits` inside the anonymous constant of the
/// crate documentation):
///
/// ```
/// # mod traits {
/// #     pub trait Unsigned {}
/// # }
/// # struct Count(u32);
/// impl traits::Unsigned for Count {}
/// ```
///
/// For a generic newtype, `struct Count<T>(T);`, the impl carries the parameter
/// and requires `Unsigned` of the field type:
///
/// ```
/// # mod traits {
/// #     pub trait Unsigned {}
/// # }
/// # struct Count<T>(T);
/// #[automatically_derived]
/// impl<T> traits::Unsigned for Count<T> where T: traits::Unsigned {}
/// ```
#[proc_macro_derive(Unsigned, attributes(abaq_traits))]
pub fn unsigned(input: TokenStream) -> TokenStream {
    bridge::expand(shared::UNSIGNED, input)
}

/// Implements the five assigning operators `AddAssign`, `SubAssign`,
/// `MulAssign`, `DivAssign` and `RemAssign` of `core::ops` for newtypes (`x
/// += y`, …), each with `Self` as the right-hand side, forwarded to the inner
/// type. The inner type must implement each of them with itself as
/// right-hand side; on a generic newtype each impl requires its operator
/// (`where T: AddAssign` for the `AddAssign` of `struct Meters<T>(T);`, see
/// [Generic items](crate#generic-items)).
///
/// No trait of `abaq_traits` is implemented: its `AbaqAssignOps` is the
/// bundle of those five operators (an alias with a blanket impl), which a
/// type has as soon as it has the five.
///
/// # Generated code
///
/// Like those of [`AbaqOps`](derive@AbaqOps), the impls name the operator
/// traits by their absolute paths in `core::ops`, so this derive takes no
/// `abaq_traits` attribute and writes its impls at item level, without the
/// anonymous constant. For `struct Meters(f64);` (abridged):
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # struct Meters(f64);
/// impl ::core::ops::AddAssign for Meters {
///     #[inline]
///     fn add_assign(&mut self, other: Self) {
///         <f64 as ::core::ops::AddAssign>::add_assign(&mut self.0, other.0)
///     }
/// }
/// // … and the same impl for `SubAssign` (`sub_assign`), `MulAssign`
/// // (`mul_assign`), `DivAssign` (`div_assign`) and `RemAssign` (`rem_assign`).
/// # let mut m = Meters(1.5);
/// # m += Meters(2.0);
/// # assert_eq!(m, Meters(3.5));
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`, each impl carries the
/// parameter and requires its operator of the field type (abridged):
///
/// ```
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> ::core::ops::AddAssign for Meters<T> where T: ::core::ops::AddAssign {
///     #[inline]
///     fn add_assign(&mut self, other: Self) {
///         <T as ::core::ops::AddAssign>::add_assign(&mut self.0, other.0)
///     }
/// }
/// // … and the same impl for `SubAssign`, `MulAssign`, `DivAssign` and
/// // `RemAssign`.
/// ```
///
/// The field of a packed newtype takes no reference: the operator works on a
/// copy, which goes back into the field, and a generic item's impls require
/// the copy (see [Packed newtypes](crate#packed-newtypes)). For
/// `#[repr(packed)] struct Meters<T>(T);` (abridged):
///
/// ```
/// # #[repr(packed)]
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> ::core::ops::AddAssign for Meters<T>
/// where
///     T: ::core::ops::AddAssign,
///     T: ::core::marker::Copy
/// {
///     #[inline]
///     fn add_assign(&mut self, other: Self) {
///         let mut field = self.0;
///         <T as ::core::ops::AddAssign>::add_assign(&mut field, other.0);
///         self.0 = field;
///     }
/// }
/// // … and the same impl for `SubAssign`, `MulAssign`, `DivAssign` and
/// // `RemAssign`.
/// # let mut m = Meters(1.5);
/// # m += Meters(2.0);
/// # let Meters(v) = m;
/// # assert_eq!(v, 3.5);
/// ```
#[proc_macro_derive(AbaqAssignOps)]
pub fn abaq_assign_ops(input: TokenStream) -> TokenStream {
    bridge::expand(shared::ABAQ_ASSIGN_OPS, input)
}

/// Implements the negation `Neg` of `core::ops` for newtypes (`-x`), with
/// `Self` as the `Output`, forwarded to the inner type. The inner type must
/// implement it with itself as output; on a generic newtype the impl requires
/// it (`where T: Neg<Output = T>` for `struct Meters<T>(T);`, see
/// [Generic items](crate#generic-items)), so `-Meters(1u8)` is refused where
/// it is written. Without parameters the impl is checked where the item is
/// declared, so a field type without negation fails at the derive:
///
/// ```compile_fail,E0277
/// #[derive(abaq_derive::Neg)]
/// struct Byte(u8);
/// ```
///
/// # Generated code
///
/// The impl names the trait by its absolute path in `core::ops`, so this
/// derive takes no `abaq_traits` attribute and writes its impl at item level,
/// without the anonymous constant. For `struct Meters(f64);`:
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # struct Meters(f64);
/// impl ::core::ops::Neg for Meters {
///     type Output = Self;
///     #[inline]
///     fn neg(self) -> Self {
///         Meters(<f64 as ::core::ops::Neg>::neg(self.0))
///     }
/// }
/// # assert_eq!(-Meters(1.5), Meters(-1.5));
/// ```
///
/// For a generic newtype, `struct Meters<T>(T);`:
///
/// ```
/// # struct Meters<T>(T);
/// #[automatically_derived]
/// impl<T> ::core::ops::Neg for Meters<T> where T: ::core::ops::Neg<Output = T> {
///     type Output = Self;
///     #[inline]
///     fn neg(self) -> Self {
///         Meters(<T as ::core::ops::Neg>::neg(self.0))
///     }
/// }
/// ```
#[proc_macro_derive(Neg)]
pub fn neg(input: TokenStream) -> TokenStream {
    bridge::expand(shared::NEG, input)
}
