use abaq_traits::{Signed, Unsigned};

// (value, other, abs, abs_sub(value, other), signum, is_positive, is_negative)
macro_rules! signed_int_cases {
    ($($t:ident)*) => {$(
        let cases: &[($t, $t, $t, $t, $t, bool, bool)] = &[
            (5, 3, 5, 2, 1, true, false),
            (3, 5, 3, 0, 1, true, false),
            (0, 0, 0, 0, 0, false, false),
            (-3, -5, 3, 2, -1, false, true),
            (-5, -3, 5, 0, -1, false, true),
            ($t::MAX, 0, $t::MAX, $t::MAX, 1, true, false),
            ($t::MIN + 1, -1, $t::MAX, 0, -1, false, true),
            (-1, $t::MIN, 1, $t::MAX, -1, false, true),
        ];
        for &(v, o, abs, abs_sub, signum, pos, neg) in cases {
            let what = (stringify!($t), v, o);
            assert_eq!(Signed::abs(&v), abs, "{:?}", what);
            assert_eq!(Signed::abs_sub(&v, &o), abs_sub, "{:?}", what);
            assert_eq!(Signed::signum(&v), signum, "{:?}", what);
            assert_eq!(Signed::is_positive(&v), pos, "{:?}", what);
            assert_eq!(Signed::is_negative(&v), neg, "{:?}", what);
        }
    )*};
}

#[test]
fn signed_integers() {
    signed_int_cases!(i8 i16 i32 i64 i128 isize);
}

// (value, abs, signum, is_positive, is_negative); NaN results are compared as
// NaN.
macro_rules! signed_float_cases {
    ($($t:ident)*) => {$(
        let nan = $t::NAN;
        let inf = $t::INFINITY;
        let cases: &[($t, $t, $t, bool, bool)] = &[
            (2.5, 2.5, 1.0, true, false),
            (-2.5, 2.5, -1.0, false, true),
            (0.0, 0.0, 1.0, true, false),
            (-0.0, 0.0, -1.0, false, true),
            (inf, inf, 1.0, true, false),
            (-inf, inf, -1.0, false, true),
            (nan, nan, nan, false, false),
            (-nan, nan, nan, false, false),
        ];
        for &(v, abs, signum, pos, neg) in cases {
            let same = |a: $t, b: $t| a.to_bits() == b.to_bits() || (a.is_nan() && b.is_nan());
            assert!(same(Signed::abs(&v), abs), "{}.abs()", v);
            assert!(same(Signed::signum(&v), signum), "{}.signum()", v);
            assert_eq!(Signed::is_positive(&v), pos, "{}.is_positive()", v);
            assert_eq!(Signed::is_negative(&v), neg, "{}.is_negative()", v);
        }
    )*};
}

#[test]
fn signed_floats() {
    signed_float_cases!(f32 f64);
}

// The unsigned primitive types carry the marker.
const _: fn() = || {
    fn unsigned<T: Unsigned>() {}
    unsigned::<u8>();
    unsigned::<u16>();
    unsigned::<u32>();
    unsigned::<u64>();
    unsigned::<u128>();
    unsigned::<usize>();
};
