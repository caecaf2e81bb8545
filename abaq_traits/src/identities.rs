//! The additive and multiplicative identities.

/// A type with an additive identity.
pub trait Zero: Sized {
    /// Returns the additive identity, `0`.
    fn zero() -> Self;

    /// Tells whether the value is the additive identity (for floats, `-0.0`
    /// counts as zero).
    fn is_zero(&self) -> bool;
}

/// A type with a multiplicative identity.
pub trait One: Sized {
    /// Returns the multiplicative identity, `1`.
    fn one() -> Self;

    /// Tells whether the value is the multiplicative identity.
    fn is_one(&self) -> bool;
}

macro_rules! identity_impls {
    ($zero:expr, $one:expr; $($t:ident)*) => {$(
        impl Zero for $t {
            #[inline]
            fn zero() -> Self {
                $zero
            }

            #[inline]
            fn is_zero(&self) -> bool {
                *self == $zero
            }
        }

        impl One for $t {
            #[inline]
            fn one() -> Self {
                $one
            }

            #[inline]
            fn is_one(&self) -> bool {
                *self == $one
            }
        }
    )*};
}

identity_impls!(0, 1; i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize);
identity_impls!(0.0, 1.0; f32 f64);
