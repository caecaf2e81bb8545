#![deny(warnings)]

// A name not in Unicode normal form C (`e` and a combining acute accent): the
// compiler makes the identifier of its normal form, `é`, which the impls name.
use abaq_traits as é;

use é::Zero;

#[derive(abaq_derive::Zero, Debug, PartialEq)]
#[abaq_traits = "e\u{301}"]
pub struct Meters(pub f64);

pub fn main() {
    assert_eq!(Meters::zero(), Meters(0.0));
    assert!(Meters(0.0).is_zero());
}
