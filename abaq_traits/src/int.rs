//! The primitive integers' bit operations, as one trait.

use core::ops::{BitAnd, BitOr, BitXor, Not, Shl, Shr};

use crate::{Abaq, AbaqCast, Bounded, CheckedAdd, CheckedDiv, CheckedMul, CheckedSub, Saturating};

/// A primitive integer: its operators, bounds, checked and saturating
/// arithmetic, and the bit operations below.
///
/// On the primitive types every method is the inherent method of the same
/// name, but for the shifts of a given signedness: `signed_shl` and
/// `signed_shr` shift the value as the signed type of its width (`signed_shr`
/// fills with the sign bit), `unsigned_shl` and `unsigned_shr` as the
/// unsigned type (`unsigned_shr` fills with zeros). A shift by the type's
/// width or more overflows as `<<` and `>>` do.
pub trait PrimInt:
    Sized
    + Copy
    + Abaq
    + AbaqCast
    + Bounded
    + PartialOrd
    + Ord
    + Eq
    + Not<Output = Self>
    + BitAnd<Output = Self>
    + BitOr<Output = Self>
    + BitXor<Output = Self>
    + Shl<usize, Output = Self>
    + Shr<usize, Output = Self>
    + CheckedAdd<Output = Self>
    + CheckedSub<Output = Self>
    + CheckedMul<Output = Self>
    + CheckedDiv<Output = Self>
    + Saturating
{
    /// Returns the number of ones in the binary representation.
    fn count_ones(self) -> u32;
    /// Returns the number of zeros in the binary representation.
    fn count_zeros(self) -> u32;
    /// Returns the number of leading ones; by default the leading zeros of
    /// `!self`.
    fn leading_ones(self) -> u32 {
        (!self).leading_zeros()
    }
    /// Returns the number of leading zeros.
    fn leading_zeros(self) -> u32;
    /// Returns the number of trailing ones; by default the trailing zeros of
    /// `!self`.
    fn trailing_ones(self) -> u32 {
        (!self).trailing_zeros()
    }
    /// Returns the number of trailing zeros.
    fn trailing_zeros(self) -> u32;
    /// Rotates the bits left by `n`, the bits shifted out coming in at the
    /// right.
    fn rotate_left(self, n: u32) -> Self;
    /// Rotates the bits right by `n`, the bits shifted out coming in at the
    /// left.
    fn rotate_right(self, n: u32) -> Self;
    /// Shifts left by `n` as the signed type of the same width.
    fn signed_shl(self, n: u32) -> Self;
    /// Shifts right by `n` as the signed type of the same width, filling with
    /// the sign bit.
    fn signed_shr(self, n: u32) -> Self;
    /// Shifts left by `n` as the unsigned type of the same width.
    fn unsigned_shl(self, n: u32) -> Self;
    /// Shifts right by `n` as the unsigned type of the same width, filling
    /// with zeros.
    fn unsigned_shr(self, n: u32) -> Self;
    /// Reverses the order of the bytes.
    fn swap_bytes(self) -> Self;
    /// Reverses the order of the bits.
    fn reverse_bits(self) -> Self;
    /// Converts from big endian to the target's byte order.
    fn from_be(x: Self) -> Self;
    /// Converts from little endian to the target's byte order.
    fn from_le(x: Self) -> Self;
    /// Converts to big endian from the target's byte order.
    fn to_be(self) -> Self;
    /// Converts to little endian from the target's byte order.
    fn to_le(self) -> Self;
    /// Raises to the power `exp`, overflowing as `pow` does.
    fn pow(self, exp: u32) -> Self;
}

macro_rules! prim_int_impls {
    ($($t:ident $signed:ident $unsigned:ident),*) => {$(
        impl PrimInt for $t {
            prim_int_impls!(@counts $t; count_ones count_zeros leading_ones leading_zeros
                trailing_ones trailing_zeros);
            prim_int_impls!(@by_n $t; rotate_left rotate_right pow);
            prim_int_impls!(@unary $t; swap_bytes reverse_bits to_be to_le);

            #[inline]
            fn signed_shl(self, n: u32) -> Self {
                ((self as $signed) << n) as $t
            }

            #[inline]
            fn signed_shr(self, n: u32) -> Self {
                ((self as $signed) >> n) as $t
            }

            #[inline]
            fn unsigned_shl(self, n: u32) -> Self {
                ((self as $unsigned) << n) as $t
            }

            #[inline]
            fn unsigned_shr(self, n: u32) -> Self {
                ((self as $unsigned) >> n) as $t
            }

            #[inline]
            fn from_be(x: Self) -> Self {
                $t::from_be(x)
            }

            #[inline]
            fn from_le(x: Self) -> Self {
                $t::from_le(x)
            }
        }
    )*};
    (@counts $t:ident; $($method:ident)*) => {$(
        #[inline]
        fn $method(self) -> u32 {
            $t::$method(self)
        }
    )*};
    (@by_n $t:ident; $($method:ident)*) => {$(
        #[inline]
        fn $method(self, n: u32) -> Self {
            $t::$method(self, n)
        }
    )*};
    (@unary $t:ident; $($method:ident)*) => {$(
        #[inline]
        fn $method(self) -> Self {
            $t::$method(self)
        }
    )*};
}

prim_int_impls!(
    i8 i8 u8, i16 i16 u16, i32 i32 u32, i64 i64 u64, i128 i128 u128, isize isize usize,
    u8 i8 u8, u16 i16 u16, u32 i32 u32, u64 i64 u64, u128 i128 u128, usize isize usize
);
