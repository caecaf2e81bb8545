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
macro_rules! own_names {
    ($($name:ident)*) => {$(
        pub mod $name {
            use abaq_derive::*;

            #[derive(
                Clone, Copy, PartialEq, Eq, PartialOrd, Ord, Zero, One, Abaq, AbaqOps,
                AbaqAssignOps, AbaqCast, ToPrimitive, FromPrimitive, Bounded, BitOps,
                BitAssignOps, CheckedOps, SaturatingOps, WrappingOps, Euclid, Sum, Product,
                PrimInt, Unsigned,
            )]
            pub struct $name(pub u32);

            pub mod packed {
                use abaq_derive::*;

                #[derive(
                    Clone, Copy, PartialEq, Eq, PartialOrd, Ord, Zero, One, Abaq, AbaqOps,
                    AbaqAssignOps, AbaqCast, ToPrimitive, FromPrimitive, Bounded, BitOps,
                    BitAssignOps, CheckedOps, SaturatingOps, WrappingOps, Euclid, Sum, Product,
                    PrimInt, Unsigned,
                )]
                #[repr(packed)]
                pub struct $name(pub i64);
            }

            pub mod float {
                use abaq_derive::*;

                #[derive(
                    Clone, Copy, PartialEq, PartialOrd, Zero, One, AbaqOps, Neg, Signed, Float,
                    FloatConst, Bounded, Euclid, Sum, Product, ToPrimitive, FromPrimitive,
                    AbaqCast, Abaq,
                )]
                pub struct $name(pub f64);
            }

            pub mod generic {
                use abaq_derive::*;

                #[derive(
                    Clone, Copy, PartialEq, PartialOrd, Zero, One, AbaqOps, Neg, Signed, Float,
                    FloatConst, Bounded, Euclid, Sum, Product, ToPrimitive, FromPrimitive,
                    AbaqCast, Abaq,
                )]
                pub struct Meters<const $name: usize> {
                    pub value: f64,
                }
            }
        }
    )*};
}

own_names!(n x y s radix a b other base v exp iter field values index value);
