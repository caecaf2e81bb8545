use abaq_traits::{
    CheckedAdd, CheckedDiv, CheckedMul, CheckedNeg, CheckedRem, CheckedSub, Euclid, PrimInt,
    Saturating, SaturatingAdd, SaturatingMul, SaturatingSub, WrappingAdd, WrappingMul, WrappingNeg,
    WrappingSub,
};

// Each trait method against the inherent method of the same name, on values
// at and around the bounds, both operand orders.
macro_rules! arithmetic {
    ($($t:ident)*) => {$(
        let values = [$t::MIN, $t::MIN + 1, 0 as $t, 1 as $t, 2 as $t, 7 as $t, $t::MAX - 1,
            $t::MAX, (0 as $t).wrapping_sub(1)];
        for &a in &values {
            assert_eq!(CheckedNeg::checked_neg(&a), a.checked_neg(), "{}", a);
            assert_eq!(WrappingNeg::wrapping_neg(&a), a.wrapping_neg(), "{}", a);
            for &b in &values {
                let what = (stringify!($t), a, b);
                assert_eq!(CheckedAdd::checked_add(&a, &b), a.checked_add(b), "{:?}", what);
                assert_eq!(CheckedSub::checked_sub(&a, &b), a.checked_sub(b), "{:?}", what);
                assert_eq!(CheckedMul::checked_mul(&a, &b), a.checked_mul(b), "{:?}", what);
                assert_eq!(CheckedDiv::checked_div(&a, &b), a.checked_div(b), "{:?}", what);
                assert_eq!(CheckedRem::checked_rem(&a, &b), a.checked_rem(b), "{:?}", what);
                assert_eq!(Saturating::saturating_add(a, b), a.saturating_add(b), "{:?}", what);
                assert_eq!(Saturating::saturating_sub(a, b), a.saturating_sub(b), "{:?}", what);
                assert_eq!(SaturatingAdd::saturating_add(&a, &b), a.saturating_add(b));
                assert_eq!(SaturatingSub::saturating_sub(&a, &b), a.saturating_sub(b));
                assert_eq!(SaturatingMul::saturating_mul(&a, &b), a.saturating_mul(b));
                assert_eq!(WrappingAdd::wrapping_add(&a, &b), a.wrapping_add(b), "{:?}", what);
                assert_eq!(WrappingSub::wrapping_sub(&a, &b), a.wrapping_sub(b), "{:?}", what);
                assert_eq!(WrappingMul::wrapping_mul(&a, &b), a.wrapping_mul(b), "{:?}", what);
                if b != 0 && a.checked_div(b).is_some() {
                    assert_eq!(Euclid::div_euclid(&a, &b), a.div_euclid(b), "{:?}", what);
                    assert_eq!(Euclid::rem_euclid(&a, &b), a.rem_euclid(b), "{:?}", what);
                }
            }
        }
    )*};
}

#[test]
fn integer_arithmetic_is_the_inherent_arithmetic() {
    arithmetic!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize);
}

#[test]
fn arithmetic_at_the_bounds() {
    assert_eq!(CheckedAdd::checked_add(&i8::MAX, &1), None);
    assert_eq!(CheckedDiv::checked_div(&i8::MIN, &-1), None);
    assert_eq!(CheckedRem::checked_rem(&5u8, &0), None);
    assert_eq!(CheckedNeg::checked_neg(&1u8), None);
    assert_eq!(CheckedNeg::checked_neg(&0u8), Some(0));
    assert_eq!(Saturating::saturating_sub(3u8, 5), 0);
    assert_eq!(SaturatingMul::saturating_mul(&-100i8, &2), i8::MIN);
    assert_eq!(WrappingNeg::wrapping_neg(&i8::MIN), i8::MIN);
    assert_eq!(WrappingMul::wrapping_mul(&16u8, &17), 16);
}

// (a, v, div_euclid, rem_euclid): the remainder is never negative.
#[test]
fn euclidean_division_rounds_so_the_remainder_is_not_negative() {
    let ints: &[(i32, i32, i32, i32)] =
        &[(7, 3, 2, 1), (-7, 3, -3, 2), (7, -3, -2, 1), (-7, -3, 3, 2)];
    for &(a, v, q, r) in ints {
        assert_eq!(
            (Euclid::div_euclid(&a, &v), Euclid::rem_euclid(&a, &v)),
            (q, r),
            "{} {}",
            a,
            v
        );
    }
    let floats: &[(f64, f64, f64, f64)] = &[
        (7.5, 2.0, 3.0, 1.5),
        (-7.5, 2.0, -4.0, 0.5),
        (-7.5, -2.0, 4.0, 0.5),
    ];
    for &(a, v, q, r) in floats {
        assert_eq!(
            (Euclid::div_euclid(&a, &v), Euclid::rem_euclid(&a, &v)),
            (q, r),
            "{} {}",
            a,
            v
        );
    }
    assert_eq!(Euclid::rem_euclid(&-1.0f32, &3.0), 2.0);
}

// Every method of PrimInt against the inherent one, the defaults included;
// the shifts of a given signedness against the cast types' shifts.
macro_rules! prim_int {
    ($($t:ident $s:ident $u:ident),*) => {$(
        let values = [$t::MIN, 0 as $t, 1 as $t, 0b0101_1000 as $t, $t::MAX, $t::MAX - 6,
            (0 as $t).wrapping_sub(2)];
        for &x in &values {
            let what = (stringify!($t), x);
            assert_eq!(PrimInt::count_ones(x), x.count_ones(), "{:?}", what);
            assert_eq!(PrimInt::count_zeros(x), x.count_zeros(), "{:?}", what);
            assert_eq!(PrimInt::leading_ones(x), x.leading_ones(), "{:?}", what);
            assert_eq!(PrimInt::leading_zeros(x), x.leading_zeros(), "{:?}", what);
            assert_eq!(PrimInt::trailing_ones(x), x.trailing_ones(), "{:?}", what);
            assert_eq!(PrimInt::trailing_zeros(x), x.trailing_zeros(), "{:?}", what);
            assert_eq!(PrimInt::swap_bytes(x), x.swap_bytes(), "{:?}", what);
            assert_eq!(PrimInt::reverse_bits(x), x.reverse_bits(), "{:?}", what);
            assert_eq!(<$t as PrimInt>::from_be(x), $t::from_be(x), "{:?}", what);
            assert_eq!(<$t as PrimInt>::from_le(x), $t::from_le(x), "{:?}", what);
            assert_eq!(PrimInt::to_be(x), x.to_be(), "{:?}", what);
            assert_eq!(PrimInt::to_le(x), x.to_le(), "{:?}", what);
            assert_eq!(PrimInt::pow(x, 1), x, "{:?}", what);
            assert_eq!(PrimInt::pow(x, 0), 1, "{:?}", what);
            for n in [0u32, 1, 3, $t::BITS - 1] {
                let what = (stringify!($t), x, n);
                assert_eq!(PrimInt::rotate_left(x, n), x.rotate_left(n), "{:?}", what);
                assert_eq!(PrimInt::rotate_right(x, n), x.rotate_right(n), "{:?}", what);
                assert_eq!(PrimInt::signed_shl(x, n), ((x as $s) << n) as $t, "{:?}", what);
                assert_eq!(PrimInt::signed_shr(x, n), ((x as $s) >> n) as $t, "{:?}", what);
                assert_eq!(PrimInt::unsigned_shl(x, n), ((x as $u) << n) as $t, "{:?}", what);
                assert_eq!(PrimInt::unsigned_shr(x, n), ((x as $u) >> n) as $t, "{:?}", what);
            }
        }
        assert_eq!(PrimInt::pow(3 as $t, 4), 81, "{}", stringify!($t));
    )*};
}

#[test]
fn prim_int_is_the_inherent_bit_operations() {
    prim_int!(
        i8 i8 u8, i16 i16 u16, i32 i32 u32, i64 i64 u64, i128 i128 u128, isize isize usize,
        u8 i8 u8, u16 i16 u16, u32 i32 u32, u64 i64 u64, u128 i128 u128, usize isize usize
    );
}

#[test]
fn shifts_of_a_signedness_fill_as_that_signedness() {
    // The sign bit fills a signed shift right, zeros an unsigned one, in
    // either type.
    assert_eq!(PrimInt::signed_shr(0x80u8, 7), 0xff);
    assert_eq!(PrimInt::unsigned_shr(0x80u8, 7), 1);
    assert_eq!(PrimInt::signed_shr(-128i8, 7), -1);
    assert_eq!(PrimInt::unsigned_shr(-128i8, 7), 1);
    assert_eq!(PrimInt::signed_shl(-1i8, 7), i8::MIN);
    assert_eq!(PrimInt::unsigned_shl(1u8, 7), 0x80);
}

fn bits<T: PrimInt>(x: T) -> (u32, u32, T) {
    (
        x.count_ones(),
        x.leading_zeros(),
        x.rotate_left(4) & T::max_value(),
    )
}

#[test]
fn generic_code_takes_every_primitive_integer() {
    assert_eq!(bits(0x0fu8), (4, 4, 0xf0));
    assert_eq!(bits(-1i64), (64, 0, i64::MAX));
    assert_eq!(bits(1u128), (1, 127, 16));
}
