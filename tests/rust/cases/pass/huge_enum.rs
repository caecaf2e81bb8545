//~ ALSO -C panic=abort
//~ REPEAT variants 20000: V#,
#![deny(warnings)]

// `FromPrimitive` on an enum of 20,000 variants, far past the size where its
// comparisons stop nesting (a chain of this length overflows the compiler's
// stack), checked where the case is built as a program.
use abaq_traits::FromPrimitive;

#[derive(abaq_derive::FromPrimitive)]
pub enum Huge {
    $variants
}

pub fn main() {
    for &n in &[0i64, 1, 4096, 4097, 12_345, 19_999] {
        let huge = Huge::from_i64(n);
        assert!(huge.map(|h| h as i64) == Some(n), "{}", n);
        assert!(Huge::from_u64(n as u64).map(|h| h as i64) == Some(n), "{}", n);
    }
    assert!(matches!(Huge::from_i64(19_999), Some(Huge::V19999)));
    assert!(Huge::from_i64(20_000).is_none());
    assert!(Huge::from_i64(-1).is_none());
    assert!(Huge::from_u64(u64::MAX).is_none());
}
