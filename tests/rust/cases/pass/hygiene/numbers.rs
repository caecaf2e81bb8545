//~ EDITIONS 2018 2021 2024
#![deny(warnings)]
#![allow(dead_code, non_camel_case_types, non_upper_case_globals)]

// The shadows of the other cases beside the derives that cannot stand alone
// on a float newtype, each with what it needs: integer and float newtypes,
// plain, generic and packed, on the default path and through the helper
// attribute.

//~ INCLUDE shadows.inc

//~ INCLUDE ../numbers.inc

pub mod named {
    use abaq_derive::*;

    extern crate abaq_traits as numbers;

    // An integer newtype that generic integer code takes.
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
    #[abaq_traits = "numbers"]
    pub struct Id(pub u32);

    // A generic integer newtype.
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
    )]
    #[abaq_traits = "numbers"]
    pub struct Wrap<T>(pub T);

    // A packed integer newtype: the derives that borrow the field copy it.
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
    )]
    #[abaq_traits = "numbers"]
    #[repr(packed)]
    pub struct Packed(pub i64);

    // A float newtype that generic float code takes.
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
    #[abaq_traits = "numbers"]
    pub struct Meters(pub f64);

    // A generic float newtype.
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
    #[abaq_traits = "numbers"]
    pub struct Length<T>(pub T);

    // A packed float newtype.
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
    #[abaq_traits = "numbers"]
    #[repr(packed(2))]
    pub struct Unaligned(pub f32);

}


// Newtypes whose own names are those the generated code binds (as in
// `own_names.rs`), with every derive: integer and float, plain and packed,
// and a const parameter of each name.
macro_rules! integer_derives {
    ($($item:item)*) => {$(
        #[derive(
            Clone, Copy, PartialEq, Eq, PartialOrd, Ord, abaq_derive::Zero, abaq_derive::One,
            abaq_derive::Abaq, abaq_derive::AbaqOps, abaq_derive::AbaqAssignOps,
            abaq_derive::AbaqCast, abaq_derive::ToPrimitive, abaq_derive::FromPrimitive,
            abaq_derive::Bounded, abaq_derive::BitOps, abaq_derive::BitAssignOps,
            abaq_derive::CheckedOps, abaq_derive::SaturatingOps, abaq_derive::WrappingOps,
            abaq_derive::Euclid, abaq_derive::Sum, abaq_derive::Product, abaq_derive::PrimInt,
            abaq_derive::Unsigned,
        )]
        $item
    )*};
}

macro_rules! float_derives {
    ($($item:item)*) => {$(
        #[derive(
            Clone, Copy, PartialEq, PartialOrd, abaq_derive::Zero, abaq_derive::One,
            abaq_derive::AbaqOps, abaq_derive::Neg, abaq_derive::Signed, abaq_derive::Float,
            abaq_derive::FloatConst, abaq_derive::Bounded, abaq_derive::Euclid, abaq_derive::Sum,
            abaq_derive::Product, abaq_derive::ToPrimitive, abaq_derive::FromPrimitive,
            abaq_derive::AbaqCast, abaq_derive::Abaq,
        )]
        $item
    )*};
}

macro_rules! own_names {
    ($($name:ident)*) => {$(
        pub mod $name {
            integer_derives! {
                pub struct $name(pub u32);
            }

            pub mod packed {
                integer_derives! {
                    #[repr(packed)]
                    pub struct $name(pub i64);
                }
            }

            pub mod float {
                float_derives! {
                    pub struct $name(pub f64);
                }
            }

            pub mod generic {
                float_derives! {
                    pub struct Meters<const $name: usize> {
                        pub value: f64,
                    }
                }
            }
        }
    )*};
}

own_names!(n x y s radix a b other base v exp iter field values index value);
