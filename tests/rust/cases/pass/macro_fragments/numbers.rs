//~ EDITIONS 2018 2021 2024
#![deny(warnings)]

// Items built by `macro_rules!` with the derives that cannot stand alone on
// a float newtype and what they need: a lifetime of the item's named `'a` as
// a fragment (the impls over references name theirs apart from it), the
// field type, a bound and the representation as fragments.

use ::abaq_derive::{
    Abaq, AbaqAssignOps, AbaqCast, AbaqOps, BitAssignOps, BitOps, Bounded, CheckedOps, Euclid,
    Float, FloatConst, FromPrimitive, Neg, One, PrimInt, Product, SaturatingOps, Signed, Sum,
    ToPrimitive, Unsigned, WrappingOps, Zero,
};

pub trait Pick<'a> {
    type Out;
}

impl<'a, T: 'a> Pick<'a> for T {
    type Out = T;
}

macro_rules! items {
    ($lt:lifetime, $bound:path, $repr:path, $int:ty, $float:ty, $name:ident, $other:ident) => {
        #[derive(
            Clone,
            Copy,
            PartialEq,
            Eq,
            PartialOrd,
            Ord,
            Zero,
            One,
            Abaq,
            AbaqOps,
            AbaqAssignOps,
            AbaqCast,
            ToPrimitive,
            FromPrimitive,
            Unsigned,
            Bounded,
            BitOps,
            BitAssignOps,
            CheckedOps,
            SaturatingOps,
            WrappingOps,
            Euclid,
            Sum,
            Product,
            PrimInt,
        )]
        pub struct $name<$lt, T: $bound + $lt>(pub <T as Pick<$lt>>::Out);

        #[derive(
            Clone,
            Copy,
            PartialEq,
            PartialOrd,
            Zero,
            One,
            AbaqOps,
            AbaqAssignOps,
            Neg,
            Signed,
            Float,
            FloatConst,
            Bounded,
            Euclid,
            Sum,
            Product,
        )]
        #[$repr(packed)]
        pub struct $other($float);

        #[derive(Clone, Copy, AbaqOps, Bounded, BitOps, BitAssignOps, CheckedOps, Sum, Product)]
        #[$repr(packed)]
        pub struct Packed(pub $int);
    };
}

items!('a, ::core::marker::Copy, repr, u16, f64, Counted, Meters);

fn integer<T: ::abaq_traits::PrimInt + ::abaq_traits::CheckedRem>() {}

fn float<T: ::abaq_traits::Float + ::abaq_traits::FloatConst + ::core::iter::Sum>() {}

fn summed<'x, T: 'x + ::core::iter::Sum<&'x T> + ::abaq_traits::CheckedNeg>() {}

pub fn uses<'x>() {
    integer::<Counted<'x, u32>>();
    float::<Meters>();
    summed::<'x, Counted<'x, u8>>();
    summed::<'x, Packed>();
}
