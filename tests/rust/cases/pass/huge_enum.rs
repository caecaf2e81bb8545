//~ ALSO -C panic=abort
//~ REPEAT variants 14000: V#,
#![deny(warnings)]

// Both conversions on an enum of 14,000 variants, past the size where the
// comparisons stop nesting and the match is written once, and past the size
// where a chain of comparisons overflows every supported compiler's stack;
// checked where the case is built as a program.
use abaq_traits::{FromPrimitive, ToPrimitive};

#[derive(abaq_derive::FromPrimitive, abaq_derive::ToPrimitive)]
pub enum Huge {
    $variants
}

// Functions of the type's own, named like the methods that hold the
// comparisons and the match, which the generated methods must not call in
// their place.
impl Huge {
    pub fn from_i128(_: i128) -> Option<Self> {
        Some(Huge::V1)
    }
    pub fn to_i128(&self) -> Option<i128> {
        None
    }
}

pub fn main() {
    for &n in &[0i64, 1, 4096, 4097, 12_345, 13_999] {
        let huge = Huge::from_i64(n).expect("a variant for every value below 14,000");
        assert!(huge.to_i64() == Some(n), "{}", n);
        assert!(huge.to_u64() == Some(n as u64), "{}", n);
        assert!(Huge::from_u64(n as u64).and_then(|h| h.to_i64()) == Some(n), "{}", n);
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
    // The match stands in `to_i128`; the other methods convert its value.
    assert!(<Huge as ToPrimitive>::to_i128(&Huge::V13999) == Some(13_999));
    assert!(Huge::V13999.to_u128() == Some(13_999));
    assert!(Huge::V13999.to_i16() == Some(13_999));
    assert!(Huge::V13999.to_u8().is_none());
    assert!(Huge::V255.to_u8() == Some(255));
    assert!(Huge::V4097.to_f32() == Some(4097.0));
    assert!(Huge::V13999.to_f64() == Some(13_999.0));
}
