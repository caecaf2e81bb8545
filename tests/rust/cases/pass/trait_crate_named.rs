//~ ALSO -C panic=abort
//~ EACH name: t | é | 日本 | λx | 名前 | _ñ
#![deny(warnings)]

// The trait crate named by the helper attribute, in any script: the impls
// name it as written, and work where the case is built as a program.
use abaq_traits as $name;

use $name::{One, ToPrimitive, Zero};

#[derive(abaq_derive::Zero, abaq_derive::One, abaq_derive::ToPrimitive, Debug, PartialEq)]
#[abaq_traits = "$name"]
pub struct Meters(pub f64);

pub fn main() {
    assert_eq!(Meters::zero(), Meters(0.0));
    assert!(Meters(0.0).is_zero());
    assert_eq!(Meters::one(), Meters(1.0));
    assert_eq!(Meters(2.5).to_i32(), Some(2));
    assert_eq!(Meters(-1.0).to_u8(), None);
}
