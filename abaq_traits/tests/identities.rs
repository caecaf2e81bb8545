use abaq_traits::{One, Zero};

macro_rules! identities {
    ($($t:ident $two:expr),*) => {$(
        let (zero, one): ($t, $t) = (Zero::zero(), One::one());
        assert_eq!((zero, one), (0 as $t, 1 as $t), "{}", stringify!($t));
        assert!(zero.is_zero() && !zero.is_one(), "{}", stringify!($t));
        assert!(one.is_one() && !one.is_zero(), "{}", stringify!($t));
        let two: $t = $two;
        assert!(!two.is_zero() && !two.is_one(), "{}", stringify!($t));
    )*};
}

#[test]
fn every_primitive_has_both_identities() {
    identities!(
        i8 -1, i16 2, i32 -1, i64 2, i128 i128::MIN, isize -1,
        u8 2, u16 u16::MAX, u32 2, u64 2, u128 u128::MAX, usize 2,
        f32 -1.0, f64 1.0 + f64::EPSILON
    );
}

#[test]
fn float_identities_treat_signed_zero_and_nan() {
    assert!((-0.0f64).is_zero() && (-0.0f32).is_zero());
    assert!(!f64::NAN.is_zero() && !f64::NAN.is_one());
    assert!(!f32::MIN_POSITIVE.is_zero());
}
