//! A tour of the derives: every value printed here comes from code that
//! abaq-derive generated while this crate was compiled. The crate denies
//! warnings and clippy's lints, so the generated code is held to both.

#![deny(warnings, clippy::all)]

use abaq_derive::{
    Abaq, AbaqAssignOps, AbaqCast, AbaqOps, BitAssignOps, BitOps, Bounded, CheckedOps, Euclid,
    Float, FloatConst, FromPrimitive, Neg, One, PrimInt, Product, SaturatingOps, Signed, Sum,
    ToPrimitive, Unsigned, WrappingOps, Zero,
};
use abaq_traits::{
    Abaq as _, Bounded as _, CheckedAdd as _, Float as _, FloatConst as _, FromPrimitive as _,
    One as _, PrimInt, ToPrimitive as _, WrappingSub as _, Zero as _,
};

/// A data-less enum: converted to and from its discriminants.
#[derive(Debug, Clone, Copy, PartialEq, FromPrimitive, ToPrimitive)]
enum Color {
    Red,
    Blue,
    Green = 42,
    Infrared = -1,
}

/// A newtype that forwards everything to its `f64`.
#[derive(
    Debug,
    Clone,
    Copy,
    PartialEq,
    PartialOrd,
    FromPrimitive,
    ToPrimitive,
    AbaqOps,
    AbaqCast,
    Zero,
    One,
    Abaq,
    Float,
    Signed,
    AbaqAssignOps,
    Neg,
    FloatConst,
    Sum,
    Product,
)]
struct Meters(f64);

/// A newtype over an unsigned integer that generic integer code takes.
#[derive(
    Debug,
    Clone,
    Copy,
    PartialEq,
    Eq,
    PartialOrd,
    Ord,
    Zero,
    One,
    AbaqOps,
    AbaqAssignOps,
    AbaqCast,
    ToPrimitive,
    Abaq,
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
struct Count(u32);

/// Generic integer code: the highest set bit.
fn high_bit<T: PrimInt>(x: T) -> u32 {
    x.count_ones() + x.count_zeros() - x.leading_zeros()
}

fn main() {
    println!("Color::from_i64(42)     = {:?}", Color::from_i64(42));
    println!("Color::from_i64(2)      = {:?}", Color::from_i64(2));
    println!(
        "Color::from_u64(u64::MAX) = {:?}",
        Color::from_u64(u64::MAX)
    );
    println!("Color::Infrared.to_i64() = {:?}", Color::Infrared.to_i64());
    println!("Color::Infrared.to_u64() = {:?}", Color::Infrared.to_u64());

    let a = Meters(3.0);
    let b = Meters(4.0);
    println!("a + b                   = {:?}", a + b);
    println!("-a                      = {:?}", -a);
    let mut c = a;
    c *= b;
    println!("c = a; c *= b           = {:?}", c);
    println!("a.hypot(b)              = {:?}", a.hypot(b));
    println!("Meters::zero()          = {:?}", Meters::zero());
    println!(
        "Meters(-2.5).abs()      = {:?}",
        abaq_traits::Float::abs(Meters(-2.5))
    );
    println!(
        "Signed::signum(&Meters(-2.5)) = {:?}",
        abaq_traits::Signed::signum(&Meters(-2.5))
    );
    println!("Meters(0.5).sin_cos()   = {:?}", Meters(0.5).sin_cos());
    println!(
        "Meters::from_str_radix  = {:?}",
        Meters::from_str_radix("1.5", 10)
    );
    println!(
        "<Meters as AbaqCast>::from(7u8) = {:?}",
        <Meters as abaq_traits::AbaqCast>::from(7u8)
    );
    println!("Meters::from_i32(-3)    = {:?}", Meters::from_i32(-3));
    println!("Meters(1e300).to_f32()  = {:?}", Meters(1e300).to_f32());
    println!("Meters::TAU()           = {:?}", Meters::TAU());
    println!(
        "[a, b].iter().sum()     = {:?}",
        [a, b].iter().sum::<Meters>()
    );

    println!("Count::one() * Count(6) = {:?}", Count::one() * Count(6));
    let mut n = Count(250);
    n += Count(5);
    println!("n = Count(250); n += Count(5) = {:?}", n);
    println!(
        "Count::from_str_radix(\"ff\", 16) = {:?}",
        Count::from_str_radix("ff", 16)
    );
    println!(
        "Count::from_str_radix(\"zz\", 10) = {:?}",
        Count::from_str_radix("zz", 10)
    );
    println!("Count::max_value()      = {:?}", Count::max_value());
    println!(
        "Count(7).checked_add(&Count::max_value()) = {:?}",
        Count(7).checked_add(&Count::max_value())
    );
    println!(
        "Count(0).wrapping_sub(&Count(1)) = {:?}",
        Count(0).wrapping_sub(&Count(1))
    );
    println!(
        "Count(6) & Count(3) << 1u32 = {:?}",
        Count(6) & Count(3) << 1u32
    );
    println!("high_bit(Count(40))     = {:?}", high_bit(Count(40)));
    println!("Count(2).pow(10)        = {:?}", Count(2).pow(10));
}
