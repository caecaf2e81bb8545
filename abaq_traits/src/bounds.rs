//! The least and the greatest value of a type.

/// A type with a least and a greatest value.
pub trait Bounded {
    /// Returns the least value: `MIN` of the primitive types (for floats the
    /// most negative finite value).
    fn min_value() -> Self;
    /// Returns the greatest value: `MAX` of the primitive types (for floats
    /// the greatest finite value).
    fn max_value() -> Self;
}

macro_rules! bounded_impls {
    ($($t:ident)*) => {$(
        impl Bounded for $t {
            #[inline]
            fn min_value() -> Self {
                $t::MIN
            }

            #[inline]
            fn max_value() -> Self {
                $t::MAX
            }
        }
    )*};
}

bounded_impls!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize f32 f64);
