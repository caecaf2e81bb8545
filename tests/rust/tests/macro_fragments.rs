//! Items written by `macro_rules!` reach the derives with their fragments in
//! invisible groups (`$t:ty`, `$v:vis`, `$e:expr`) or as single tokens
//! (`$p:literal`); the derives read through both.

extern crate abaq_traits as traits_alias;

use abaq_derive::{AbaqOps, FromPrimitive, ToPrimitive, Unsigned, Zero};
use abaq_traits::{FromPrimitive as _, ToPrimitive as _, Zero as _};

macro_rules! newtype {
    ($(#[$m:meta])* $v:vis struct $name:ident($fv:vis $t:ty);) => {
        $(#[$m])*
        #[derive(Debug, Clone, Copy, PartialEq, Zero, FromPrimitive, AbaqOps)]
        $v struct $name($fv $t);
    };
}

macro_rules! marked {
    ($path:literal) => {
        #[derive(Unsigned)]
        #[abaq_traits = $path]
        pub struct Marked(pub u8);
    };
}

macro_rules! numbered {
    ($($variant:ident = $value:expr),* $(,)?) => {
        #[derive(Debug, PartialEq, FromPrimitive, ToPrimitive)]
        enum Numbered { $($variant = $value),* }
    };
}

newtype! { #[doc = "metres"] pub struct Metres(pub f64); }
newtype! { struct Count(u32); }
marked!("traits_alias");
numbered!(Shifted = 1 << 3, Summed = 2 + 3, Negative = -(4 * 2));

fn unsigned<T: traits_alias::Unsigned>() {}

#[test]
fn fragments_in_invisible_groups() {
    assert_eq!(Metres::zero(), Metres(0.0));
    assert_eq!(Metres::from_i32(3), Some(Metres(3.0)));
    assert_eq!(Metres(1.5) + Metres(2.0), Metres(3.5));
    assert_eq!(Count::from_u64(u64::MAX), None);
    assert_eq!(Count(7) % Count(4), Count(3));
    unsigned::<Marked>();
}

#[test]
fn discriminant_expressions_from_fragments() {
    assert_eq!(Numbered::from_i64(8), Some(Numbered::Shifted));
    assert_eq!(Numbered::from_u64(5), Some(Numbered::Summed));
    assert_eq!(Numbered::from_i64(-8), Some(Numbered::Negative));
    assert_eq!(Numbered::Negative.to_i64(), Some(-8));
    assert_eq!(Numbered::Negative.to_u64(), None);
    assert_eq!(Numbered::from_i64(0), None);
}
