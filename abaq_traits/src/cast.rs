//! Checked conversions between user types and the primitive numbers.

use core::convert::TryFrom;

/// Truncates the `f64` expression `$n` toward zero and converts it to the
/// integer type `$dst` when the truncated value lies in that type's range.
///
/// Both bounds are powers of two and therefore exact in `f64`: the lower one
/// is `MIN` (zero or minus a power of two), the upper one `MAX + 1`, written
/// as `(MAX / 2 + 1) * 2` so that it does not overflow. NaN fails both
/// comparisons, and so do the infinities.
macro_rules! trunc_to {
    ($dst:ident, $n:expr) => {{
        let t: f64 = ($n).trunc();
        let lo = $dst::MIN as f64;
        let hi = ($dst::MAX / 2 + 1) as f64 * 2.0;
        if t >= lo && t < hi {
            Some(t as $dst)
        } else {
            None
        }
    }};
}

/// Narrows an `f64` to `f32`: NaN and the infinities carry over, a finite
/// value is rounded to the nearest `f32`, and a finite value whose nearest
/// `f32` would be infinite gives `None`.
fn narrow_f64(n: f64) -> Option<f32> {
    let x = n as f32;
    if n.is_finite() && x.is_infinite() {
        None
    } else {
        Some(x)
    }
}

/// Keeps an `f32` obtained from an integer, unless the integer was too large
/// for `f32` and rounded to infinity.
fn finite_f32(x: f32) -> Option<f32> {
    if x.is_finite() {
        Some(x)
    } else {
        None
    }
}

/// A type that can be built from primitive numbers.
///
/// Each method returns `None` when the number has no counterpart in the type.
/// Only `from_i64` and `from_u64` are required; the other methods go through
/// them, without loss: a number that fits neither `i64` nor `u64` gives
/// `None`, and a float is truncated toward zero first (NaN, the infinities
/// and values outside both ranges give `None`).
pub trait FromPrimitive: Sized {
    /// Converts an `i64`.
    fn from_i64(n: i64) -> Option<Self>;

    /// Converts a `u64`.
    fn from_u64(n: u64) -> Option<Self>;

    /// Converts an `isize`.
    #[inline]
    fn from_isize(n: isize) -> Option<Self> {
        i64::try_from(n).ok().and_then(Self::from_i64)
    }

    /// Converts an `i8`.
    #[inline]
    fn from_i8(n: i8) -> Option<Self> {
        Self::from_i64(n as i64)
    }

    /// Converts an `i16`.
    #[inline]
    fn from_i16(n: i16) -> Option<Self> {
        Self::from_i64(n as i64)
    }

    /// Converts an `i32`.
    #[inline]
    fn from_i32(n: i32) -> Option<Self> {
        Self::from_i64(n as i64)
    }

    /// Converts an `i128`: through `from_i64` when it fits `i64`, else
    /// through `from_u64` when it fits `u64`, else `None`.
    #[inline]
    fn from_i128(n: i128) -> Option<Self> {
        match i64::try_from(n) {
            Ok(v) => Self::from_i64(v),
            Err(_) => u64::try_from(n).ok().and_then(Self::from_u64),
        }
    }

    /// Converts a `usize`.
    #[inline]
    fn from_usize(n: usize) -> Option<Self> {
        u64::try_from(n).ok().and_then(Self::from_u64)
    }

    /// Converts a `u8`.
    #[inline]
    fn from_u8(n: u8) -> Option<Self> {
        Self::from_u64(n as u64)
    }

    /// Converts a `u16`.
    #[inline]
    fn from_u16(n: u16) -> Option<Self> {
        Self::from_u64(n as u64)
    }

    /// Converts a `u32`.
    #[inline]
    fn from_u32(n: u32) -> Option<Self> {
        Self::from_u64(n as u64)
    }

    /// Converts a `u128`: through `from_u64` when it fits `u64`, else `None`.
    #[inline]
    fn from_u128(n: u128) -> Option<Self> {
        u64::try_from(n).ok().and_then(Self::from_u64)
    }

    /// Converts an `f32`, as `from_f64` does.
    #[inline]
    fn from_f32(n: f32) -> Option<Self> {
        Self::from_f64(n as f64)
    }

    /// Converts an `f64`, truncated toward zero, through `from_i64` or, above
    /// the `i64` range, `from_u64`; `None` for NaN, the infinities and values
    /// outside both ranges.
    #[inline]
    fn from_f64(n: f64) -> Option<Self> {
        if let Some(v) = trunc_to!(i64, n) {
            Self::from_i64(v)
        } else if let Some(v) = trunc_to!(u64, n) {
            Self::from_u64(v)
        } else {
            None
        }
    }
}

/// A value that can be converted to primitive numbers.
///
/// Each method returns `None` when the value has no counterpart in the target
/// type. Only `to_i64` and `to_u64` are required: the defaults take signed
/// targets from `to_i64` (and `to_i128` also from `to_u64`), unsigned targets
/// from `to_u64`, and floats from whichever of the two succeeds first.
pub trait ToPrimitive {
    /// Converts to an `i64`.
    fn to_i64(&self) -> Option<i64>;

    /// Converts to a `u64`.
    fn to_u64(&self) -> Option<u64>;

    /// Converts to an `isize`.
    #[inline]
    fn to_isize(&self) -> Option<isize> {
        self.to_i64().and_then(|v| isize::try_from(v).ok())
    }

    /// Converts to an `i8`.
    #[inline]
    fn to_i8(&self) -> Option<i8> {
        self.to_i64().and_then(|v| i8::try_from(v).ok())
    }

    /// Converts to an `i16`.
    #[inline]
    fn to_i16(&self) -> Option<i16> {
        self.to_i64().and_then(|v| i16::try_from(v).ok())
    }

    /// Converts to an `i32`.
    #[inline]
    fn to_i32(&self) -> Option<i32> {
        self.to_i64().and_then(|v| i32::try_from(v).ok())
    }

    /// Converts to an `i128`, from `to_i64` or else from `to_u64`.
    #[inline]
    fn to_i128(&self) -> Option<i128> {
        self.to_i64()
            .map(|v| v as i128)
            .or_else(|| self.to_u64().map(|v| v as i128))
    }

    /// Converts to a `usize`.
    #[inline]
    fn to_usize(&self) -> Option<usize> {
        self.to_u64().and_then(|v| usize::try_from(v).ok())
    }

    /// Converts to a `u8`.
    #[inline]
    fn to_u8(&self) -> Option<u8> {
        self.to_u64().and_then(|v| u8::try_from(v).ok())
    }

    /// Converts to a `u16`.
    #[inline]
    fn to_u16(&self) -> Option<u16> {
        self.to_u64().and_then(|v| u16::try_from(v).ok())
    }

    /// Converts to a `u32`.
    #[inline]
    fn to_u32(&self) -> Option<u32> {
        self.to_u64().and_then(|v| u32::try_from(v).ok())
    }

    /// Converts to a `u128`.
    #[inline]
    fn to_u128(&self) -> Option<u128> {
        self.to_u64().map(|v| v as u128)
    }

    /// Converts to the nearest `f32`.
    #[inline]
    fn to_f32(&self) -> Option<f32> {
        match self.to_i64() {
            Some(v) => Some(v as f32),
            None => self.to_u64().map(|v| v as f32),
        }
    }

    /// Converts to the nearest `f64`.
    #[inline]
    fn to_f64(&self) -> Option<f64> {
        match self.to_i64() {
            Some(v) => Some(v as f64),
            None => self.to_u64().map(|v| v as f64),
        }
    }
}

/// A type that can be built from any value that converts to a primitive
/// number, with the checks of [`ToPrimitive`].
pub trait AbaqCast: Sized {
    /// Converts `n`, or returns `None` when it does not fit.
    fn from<T: ToPrimitive>(n: T) -> Option<Self>;
}

// The `from_*` methods of an integer type `$t` that take an integer.
macro_rules! from_int_methods {
    ($t:ident; $($method:ident $src:ident)*) => {$(
        #[inline]
        fn $method(n: $src) -> Option<Self> {
            $t::try_from(n).ok()
        }
    )*};
}

// The `to_*` methods of an integer type that give an integer.
macro_rules! to_int_methods {
    ($($method:ident $dst:ident)*) => {$(
        #[inline]
        fn $method(&self) -> Option<$dst> {
            $dst::try_from(*self).ok()
        }
    )*};
}

// The `to_*` methods of a float type that give an integer.
macro_rules! float_to_int_methods {
    ($($method:ident $dst:ident)*) => {$(
        #[inline]
        fn $method(&self) -> Option<$dst> {
            trunc_to!($dst, *self as f64)
        }
    )*};
}

macro_rules! int_impls {
    ($($t:ident $to:ident,)*) => {$(
        impl FromPrimitive for $t {
            from_int_methods! { $t;
                from_i64 i64 from_u64 u64 from_isize isize from_i8 i8 from_i16 i16
                from_i32 i32 from_i128 i128 from_usize usize from_u8 u8 from_u16 u16
                from_u32 u32 from_u128 u128
            }

            #[inline]
            fn from_f32(n: f32) -> Option<Self> {
                trunc_to!($t, n as f64)
            }

            #[inline]
            fn from_f64(n: f64) -> Option<Self> {
                trunc_to!($t, n)
            }
        }

        impl ToPrimitive for $t {
            to_int_methods! {
                to_i64 i64 to_u64 u64 to_isize isize to_i8 i8 to_i16 i16 to_i32 i32
                to_i128 i128 to_usize usize to_u8 u8 to_u16 u16 to_u32 u32 to_u128 u128
            }

            #[inline]
            fn to_f32(&self) -> Option<f32> {
                finite_f32(*self as f32)
            }

            #[inline]
            fn to_f64(&self) -> Option<f64> {
                Some(*self as f64)
            }
        }

        impl AbaqCast for $t {
            #[inline]
            fn from<T: ToPrimitive>(n: T) -> Option<Self> {
                n.$to()
            }
        }
    )*};
}

int_impls! {
    i8 to_i8, i16 to_i16, i32 to_i32, i64 to_i64, i128 to_i128, isize to_isize,
    u8 to_u8, u16 to_u16, u32 to_u32, u64 to_u64, u128 to_u128, usize to_usize,
}

// The `from_*` methods of a float type that take an integer: the integer is
// rounded to the nearest float, which `$keep` accepts or rejects.
macro_rules! float_from_int_methods {
    ($t:ident, $keep:expr; $($method:ident $src:ident)*) => {$(
        #[inline]
        fn $method(n: $src) -> Option<Self> {
            $keep(n as $t)
        }
    )*};
}

impl FromPrimitive for f32 {
    float_from_int_methods! { f32, finite_f32;
        from_i64 i64 from_u64 u64 from_isize isize from_i8 i8 from_i16 i16
        from_i32 i32 from_i128 i128 from_usize usize from_u8 u8 from_u16 u16
        from_u32 u32 from_u128 u128
    }

    #[inline]
    fn from_f32(n: f32) -> Option<Self> {
        Some(n)
    }

    #[inline]
    fn from_f64(n: f64) -> Option<Self> {
        narrow_f64(n)
    }
}

impl FromPrimitive for f64 {
    float_from_int_methods! { f64, Some;
        from_i64 i64 from_u64 u64 from_isize isize from_i8 i8 from_i16 i16
        from_i32 i32 from_i128 i128 from_usize usize from_u8 u8 from_u16 u16
        from_u32 u32 from_u128 u128
    }

    #[inline]
    fn from_f32(n: f32) -> Option<Self> {
        Some(n as f64)
    }

    #[inline]
    fn from_f64(n: f64) -> Option<Self> {
        Some(n)
    }
}

impl ToPrimitive for f32 {
    float_to_int_methods! {
        to_i64 i64 to_u64 u64 to_isize isize to_i8 i8 to_i16 i16 to_i32 i32
        to_i128 i128 to_usize usize to_u8 u8 to_u16 u16 to_u32 u32 to_u128 u128
    }

    #[inline]
    fn to_f32(&self) -> Option<f32> {
        Some(*self)
    }

    #[inline]
    fn to_f64(&self) -> Option<f64> {
        Some(*self as f64)
    }
}

impl ToPrimitive for f64 {
    float_to_int_methods! {
        to_i64 i64 to_u64 u64 to_isize isize to_i8 i8 to_i16 i16 to_i32 i32
        to_i128 i128 to_usize usize to_u8 u8 to_u16 u16 to_u32 u32 to_u128 u128
    }

    #[inline]
    fn to_f32(&self) -> Option<f32> {
        narrow_f64(*self)
    }

    #[inline]
    fn to_f64(&self) -> Option<f64> {
        Some(*self)
    }
}

impl AbaqCast for f32 {
    #[inline]
    fn from<T: ToPrimitive>(n: T) -> Option<Self> {
        n.to_f32()
    }
}

impl AbaqCast for f64 {
    #[inline]
    fn from<T: ToPrimitive>(n: T) -> Option<Self> {
        n.to_f64()
    }
}
