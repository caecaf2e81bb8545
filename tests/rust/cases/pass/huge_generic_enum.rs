//~ ALSO -C panic=abort
//~ REPEAT variants 6000: V#,
#![deny(warnings)]

// Both conversions on a generic enum of 6,002 variants, past the size where
// its values are scanned and its match is written once, with explicit
// values, a representation and a where clause; checked where the case is
// built as a program.
use abaq_traits::{FromPrimitive, ToPrimitive};

#[derive(abaq_derive::FromPrimitive, abaq_derive::ToPrimitive)]
#[repr(i64)]
pub enum Huge<const N: usize, const B: bool>
where
    [(); N]: Sized,
{
    Minus = -2,
    $variants
    Far = 1 << 40,
}

// Functions of the type's own, named like the methods that hold the
// comparisons and the match, which the generated methods must not call in
// their place.
impl<const N: usize, const B: bool> Huge<N, B>
where
    [(); N]: Sized,
{
    pub fn from_i128(_: i128) -> Option<Self> {
        Some(Huge::V1)
    }
    pub fn to_i128(&self) -> Option<i128> {
        None
    }
}

type Three = Huge<3, true>;

fn check() {
    // `Minus` is -2, `V0` -1, and each next variant one more.
    for &n in &[-2i64, -1, 0, 4095, 4096, 5998] {
        let huge = Three::from_i64(n).expect("a variant for every value from -2 to 5,998");
        assert!(huge.to_i64() == Some(n), "{}", n);
        assert!(<Three as ToPrimitive>::to_i128(&huge) == Some(i128::from(n)), "{}", n);
    }
    assert!(matches!(Three::from_i64(-2), Some(Huge::Minus)));
    assert!(matches!(Three::from_i64(-1), Some(Huge::V0)));
    assert!(matches!(Three::from_i64(5998), Some(Huge::V5999)));
    assert!(matches!(Three::from_i64(1 << 40), Some(Huge::Far)));
    assert!(matches!(<Huge<0, false> as FromPrimitive>::from_u64(1 << 40), Some(Huge::Far)));
    assert!(Three::from_i64(5999).is_none());
    assert!(Three::from_i64(-3).is_none());
    assert!(Three::from_u64(u64::MAX).is_none());
    assert!(matches!(<Three as FromPrimitive>::from_i128(4097), Some(Huge::V4098)));
    assert!(<Three as FromPrimitive>::from_i128(i128::MIN).is_none());
    assert!(matches!(Three::from_i8(-2), Some(Huge::Minus)));
    assert!(matches!(Three::from_u128(0), Some(Huge::V1)));
    assert!(matches!(Three::from_f64(-1.5), Some(Huge::V0)));
    assert!(Three::from_f32(f32::INFINITY).is_none());
    assert!(<Three as ToPrimitive>::to_i128(&Huge::Far) == Some(1 << 40));
    assert!(Three::Far.to_u64() == Some(1 << 40));
    assert!(Three::Far.to_i32().is_none());
    assert!(Three::Minus.to_u64().is_none());
    assert!(Three::Minus.to_u128().is_none());
    assert!(Three::Minus.to_i8() == Some(-2));
    assert!(Three::V5999.to_f64() == Some(5998.0));
}

pub fn main() {
    // The values are one constant, not an array built in each call: on a
    // thread whose stack cannot hold them (6,002 of 16 bytes), the
    // comparisons still run.
    std::thread::Builder::new()
        .stack_size(64 * 1024)
        .spawn(check)
        .expect("a thread")
        .join()
        .expect("no failed check");
}
