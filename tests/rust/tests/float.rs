//! `Float` on newtypes over `f64` and `f32`, and on the generic newtype
//! `Wrap<T>` at each: every one of the 57 methods, called on the newtype,
//! gives bit for bit what the field type's method gives.

extern crate abaq_traits as other;

/// Each method on `Real(x)` for every sample `x` against the field type's.
macro_rules! unary {
    ($inner:ident; $($method:ident)*) => {
        for &x in SAMPLES {
            $(same(
                &format!("{}({:?})", stringify!($method), x),
                Real(x).$method().0,
                <$inner as Float>::$method(x),
            );)*
        }
    };
}

/// Each method on `Real(x)` and `Real(y)` for every pair of samples against
/// the field type's.
macro_rules! binary {
    ($inner:ident; $($method:ident)*) => {
        for &x in SAMPLES {
            for &y in SAMPLES {
                $(same(
                    &format!("{}({:?}, {:?})", stringify!($method), x, y),
                    Real(x).$method(Real(y)).0,
                    <$inner as Float>::$method(x, y),
                );)*
            }
        }
    };
}

/// One test module per newtype, which the tests call `Real`: a newtype over
/// `$inner`, or `Wrap<$inner>` of the generic `Wrap<T>`; `$p` is the path the
/// derive is told to use (the default one, or the helper attribute's).
macro_rules! float_suite {
    ($module:ident, Wrap<$inner:ident> $(, #[abaq_traits = $p:literal])?) => {
        float_suite!(@suite $module, $inner, {
            #[derive(Debug, Clone, Copy, abaq_derive::Float)]
            $(#[abaq_traits = $p])?
            struct Wrap<T>(T);

            // `Real` as a type is the instance, as a function its constructor.
            type Real = Wrap<$inner>;
            #[allow(non_snake_case)]
            fn Real(x: $inner) -> Real {
                Wrap(x)
            }
        });
    };
    ($module:ident, $inner:ident $(, #[abaq_traits = $p:literal])?) => {
        float_suite!(@suite $module, $inner, {
            #[derive(Debug, Clone, Copy, abaq_derive::Float)]
            $(#[abaq_traits = $p])?
            struct Real($inner);
        });
    };
    (@suite $module:ident, $inner:ident, {$($newtype:item)*}) => {
        mod $module {
            use abaq_traits::Float;
            use std::num::FpCategory;

            $($newtype)*

            /// Samples: zeros, ordinary values of both signs, values inside the
            /// domains of the inverse functions, a subnormal, the extremes,
            /// the infinities and NaN.
            const SAMPLES: &[$inner] = &[
                0.0,
                -0.0,
                0.5,
                -0.5,
                1.0,
                -1.0,
                2.75,
                -7.25,
                1e10,
                <$inner>::MIN_POSITIVE / 4.0,
                <$inner>::MAX,
                <$inner>::MIN,
                <$inner>::INFINITY,
                <$inner>::NEG_INFINITY,
                <$inner>::NAN,
            ];

            fn same(what: &str, outer: $inner, inner: $inner) {
                assert_eq!(outer.to_bits(), inner.to_bits(), "{}: {:?} vs {:?}", what, outer, inner);
            }

            #[test]
            fn constants() {
                let pairs: [(&str, Real, $inner); 8] = [
                    ("nan", Real::nan(), <$inner as Float>::nan()),
                    ("infinity", Real::infinity(), <$inner as Float>::infinity()),
                    ("neg_infinity", Real::neg_infinity(), <$inner as Float>::neg_infinity()),
                    ("neg_zero", Real::neg_zero(), <$inner as Float>::neg_zero()),
                    ("min_value", Real::min_value(), <$inner as Float>::min_value()),
                    ("min_positive_value", Real::min_positive_value(), <$inner as Float>::min_positive_value()),
                    ("max_value", Real::max_value(), <$inner as Float>::max_value()),
                    ("epsilon", Real::epsilon(), <$inner as Float>::epsilon()),
                ];
                for &(what, outer, inner) in &pairs {
                    same(what, outer.0, inner);
                }
                assert!(Real::nan().0.is_nan());
                assert_eq!(Real::neg_zero().0.to_bits(), (-0.0 as $inner).to_bits());
                assert_eq!(Real::epsilon().0, <$inner>::EPSILON);
            }

            #[test]
            fn queries_return_the_inner_answer() {
                for &x in SAMPLES {
                    let r = Real(x);
                    let predicates: [(&str, bool, bool); 6] = [
                        ("is_nan", r.is_nan(), Float::is_nan(x)),
                        ("is_infinite", r.is_infinite(), Float::is_infinite(x)),
                        ("is_finite", r.is_finite(), Float::is_finite(x)),
                        ("is_normal", r.is_normal(), Float::is_normal(x)),
                        ("is_sign_positive", r.is_sign_positive(), Float::is_sign_positive(x)),
                        ("is_sign_negative", r.is_sign_negative(), Float::is_sign_negative(x)),
                    ];
                    for &(what, outer, inner) in &predicates {
                        assert_eq!(outer, inner, "{}({:?})", what, x);
                    }
                    let category: FpCategory = r.classify();
                    assert_eq!(category, Float::classify(x), "classify({:?})", x);
                    let decoded: (u64, i16, i8) = r.integer_decode();
                    assert_eq!(decoded, Float::integer_decode(x), "integer_decode({:?})", x);
                }
                assert_eq!(Real(<$inner>::MIN_POSITIVE / 4.0).classify(), FpCategory::Subnormal);
                assert_eq!(Real(-0.0).classify(), FpCategory::Zero);
            }

            #[test]
            fn unary_methods_wrap_the_inner_result() {
                unary!($inner; floor ceil round trunc fract abs signum recip sqrt exp exp2 ln log2 log10
                    cbrt sin cos tan asin acos atan exp_m1 ln_1p sinh cosh tanh asinh acosh atanh
                    to_degrees to_radians);
            }

            #[test]
            fn binary_methods_unwrap_both_operands() {
                binary!($inner; powf log max min abs_sub hypot atan2);
                // The operands keep their order.
                same("atan2", Real(1.0).atan2(Real(-1.0)).0, (1.0 as $inner).atan2(-1.0));
                same("log", Real(8.0).log(Real(2.0)).0, 3.0);
            }

            #[test]
            fn powi_passes_the_exponent_unchanged() {
                for &x in SAMPLES {
                    for n in [0, 1, -1, 2, 3, -7, i32::MAX, i32::MIN] {
                        let what = format!("powi({:?}, {})", x, n);
                        same(&what, Real(x).powi(n).0, <$inner as Float>::powi(x, n));
                    }
                }
                same("powi", Real(2.0).powi(10).0, 1024.0);
                same("powf", Real(2.0).powf(Real(0.5)).0, (2.0 as $inner).sqrt());
            }

            #[test]
            fn mul_add_unwraps_all_three() {
                for &x in SAMPLES {
                    for &(a, b) in &[(2.0, 1.0), (-0.5, 3.25), (0.1, 0.2), (<$inner>::MAX, <$inner>::MIN)] {
                        let what = format!("mul_add({:?}, {:?}, {:?})", x, a, b);
                        same(&what, Real(x).mul_add(Real(a), Real(b)).0, <$inner as Float>::mul_add(x, a, b));
                    }
                }
                same("mul_add", Real(2.0).mul_add(Real(3.0), Real(4.0)).0, 10.0);
            }

            #[test]
            fn sin_cos_wraps_each_half() {
                for &x in SAMPLES {
                    let (sin, cos): (Real, Real) = Real(x).sin_cos();
                    let (inner_sin, inner_cos) = <$inner as Float>::sin_cos(x);
                    same(&format!("sin_cos({:?}).0", x), sin.0, inner_sin);
                    same(&format!("sin_cos({:?}).1", x), cos.0, inner_cos);
                }
            }

            #[test]
            fn generic_code_sees_the_trait() {
                fn norm<F: Float + Copy>(a: F, b: F) -> F {
                    a.mul_add(a, b.powi(2)).sqrt()
                }
                same("norm", norm(Real(3.0), Real(4.0)).0, 5.0);
            }
        }
    };
}

float_suite!(over_f64, f64);
float_suite!(over_f32, f32);
float_suite!(over_f64_named_path, f64, #[abaq_traits = "other"]);
float_suite!(generic_at_f64, Wrap<f64>);
float_suite!(generic_at_f32, Wrap<f32>);
float_suite!(generic_at_f32_named_path, Wrap<f32>, #[abaq_traits = "other"]);
