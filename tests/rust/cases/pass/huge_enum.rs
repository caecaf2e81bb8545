//~ ALSO -C panic=abort
//~ REPEAT variants 14000: V#,
#![deny(warnings)]

// `FromPrimitive` on an enum of 14,000 variants, past the size where its
// comparisons stop nesting and past the size where a chain of them overflows
// every supported compiler's stack; checked where the case is built as a
// program.
use abaq_traits::FromPrimitive;

#[derive(abaq_derive::FromPrimitive)]
pub enum Huge {
    $variants
}

// A function of the type's own, named like the method that holds the
// comparisons, which the generated methods must not call in its place.
impl Huge {
    pub fn from_i128(_: i128) -> Option<Self> {
        Some(Huge::V1)
    }
}

pub fn main() {
    for &n in &[0i64, 1, 4096, 4097, 12_345, 13_999] {
        let huge = Huge::from_i64(n);
        assert!(huge.map(|h| h as i64) == Some(n), "{}", n);
        assert!(Huge::from_u64(n as u64).map(|h| h as i64) == Some(n), "{}", n);
    }
    assert!(matches!(Huge::from_i64(13_999), Some(Huge::V13999)));
    assert!(Huge::from_i64(14_000).is_none());
    assert!(Huge::from_i64(-1).is_none());
    assert!(Huge::from_u64(u64::MAX).is_none());
    // Past the chain the comparisons stand in `from_i128`, which the other
    // methods reach through their conversions.
    assert!(matches!(<Huge as FromPrimitive>::from_i128(13_999), Some(Huge::V13999)));
    assert!(<Huge as FromPrimitive>::from_i128(i128::from(u64::MAX) + 1).is_none());
    assert!(matches!(Huge::from_u128(4097), Some(Huge::V4097)));
    assert!(Huge::from_u128(u128::MAX).is_none());
    assert!(matches!(Huge::from_i8(-1), None));
    assert!(matches!(Huge::from_u16(4096), Some(Huge::V4096)));
    assert!(matches!(Huge::from_f64(4097.5), Some(Huge::V4097)));
    assert!(Huge::from_f32(f32::NAN).is_none());
}
