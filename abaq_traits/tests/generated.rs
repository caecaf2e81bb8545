//! The impls below are written the way the derives emit them: inside an
//! anonymous constant that imports this crate as `_abaq_traits`, every call
//! fully qualified through the inner type. They pin the method signatures the
//! derives rely on; a signature that drifts from them stops this file from
//! compiling.

use abaq_traits::{
    Abaq, AbaqCast, Bounded, CheckedAdd, CheckedNeg, Euclid, Float, FloatConst, FromPrimitive, One,
    PrimInt, Saturating, SaturatingMul, Signed, ToPrimitive, WrappingNeg, WrappingSub, Zero,
};
use std::num::FpCategory;

mod support;
use support::{all_assign, all_ops};

#[derive(Debug, Clone, Copy, PartialEq)]
struct Length(f64);

#[derive(Debug, Clone, Copy, PartialEq)]
struct Count(u32);

#[derive(Debug, Clone, Copy, PartialEq)]
struct Delta(i32);

#[derive(Debug, Clone, Copy, PartialEq)]
enum Color {
    Red,
    Blue,
    Green = 42,
}

// FromPrimitive and ToPrimitive, newtype form.
macro_rules! conversions {
    ($name:ident, $inner:ty) => {
        const _: () = {
            extern crate abaq_traits as _abaq_traits;
            impl _abaq_traits::FromPrimitive for $name {
                conversions!(@from $name, $inner; from_i64 i64 from_u64 u64 from_isize isize
                    from_i8 i8 from_i16 i16 from_i32 i32 from_i128 i128 from_usize usize
                    from_u8 u8 from_u16 u16 from_u32 u32 from_u128 u128 from_f32 f32 from_f64 f64);
            }
            impl _abaq_traits::ToPrimitive for $name {
                conversions!(@to $inner; to_i64 i64 to_u64 u64 to_isize isize to_i8 i8
                    to_i16 i16 to_i32 i32 to_i128 i128 to_usize usize to_u8 u8 to_u16 u16
                    to_u32 u32 to_u128 u128 to_f32 f32 to_f64 f64);
            }
        };
    };
    (@from $name:ident, $inner:ty; $($method:ident $prim:ident)*) => {$(
        #[inline]
        fn $method(n: $prim) -> ::core::option::Option<Self> {
            <$inner as _abaq_traits::FromPrimitive>::$method(n).map($name)
        }
    )*};
    (@to $inner:ty; $($method:ident $prim:ident)*) => {$(
        #[inline]
        fn $method(&self) -> ::core::option::Option<$prim> {
            <$inner as _abaq_traits::ToPrimitive>::$method(&self.0)
        }
    )*};
}

conversions!(Length, f64);
conversions!(Count, u32);
conversions!(Delta, i32);

// FromPrimitive and ToPrimitive, enum form.
const _: () = {
    extern crate abaq_traits as _abaq_traits;
    impl _abaq_traits::FromPrimitive for Color {
        #[inline]
        fn from_i64(n: i64) -> ::core::option::Option<Self> {
            if n == Color::Red as i64 {
                ::core::option::Option::Some(Color::Red)
            } else if n == Color::Blue as i64 {
                ::core::option::Option::Some(Color::Blue)
            } else if n == Color::Green as i64 {
                ::core::option::Option::Some(Color::Green)
            } else {
                ::core::option::Option::None
            }
        }
        #[inline]
        fn from_u64(n: u64) -> ::core::option::Option<Self> {
            Self::from_i64(n as i64)
        }
    }
    impl _abaq_traits::ToPrimitive for Color {
        #[inline]
        fn to_i64(&self) -> ::core::option::Option<i64> {
            ::core::option::Option::Some(match *self {
                Color::Red => Color::Red as i64,
                Color::Blue => Color::Blue as i64,
                Color::Green => Color::Green as i64,
            })
        }
        #[inline]
        fn to_u64(&self) -> ::core::option::Option<u64> {
            self.to_i64().map(|x| x as u64)
        }
    }
};

// Zero, One, Abaq and AbaqCast.
macro_rules! forwarding {
    ($name:ident, $inner:ty) => {
        const _: () = {
            extern crate abaq_traits as _abaq_traits;
            impl _abaq_traits::Zero for $name {
                #[inline]
                fn zero() -> Self {
                    $name(<$inner as _abaq_traits::Zero>::zero())
                }
                #[inline]
                fn is_zero(&self) -> bool {
                    <$inner as _abaq_traits::Zero>::is_zero(&self.0)
                }
            }
            impl _abaq_traits::One for $name {
                #[inline]
                fn one() -> Self {
                    $name(<$inner as _abaq_traits::One>::one())
                }
                #[inline]
                fn is_one(&self) -> bool {
                    <$inner as _abaq_traits::One>::is_one(&self.0)
                }
            }
            impl _abaq_traits::Abaq for $name {
                type FromStrRadixErr = <$inner as _abaq_traits::Abaq>::FromStrRadixErr;
                #[inline]
                fn from_str_radix(
                    s: &str,
                    radix: u32,
                ) -> ::core::result::Result<Self, Self::FromStrRadixErr> {
                    <$inner as _abaq_traits::Abaq>::from_str_radix(s, radix).map($name)
                }
            }
            impl _abaq_traits::AbaqCast for $name {
                #[inline]
                fn from<T: _abaq_traits::ToPrimitive>(n: T) -> ::core::option::Option<Self> {
                    <$inner as _abaq_traits::AbaqCast>::from(n).map($name)
                }
            }
        };
    };
}

forwarding!(Length, f64);
forwarding!(Count, u32);
forwarding!(Delta, i32);

// AbaqOps: the core operators, bare.
macro_rules! ops {
    ($name:ident, $inner:ty; $($trait:ident $method:ident)*) => {$(
        impl ::core::ops::$trait for $name {
            type Output = Self;
            #[inline]
            fn $method(self, other: Self) -> Self {
                $name(<$inner as ::core::ops::$trait>::$method(self.0, other.0))
            }
        }
    )*};
}

ops!(Length, f64; Add add Sub sub Mul mul Div div Rem rem);
ops!(Delta, i32; Add add Sub sub Mul mul Div div Rem rem);

// AbaqAssignOps and Neg: the core operators, bare.
macro_rules! assign_ops {
    ($name:ident, $inner:ty; $($trait:ident $method:ident)*) => {$(
        impl ::core::ops::$trait for $name {
            #[inline]
            fn $method(&mut self, other: Self) {
                <$inner as ::core::ops::$trait>::$method(&mut self.0, other.0)
            }
        }
    )*};
}

assign_ops!(Length, f64; AddAssign add_assign SubAssign sub_assign MulAssign mul_assign
    DivAssign div_assign RemAssign rem_assign);
assign_ops!(Delta, i32; AddAssign add_assign SubAssign sub_assign MulAssign mul_assign
    DivAssign div_assign RemAssign rem_assign);

impl ::core::ops::Neg for Delta {
    type Output = Self;
    #[inline]
    fn neg(self) -> Self {
        Delta(<i32 as ::core::ops::Neg>::neg(self.0))
    }
}

// Signed and Unsigned.
macro_rules! signed {
    ($name:ident, $inner:ty) => {
        const _: () = {
            extern crate abaq_traits as _abaq_traits;
            impl _abaq_traits::Signed for $name {
                #[inline]
                fn abs(&self) -> Self {
                    $name(<$inner as _abaq_traits::Signed>::abs(&self.0))
                }
                #[inline]
                fn abs_sub(&self, other: &Self) -> Self {
                    $name(<$inner as _abaq_traits::Signed>::abs_sub(&self.0, &other.0))
                }
                #[inline]
                fn signum(&self) -> Self {
                    $name(<$inner as _abaq_traits::Signed>::signum(&self.0))
                }
                #[inline]
                fn is_positive(&self) -> bool {
                    <$inner as _abaq_traits::Signed>::is_positive(&self.0)
                }
                #[inline]
                fn is_negative(&self) -> bool {
                    <$inner as _abaq_traits::Signed>::is_negative(&self.0)
                }
            }
        };
    };
}

signed!(Length, f64);
signed!(Delta, i32);

const _: () = {
    extern crate abaq_traits as _abaq_traits;
    impl _abaq_traits::Unsigned for Count {}
    // The marker asks nothing of the item's shape.
    impl _abaq_traits::Unsigned for Color {}
};

// Float: the 57 methods by shape, in the order the derive emits them.
macro_rules! float {
    ($name:ident, $inner:ty; $($shape:ident $method:ident [$($extra:tt)*])*) => {
        const _: () = {
            extern crate abaq_traits as _abaq_traits;
            impl _abaq_traits::Float for $name {
                $(float!(@$shape $name, $inner, $method $($extra)*);)*
            }
        };
    };
    (@A $name:ident, $inner:ty, $method:ident) => {
        #[inline]
        fn $method() -> Self {
            $name(<$inner as _abaq_traits::Float>::$method())
        }
    };
    (@B $name:ident, $inner:ty, $method:ident $ret:ty) => {
        #[inline]
        fn $method(self) -> $ret {
            <$inner as _abaq_traits::Float>::$method(self.0)
        }
    };
    (@C $name:ident, $inner:ty, $method:ident) => {
        #[inline]
        fn $method(self) -> Self {
            $name(<$inner as _abaq_traits::Float>::$method(self.0))
        }
    };
    (@D $name:ident, $inner:ty, $method:ident $arg:ident) => {
        #[inline]
        fn $method(self, $arg: Self) -> Self {
            $name(<$inner as _abaq_traits::Float>::$method(self.0, $arg.0))
        }
    };
    (@E $name:ident, $inner:ty, $method:ident) => {
        #[inline]
        fn powi(self, n: i32) -> Self {
            $name(<$inner as _abaq_traits::Float>::powi(self.0, n))
        }
    };
    (@F $name:ident, $inner:ty, $method:ident) => {
        #[inline]
        fn mul_add(self, a: Self, b: Self) -> Self {
            $name(<$inner as _abaq_traits::Float>::mul_add(self.0, a.0, b.0))
        }
    };
    (@G $name:ident, $inner:ty, $method:ident) => {
        #[inline]
        fn sin_cos(self) -> (Self, Self) {
            let (x, y) = <$inner as _abaq_traits::Float>::sin_cos(self.0);
            ($name(x), $name(y))
        }
    };
}

float! { Length, f64;
    A nan[] A infinity[] A neg_infinity[] A neg_zero[] A min_value[] A min_positive_value[]
    A max_value[] B is_nan[bool] B is_infinite[bool] B is_finite[bool] B is_normal[bool]
    B classify[::core::num::FpCategory] C floor[] C ceil[] C round[] C trunc[] C fract[] C abs[]
    C signum[] B is_sign_positive[bool] B is_sign_negative[bool] F mul_add[] C recip[] E powi[]
    D powf[n] C sqrt[] C exp[] C exp2[] C ln[] D log[base] C log2[] C log10[] D max[other]
    D min[other] D abs_sub[other] C cbrt[] D hypot[other] C sin[] C cos[] C tan[] C asin[]
    C acos[] C atan[] D atan2[other] G sin_cos[] C exp_m1[] C ln_1p[] C sinh[] C cosh[] C tanh[]
    C asinh[] C acosh[] C atanh[] B integer_decode[(u64, i16, i8)] A epsilon[] C to_degrees[]
    C to_radians[]
}

/// A newtype with no derives at all: `Float` needs nothing else of it.
struct Bare(f32);

float! { Bare, f32;
    A nan[] A infinity[] A neg_infinity[] A neg_zero[] A min_value[] A min_positive_value[]
    A max_value[] B is_nan[bool] B is_infinite[bool] B is_finite[bool] B is_normal[bool]
    B classify[::core::num::FpCategory] C floor[] C ceil[] C round[] C trunc[] C fract[] C abs[]
    C signum[] B is_sign_positive[bool] B is_sign_negative[bool] F mul_add[] C recip[] E powi[]
    D powf[n] C sqrt[] C exp[] C exp2[] C ln[] D log[base] C log2[] C log10[] D max[other]
    D min[other] D abs_sub[other] C cbrt[] D hypot[other] C sin[] C cos[] C tan[] C asin[]
    C acos[] C atan[] D atan2[other] G sin_cos[] C exp_m1[] C ln_1p[] C sinh[] C cosh[] C tanh[]
    C asinh[] C acosh[] C atanh[] B integer_decode[(u64, i16, i8)] A epsilon[] C to_degrees[]
    C to_radians[]
}

// The numeric traits of integers, on a newtype of `u16` that has the
// operators and the standard traits.
#[derive(Debug, Clone, Copy, PartialEq, Eq, PartialOrd, Ord)]
struct Bits(u16);

conversions!(Bits, u16);
forwarding!(Bits, u16);
ops!(Bits, u16; Add add Sub sub Mul mul Div div Rem rem);

// BitOps: the operators with `Self` and the shifts by `u32` and `usize`.
macro_rules! bit_ops {
    ($name:ident, $inner:ty; $($trait:ident $method:ident)*; $($shift:ident $by:ident $rhs:ty)*) => {
        impl ::core::ops::Not for $name {
            type Output = Self;
            #[inline]
            fn not(self) -> Self {
                $name(<$inner as ::core::ops::Not>::not(self.0))
            }
        }
        $(impl ::core::ops::$trait for $name {
            type Output = Self;
            #[inline]
            fn $method(self, other: Self) -> Self {
                $name(<$inner as ::core::ops::$trait>::$method(self.0, other.0))
            }
        })*
        $(impl ::core::ops::$shift<$rhs> for $name {
            type Output = Self;
            #[inline]
            fn $by(self, other: $rhs) -> Self {
                $name(<$inner as ::core::ops::$shift<$rhs>>::$by(self.0, other))
            }
        })*
    };
}

bit_ops!(Bits, u16; BitAnd bitand BitOr bitor BitXor bitxor;
    Shl shl u32 Shl shl usize Shr shr u32 Shr shr usize);

// Bounded, the checked, saturating and wrapping traits, Euclid and PrimInt,
// inside one constant as the derives' several impls are.
macro_rules! integer {
    ($name:ident, $inner:ty) => {
        const _: () = {
            extern crate abaq_traits as _abaq_traits;
            impl _abaq_traits::Bounded for $name {
                #[inline]
                fn min_value() -> Self {
                    $name(<$inner as _abaq_traits::Bounded>::min_value())
                }
                #[inline]
                fn max_value() -> Self {
                    $name(<$inner as _abaq_traits::Bounded>::max_value())
                }
            }
            integer!(@checked $name, $inner; CheckedAdd checked_add CheckedSub checked_sub
                CheckedMul checked_mul CheckedDiv checked_div CheckedRem checked_rem);
            impl _abaq_traits::CheckedNeg for $name {
                #[inline]
                fn checked_neg(&self) -> ::core::option::Option<Self> {
                    <$inner as _abaq_traits::CheckedNeg>::checked_neg(&self.0).map($name)
                }
            }
            impl _abaq_traits::Saturating for $name {
                #[inline]
                fn saturating_add(self, v: Self) -> Self {
                    $name(<$inner as _abaq_traits::Saturating>::saturating_add(self.0, v.0))
                }
                #[inline]
                fn saturating_sub(self, v: Self) -> Self {
                    $name(<$inner as _abaq_traits::Saturating>::saturating_sub(self.0, v.0))
                }
            }
            integer!(@by_ref $name, $inner; SaturatingAdd saturating_add
                SaturatingSub saturating_sub SaturatingMul saturating_mul WrappingAdd wrapping_add
                WrappingSub wrapping_sub WrappingMul wrapping_mul Euclid div_euclid);
            impl _abaq_traits::WrappingNeg for $name {
                #[inline]
                fn wrapping_neg(&self) -> Self {
                    $name(<$inner as _abaq_traits::WrappingNeg>::wrapping_neg(&self.0))
                }
            }
            impl _abaq_traits::PrimInt for $name {
                integer!(@count $inner; count_ones count_zeros leading_ones leading_zeros
                    trailing_ones trailing_zeros);
                integer!(@by_n $name, $inner; rotate_left rotate_right signed_shl signed_shr
                    unsigned_shl unsigned_shr);
                integer!(@unary $name, $inner; swap_bytes reverse_bits to_be to_le);
                #[inline]
                fn from_be(x: Self) -> Self {
                    $name(<$inner as _abaq_traits::PrimInt>::from_be(x.0))
                }
                #[inline]
                fn from_le(x: Self) -> Self {
                    $name(<$inner as _abaq_traits::PrimInt>::from_le(x.0))
                }
                #[inline]
                fn pow(self, exp: u32) -> Self {
                    $name(<$inner as _abaq_traits::PrimInt>::pow(self.0, exp))
                }
            }
        };
    };
    (@checked $name:ident, $inner:ty; $($trait:ident $method:ident)*) => {$(
        impl _abaq_traits::$trait for $name {
            #[inline]
            fn $method(&self, v: &Self) -> ::core::option::Option<Self> {
                <$inner as _abaq_traits::$trait>::$method(&self.0, &v.0).map($name)
            }
        }
    )*};
    (@by_ref $name:ident, $inner:ty; $($trait:ident $method:ident)*) => {$(
        impl _abaq_traits::$trait for $name {
            #[inline]
            fn $method(&self, v: &Self) -> Self {
                $name(<$inner as _abaq_traits::$trait>::$method(&self.0, &v.0))
            }
            integer!(@rem_euclid $trait $name, $inner);
        }
    )*};
    (@rem_euclid Euclid $name:ident, $inner:ty) => {
        #[inline]
        fn rem_euclid(&self, v: &Self) -> Self {
            $name(<$inner as _abaq_traits::Euclid>::rem_euclid(&self.0, &v.0))
        }
    };
    (@rem_euclid $other:ident $name:ident, $inner:ty) => {};
    (@count $inner:ty; $($method:ident)*) => {$(
        #[inline]
        fn $method(self) -> u32 {
            <$inner as _abaq_traits::PrimInt>::$method(self.0)
        }
    )*};
    (@by_n $name:ident, $inner:ty; $($method:ident)*) => {$(
        #[inline]
        fn $method(self, n: u32) -> Self {
            $name(<$inner as _abaq_traits::PrimInt>::$method(self.0, n))
        }
    )*};
    (@unary $name:ident, $inner:ty; $($method:ident)*) => {$(
        #[inline]
        fn $method(self) -> Self {
            $name(<$inner as _abaq_traits::PrimInt>::$method(self.0))
        }
    )*};
}

integer!(Bits, u16);

// FloatConst: every constant, the three with defaults too.
macro_rules! float_const {
    ($name:ident, $inner:ty; $($constant:ident)*) => {
        const _: () = {
            extern crate abaq_traits as _abaq_traits;
            impl _abaq_traits::FloatConst for $name {
                $(
                    #[inline]
                    fn $constant() -> Self {
                        $name(<$inner as _abaq_traits::FloatConst>::$constant())
                    }
                )*
            }
        };
    };
}

float_const!(Length, f64; E FRAC_1_PI FRAC_1_SQRT_2 FRAC_2_PI FRAC_2_SQRT_PI FRAC_PI_2 FRAC_PI_3
    FRAC_PI_4 FRAC_PI_6 FRAC_PI_8 LN_10 LN_2 LOG10_E LOG2_E PI SQRT_2 TAU LOG10_2 LOG2_10);

// Sum and Product over values and over references.
macro_rules! sum_product {
    ($name:ident, $inner:ty; $($trait:ident $method:ident)*) => {$(
        impl ::core::iter::$trait for $name {
            #[inline]
            fn $method<I: ::core::iter::Iterator<Item = Self>>(iter: I) -> Self {
                $name(<$inner as ::core::iter::$trait>::$method(iter.map(|x| x.0)))
            }
        }
        impl<'a> ::core::iter::$trait<&'a $name> for $name {
            #[inline]
            fn $method<I: ::core::iter::Iterator<Item = &'a Self>>(iter: I) -> Self {
                $name(<$inner as ::core::iter::$trait<&'a $inner>>::$method(iter.map(|x| &x.0)))
            }
        }
    )*};
}

sum_product!(Length, f64; Sum sum Product product);
sum_product!(Bits, u16; Sum sum Product product);

#[test]
fn numeric_traits_of_the_generated_shape() {
    fn int<T: PrimInt>(x: T) -> u32 {
        x.count_ones()
    }
    assert_eq!(int(Bits(0xff)), 8);
    assert_eq!(Bits::max_value(), Bits(u16::MAX));
    assert_eq!(Bits(1).checked_add(&Bits(u16::MAX)), None);
    assert_eq!(Bits(1).checked_neg(), None);
    assert_eq!(Saturating::saturating_sub(Bits(1), Bits(2)), Bits(0));
    assert_eq!(Bits(300).saturating_mul(&Bits(300)), Bits(u16::MAX));
    assert_eq!(Bits(0).wrapping_sub(&Bits(1)), Bits(u16::MAX));
    assert_eq!(Bits(1).wrapping_neg(), Bits(u16::MAX));
    assert_eq!(Bits(7).rem_euclid(&Bits(3)), Bits(1));
    assert_eq!(PrimInt::pow(Bits(3), 3), Bits(27));
    assert_eq!((Bits(1) << 3u32) | (Bits(1) << 1usize), Bits(10));
    assert_eq!([Bits(2), Bits(3)].iter().sum::<Bits>(), Bits(5));
    assert_eq!(
        [Length(2.0), Length(3.0)]
            .iter()
            .copied()
            .product::<Length>(),
        Length(6.0)
    );
    assert_eq!(Length::LOG2_10(), Length(std::f64::consts::LOG2_10));
}

#[test]
fn conversions_forward_to_the_field() {
    assert_eq!(Count::from_i64(-1), None);
    assert_eq!(Count::from_u64(7), Some(Count(7)));
    assert_eq!(Count::from_f64(4.9e9), None);
    assert_eq!(Delta::from_i128(i32::MIN as i128), Some(Delta(i32::MIN)));
    assert_eq!(Length::from_u128(u128::MAX), Some(Length(u128::MAX as f64)));
    assert_eq!(Count(300).to_u8(), None);
    assert_eq!(Delta(-1).to_u32(), None);
    assert_eq!(Length(-1.5).to_i8(), Some(-1));
    assert_eq!(Length(1e39).to_f32(), None);
    assert_eq!(Color::from_u8(42), Some(Color::Green));
    assert_eq!(Color::from_i64(2), None);
    assert_eq!(Color::Blue.to_f64(), Some(1.0));
}

#[test]
fn forwarded_traits_work_on_newtypes() {
    assert!(Count::zero().is_zero() && Delta::one().is_one() && !Length::one().is_zero());
    assert_eq!(<Count as Abaq>::from_str_radix("ff", 16), Ok(Count(255)));
    assert!(<Delta as Abaq>::from_str_radix("ff", 36).is_ok());
    assert_eq!(<Length as Abaq>::from_str_radix("1.1", 2), Ok(Length(1.5)));
    assert!(<Length as Abaq>::from_str_radix("", 2).is_err());
    assert_eq!(<Count as AbaqCast>::from(Color::Green), Some(Count(42)));
    assert_eq!(<Delta as AbaqCast>::from(Length(-2.5)), Some(Delta(-2)));
    assert_eq!(<Length as AbaqCast>::from(Delta(3)), Some(Length(3.0)));
    let d = |v| Delta(v);
    assert_eq!(all_ops(Delta(7), Delta(2)), [d(9), d(5), d(14), d(3), d(1)]);
    assert_eq!(
        all_assign(Delta(7), Delta(2)),
        [d(9), d(5), d(14), d(3), d(1)]
    );
    assert_eq!(all_assign(Length(7.5), Length(2.0))[4], Length(1.5));
    assert_eq!(-Delta(7), Delta(-7));
    assert_eq!(Signed::abs_sub(&Delta(2), &Delta(7)), Delta(0));
    assert_eq!(Signed::signum(&Length(-0.0)), Length(-1.0));
    assert!(Signed::is_negative(&Delta(-3)) && !Signed::is_positive(&Length(f64::NAN)));
}

#[test]
fn float_forwards_every_shape() {
    let l = |v| Length(v);
    assert!(Length::nan().is_nan());
    assert_eq!(Length::epsilon(), l(f64::EPSILON));
    assert_eq!(Float::classify(l(0.0)), FpCategory::Zero);
    assert_eq!(Float::integer_decode(l(1.0)), (1 << 52, -52, 1));
    assert_eq!(Float::powi(l(3.0), 2), l(9.0));
    assert_eq!(Float::powf(l(4.0), l(0.5)), l(2.0));
    assert_eq!(Float::mul_add(l(2.0), l(3.0), l(1.0)), l(7.0));
    assert_eq!(Float::sin_cos(l(0.0)), (l(0.0), l(1.0)));
    assert_eq!(Float::abs_sub(l(1.0), l(4.0)), l(0.0));
    assert_eq!(Float::max(l(1.0), l(2.0)), l(2.0));
    assert_eq!(Float::sqrt(Bare(2.25)).0, 1.5);
    assert_eq!(Float::integer_decode(Bare(1.0)), (1 << 23, -23, 1));
}
