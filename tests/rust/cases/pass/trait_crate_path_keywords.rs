//~ ALSO -C panic=abort
//~ EDITIONS 2018 2021 2024
#![deny(warnings)]

// `crate`, `self` and `super` start paths: as values of the helper attribute
// they name the trait library imported at the crate's root, in the item's
// module or in its parent. `r#abaq_traits` is the same attribute. `gen`, a
// crate's name before the 2024 edition and a keyword from it on, is written
// `r#gen`, the same name in every edition.
use abaq_traits::{One, ToPrimitive, Zero};

extern crate abaq_traits as r#gen;

#[derive(abaq_derive::Zero, abaq_derive::FromPrimitive, Debug, PartialEq)]
#[abaq_traits = "gen"]
pub struct Generated(pub i32);

#[derive(abaq_derive::Zero, abaq_derive::One, Debug, PartialEq)]
#[abaq_traits = "crate"]
pub struct AtRoot(pub f64);

pub mod outer {
    use abaq_traits::{FromPrimitive, ToPrimitive, Zero};

    #[derive(abaq_derive::Zero, abaq_derive::ToPrimitive, Debug, PartialEq)]
    #[r#abaq_traits = "self"]
    pub struct InModule(pub u8);

    pub mod inner {
        #[derive(abaq_derive::FromPrimitive, abaq_derive::ToPrimitive, Debug, PartialEq)]
        #[abaq_traits = "super"]
        pub enum InParent {
            A,
            B = 5,
        }
    }

    pub fn check() {
        assert!(InModule::zero().is_zero());
        assert_eq!(InModule(7).to_i64(), Some(7));
        assert_eq!(inner::InParent::from_u8(5), Some(inner::InParent::B));
        assert_eq!(inner::InParent::A.to_u64(), Some(0));
    }
}

pub fn main() {
    assert_eq!(Generated::zero(), Generated(0));
    assert_eq!(<Generated as r#gen::FromPrimitive>::from_u8(4), Some(Generated(4)));
    assert_eq!(AtRoot::zero(), AtRoot(0.0));
    assert!(AtRoot::one().is_one());
    assert_eq!(ToPrimitive::to_i8(&outer::InModule(3)), Some(3));
    outer::check();
}
