#![deny(warnings)]
#![allow(dead_code)]

// The derives that cannot stand alone on a float newtype, with what they
// need, on newtypes of every shape: one named field, markers beside the value
// in a tuple or by name, plain, generic and packed; each used below where
// generic integer or float code asks for its traits. A unit of the markers
// needs no trait of its own.

use abaq_derive::{
    Abaq, AbaqAssignOps, AbaqCast, AbaqOps, BitAssignOps, BitOps, Bounded, CheckedOps, Euclid,
    Float, FloatConst, FromPrimitive, Neg, One, PrimInt, Product, SaturatingOps, Signed, Sum,
    ToPrimitive, Unsigned, WrappingOps, Zero,
};
use std::marker::PhantomData;

pub struct NoTraits;

macro_rules! integer {
    ($($item:item)*) => {$(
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
            Unsigned,
        )]
        $item
    )*};
}

integer! {
    pub struct Id {
        value: u32,
    }

    pub struct Marked(PhantomData<NoTraits>, u64);

    pub struct Generic<T> {
        unit: PhantomData<fn() -> NoTraits>,
        value: T,
    }

    #[repr(packed)]
    pub struct PackedNamed {
        value: i16,
    }

    #[repr(packed)]
    pub struct PackedMarked(i32, ::core::marker::PhantomData<NoTraits>);
}

#[derive(
    PartialEq,
    PartialOrd,
    Zero,
    One,
    AbaqOps,
    Neg,
    Signed,
    Float,
    FloatConst,
    Bounded,
    Euclid,
    Sum,
    Product,
    ToPrimitive,
    FromPrimitive,
    AbaqCast,
    Abaq,
)]
pub struct Meters<U> {
    value: f64,
    unit: PhantomData<U>,
}

// The generic float newtype copies for every unit (the standard derives
// would ask `U: Copy`).
impl<U> Clone for Meters<U> {
    fn clone(&self) -> Self {
        *self
    }
}
impl<U> Copy for Meters<U> {}

// Packed, its marker of a type without traits (rustc 1.63 refuses its own
// derives on a packed item with type parameters).
#[derive(Clone, Copy, PartialEq, PartialOrd, AbaqOps, Float, FloatConst, Euclid, Sum, Product)]
#[derive(Zero, One, Neg, Signed, ToPrimitive, FromPrimitive, AbaqCast, Abaq)]
#[repr(packed)]
pub struct Length(PhantomData<NoTraits>, f32);

fn integer<T: abaq_traits::PrimInt + abaq_traits::Euclid + std::iter::Sum>(x: T) -> T {
    let total: T = [x, x].into_iter().sum();
    total.checked_add(&x).unwrap_or(x) / x.div_euclid(&x)
}

fn float<T: abaq_traits::Float + abaq_traits::FloatConst + std::iter::Product>(x: T) -> T {
    let p: T = [x, T::PI()].into_iter().product();
    p.sqrt()
}

pub fn uses() {
    integer(Id { value: 3 });
    integer(Marked(PhantomData, 3));
    integer(Generic {
        unit: PhantomData,
        value: 3u8,
    });
    integer(PackedNamed { value: 3 });
    integer(PackedMarked(3, PhantomData));
    float(Meters::<NoTraits> {
        value: 2.0,
        unit: PhantomData,
    });
    float(Length(PhantomData, 2.0));
}
