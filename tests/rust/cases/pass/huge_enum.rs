//~ ALSO -C panic=abort
//~ REPEAT variants 20000: V#,
#![deny(warnings)]

// `FromPrimitive` on an enum of 20,000 variants, far past the size where its
// comparisons stop nesting (a chain of this length overflows the compiler's
// stack), with `ToPrimitive` beside it; checked both ways where the case is
// built as a program.
use abaq_traits::{FromPrimitive, ToPrimitive};

#[derive(abaq_derive::FromPrimitive, abaq_derive::ToPrimitive, Debug, PartialEq)]
pub enum Huge {
    $variants
}

pub fn main() {
    for &n in &[0i64, 1, 4096, 4097, 12_345, 19_999] {
        let huge = Huge::from_i64(n);
        assert!(huge.is_some(), "{}", n);
        assert_eq!(huge.and_then(|h| h.to_i64()), Some(n));
        assert_eq!(Huge::from_u64(n as u64).and_then(|h| h.to_u64()), Some(n as u64));
    }
    assert_eq!(Huge::from_i64(19_999), Some(Huge::V19999));
    assert_eq!(Huge::from_i64(20_000), None);
    assert_eq!(Huge::from_i64(-1), None);
    assert_eq!(Huge::from_u64(u64::MAX), None);
}
