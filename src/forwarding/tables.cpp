// The forwarding derives as tables (table.hpp): for each, the impls it
// writes, each method as its trait declares it. The engine forwards every
// method to the field type.
#include "forwarding/table.hpp"
#include "frame/once.hpp"

namespace abaq::forwarding {
namespace {

// Describes Rust trait impls as constant tables and hands them to one engine that writes them for
// a newtype. Signature arrays feed `ImplTable` rows, rows feed a `DeriveTable`, and `all_tables`
// lists each of those. The functions at the end pass their table to `forwarding::derive`, while
// `lexed` gives the parsed templates of a table in one `Form`. Those templates live in the global
// `slots`, filled on first use and kept until the process exits. A table's position in
// `all_tables` picks its slots, so a table left out of the list cannot be lexed.
constexpr const char* zero_methods[] = {"fn zero() -> Self", "fn is_zero(&self) -> bool"};
// The row keeps a pointer to the method array and takes the count from the array's type, here 2.
// Nothing is copied, so the signatures must have static storage, as everything in these tables
// does. The arguments left out stay empty strings: no declarations, bindings, type argument or
// further bounds.
constexpr ImplTable zero_impls[] = {{TraitHome::TraitCrate, "Zero", zero_methods}};
// Signatures, rows and table must come in this order, since each stage takes the address and
// length of the one before it.
constexpr DeriveTable zero_table{Derive::Zero, zero_impls};

// `one` has `Self` as its result, so the field type's value is wrapped in the constructor;
// `is_one` gives a `bool`, which comes back unchanged. For a tuple newtype the second body calls
// the field type's `is_one` with `&self.0`.
constexpr const char* one_methods[] = {"fn one() -> Self", "fn is_one(&self) -> bool"};
constexpr ImplTable one_impls[] = {{TraitHome::TraitCrate, "One", one_methods}};
constexpr DeriveTable one_table{Derive::One, one_impls};

// One signature, not two: the adjacent literals join into a single string, so a comma between them
// would make the engine see a second, broken method. `s` and `radix` are not of the newtype's type
// and pass through as they came.
constexpr const char* abaq_methods[] = {
    "fn from_str_radix(s: &str, radix: u32)"
    " -> ::core::result::Result<Self, Self::FromStrRadixErr>",
};
// The fourth argument declares the newtype's error type as the field type's own. That is why the
// forwarded `Result` needs only its success value mapped into the newtype: the error already has
// the type that the signature promises.
constexpr ImplTable abaq_impls[] = {
    {TraitHome::TraitCrate, "Abaq", abaq_methods,
     "type FromStrRadixErr = <#Inner as #TraitCrate::Abaq>::FromStrRadixErr;"},
};
constexpr DeriveTable abaq_table{Derive::Abaq, abaq_impls};

// `#T`: a type parameter that the item does not name.
constexpr const char* abaq_cast_methods[] = {
    "fn from<#T: #TraitCrate::ToPrimitive>(n: #T) -> ::core::option::Option<Self>",
};
// `n` has the type `#T`, not `Self`, so it reaches the field type's `from` unchanged, and only the
// value inside the returned `Option` is wrapped. A `None` stays `None`.
constexpr ImplTable abaq_cast_impls[] = {{TraitHome::TraitCrate, "AbaqCast", abaq_cast_methods}};
constexpr DeriveTable abaq_cast_table{Derive::AbaqCast, abaq_cast_impls};

// clang-format off
constexpr const char* float_methods[] = {
    "fn nan() -> Self", "fn infinity() -> Self", "fn neg_infinity() -> Self",
    "fn neg_zero() -> Self", "fn min_value() -> Self", "fn min_positive_value() -> Self",
    "fn max_value() -> Self",
    "fn is_nan(self) -> bool", "fn is_infinite(self) -> bool", "fn is_finite(self) -> bool",
    "fn is_normal(self) -> bool", "fn classify(self) -> ::core::num::FpCategory",
    "fn floor(self) -> Self", "fn ceil(self) -> Self", "fn round(self) -> Self",
    "fn trunc(self) -> Self", "fn fract(self) -> Self", "fn abs(self) -> Self",
    "fn signum(self) -> Self",
    "fn is_sign_positive(self) -> bool", "fn is_sign_negative(self) -> bool",
    "fn mul_add(self, a: Self, b: Self) -> Self", "fn recip(self) -> Self",
    "fn powi(self, n: i32) -> Self", "fn powf(self, n: Self) -> Self",
    "fn sqrt(self) -> Self", "fn exp(self) -> Self", "fn exp2(self) -> Self",
    "fn ln(self) -> Self", "fn log(self, base: Self) -> Self",
    "fn log2(self) -> Self", "fn log10(self) -> Self",
    "fn max(self, other: Self) -> Self", "fn min(self, other: Self) -> Self",
    "fn abs_sub(self, other: Self) -> Self",
    "fn cbrt(self) -> Self", "fn hypot(self, other: Self) -> Self",
    "fn sin(self) -> Self", "fn cos(self) -> Self", "fn tan(self) -> Self",
    "fn asin(self) -> Self", "fn acos(self) -> Self", "fn atan(self) -> Self",
    "fn atan2(self, other: Self) -> Self", "fn sin_cos(self) -> (Self, Self)",
    "fn exp_m1(self) -> Self", "fn ln_1p(self) -> Self",
    "fn sinh(self) -> Self", "fn cosh(self) -> Self", "fn tanh(self) -> Self",
    "fn asinh(self) -> Self", "fn acosh(self) -> Self", "fn atanh(self) -> Self",
    "fn integer_decode(self) -> (u64, i16, i8)", "fn epsilon() -> Self",
    "fn to_degrees(self) -> Self", "fn to_radians(self) -> Self",
};
// clang-format on
static_assert(sizeof float_methods / sizeof float_methods[0] == 57);
// The type of a parameter decides its treatment, not its name: `powi` passes its `n: i32` as it
// came, while `powf` passes its `n: Self` as the field. `sin_cos` returns a pair whose halves are
// wrapped one by one, and `classify` and `integer_decode` return foreign types that are left
// alone.
constexpr ImplTable float_impls[] = {{TraitHome::TraitCrate, "Float", float_methods}};
constexpr DeriveTable float_table{Derive::Float, float_impls};

// These methods borrow, unlike the `Float` ones of the same names: `abs_sub` here forwards
// `&self.0` and `&other.0`, there `self.0` and `other.0`. Each signature must match its own trait,
// or the written impl does not compile.
constexpr const char* signed_methods[] = {
    "fn abs(&self) -> Self",         "fn abs_sub(&self, other: &Self) -> Self",
    "fn signum(&self) -> Self",      "fn is_positive(&self) -> bool",
    "fn is_negative(&self) -> bool",
};
constexpr ImplTable signed_impls[] = {{TraitHome::TraitCrate, "Signed", signed_methods}};
constexpr DeriveTable signed_table{Derive::Signed, signed_impls};

// A marker: no methods. A newtype's field type must have it too.
constexpr ImplTable unsigned_impls[] = {{TraitHome::TraitCrate, "Unsigned"}};
// Its row uses the constructor without methods, which leaves the method pointer null and the count
// 0. Code that walks the methods must go by the count.
constexpr DeriveTable unsigned_table{Derive::Unsigned, unsigned_impls};

// The operators, each with the field's type as its output.
constexpr const char* add[] = {"fn add(self, other: Self) -> Self"};
// `other` is declared as `Self`, so it is forwarded as its field: for a tuple newtype the body is
// `#Name(<#Inner as ::core::ops::Sub>::sub(self.0, other.0))`.
constexpr const char* sub[] = {"fn sub(self, other: Self) -> Self"};
constexpr const char* mul[] = {"fn mul(self, other: Self) -> Self"};
constexpr const char* div[] = {"fn div(self, other: Self) -> Self"};
constexpr const char* rem[] = {"fn rem(self, other: Self) -> Self"};
// Goes into the impl, where `Self` is the newtype: adding two newtypes gives the newtype again.
constexpr const char* output = "type Output = Self;";
// Goes into the bound on the field type, not into the impl. Without it a generic field type could
// have an operator that yields some other type, and the constructor could not take that result.
constexpr const char* field_output = "Output = #Inner";
// One derive, five separate impls, written in this order. Each has its own bound, such as `#Inner:
// ::core::ops::Add<Output = #Inner>`, because every operator is a trait of its own.
constexpr ImplTable abaq_ops_impls[] = {
    {TraitHome::CoreOps, "Add", add, output, field_output},
    {TraitHome::CoreOps, "Sub", sub, output, field_output},
    {TraitHome::CoreOps, "Mul", mul, output, field_output},
    {TraitHome::CoreOps, "Div", div, output, field_output},
    {TraitHome::CoreOps, "Rem", rem, output, field_output},
};
constexpr DeriveTable abaq_ops_table{Derive::AbaqOps, abaq_ops_impls};

// With no return type there is nothing to wrap: the call changes the field in place through `&mut
// self.0`. In a packed item, where that reference is not allowed, the engine works on a copy and
// writes it back.
constexpr const char* add_assign[] = {"fn add_assign(&mut self, other: Self)"};
constexpr const char* sub_assign[] = {"fn sub_assign(&mut self, other: Self)"};
constexpr const char* mul_assign[] = {"fn mul_assign(&mut self, other: Self)"};
constexpr const char* div_assign[] = {"fn div_assign(&mut self, other: Self)"};
constexpr const char* rem_assign[] = {"fn rem_assign(&mut self, other: Self)"};
// The assigning operator traits have no `Output`, so these rows leave out both `output` and
// `field_output`; naming either would make Rust reject the impl.
constexpr ImplTable abaq_assign_ops_impls[] = {
    {TraitHome::CoreOps, "AddAssign", add_assign}, {TraitHome::CoreOps, "SubAssign", sub_assign},
    {TraitHome::CoreOps, "MulAssign", mul_assign}, {TraitHome::CoreOps, "DivAssign", div_assign},
    {TraitHome::CoreOps, "RemAssign", rem_assign},
};
constexpr DeriveTable abaq_assign_ops_table{Derive::AbaqAssignOps, abaq_assign_ops_impls};

constexpr const char* neg_methods[] = {"fn neg(self) -> Self"};
// Negation needs both texts: `output` states the impl's result type, and `field_output` requires
// the field type's negation to give the field type back.
constexpr ImplTable neg_impls[] = {{TraitHome::CoreOps, "Neg", neg_methods, output, field_output}};
constexpr DeriveTable neg_table{Derive::Neg, neg_impls};

// The conversions' newtype forms: every conversion forwarded to the field.
constexpr const char* from_newtype_methods[] = {
    "fn from_i64(n: i64) -> ::core::option::Option<Self>",
    "fn from_u64(n: u64) -> ::core::option::Option<Self>",
    "fn from_isize(n: isize) -> ::core::option::Option<Self>",
    "fn from_i8(n: i8) -> ::core::option::Option<Self>",
    "fn from_i16(n: i16) -> ::core::option::Option<Self>",
    "fn from_i32(n: i32) -> ::core::option::Option<Self>",
    "fn from_i128(n: i128) -> ::core::option::Option<Self>",
    "fn from_usize(n: usize) -> ::core::option::Option<Self>",
    "fn from_u8(n: u8) -> ::core::option::Option<Self>",
    "fn from_u16(n: u16) -> ::core::option::Option<Self>",
    "fn from_u32(n: u32) -> ::core::option::Option<Self>",
    "fn from_u128(n: u128) -> ::core::option::Option<Self>",
    "fn from_f32(n: f32) -> ::core::option::Option<Self>",
    "fn from_f64(n: f64) -> ::core::option::Option<Self>",
};
// Each parameter is a primitive and passes through untouched; the `Option<Self>` result is mapped
// into the newtype. Whether a number fits is thus the field type's decision alone: over a `u8`
// field, `from_i64(300)` is `None` and `from_i64(7)` is the newtype holding 7.
constexpr ImplTable from_newtype_impls[] = {
    {TraitHome::TraitCrate, "FromPrimitive", from_newtype_methods}};
// The reverse direction needs no wrapping: the results are options of primitives, not of `Self`,
// and are returned as the field type gives them. Only the receiver is turned into the field.
constexpr const char* to_newtype_methods[] = {
    "fn to_i64(&self) -> ::core::option::Option<i64>",
    "fn to_u64(&self) -> ::core::option::Option<u64>",
    "fn to_isize(&self) -> ::core::option::Option<isize>",
    "fn to_i8(&self) -> ::core::option::Option<i8>",
    "fn to_i16(&self) -> ::core::option::Option<i16>",
    "fn to_i32(&self) -> ::core::option::Option<i32>",
    "fn to_i128(&self) -> ::core::option::Option<i128>",
    "fn to_usize(&self) -> ::core::option::Option<usize>",
    "fn to_u8(&self) -> ::core::option::Option<u8>",
    "fn to_u16(&self) -> ::core::option::Option<u16>",
    "fn to_u32(&self) -> ::core::option::Option<u32>",
    "fn to_u128(&self) -> ::core::option::Option<u128>",
    "fn to_f32(&self) -> ::core::option::Option<f32>",
    "fn to_f64(&self) -> ::core::option::Option<f64>",
};
constexpr ImplTable to_newtype_impls[] = {
    {TraitHome::TraitCrate, "ToPrimitive", to_newtype_methods}};

// `Float` also has a `min_value` and a `max_value`. The two do not clash, since each body names
// its trait in the call, `<#Inner as Trait>::min_value()`.
constexpr const char* bounded_methods[] = {"fn min_value() -> Self", "fn max_value() -> Self"};
constexpr ImplTable bounded_impls[] = {{TraitHome::TraitCrate, "Bounded", bounded_methods}};
constexpr DeriveTable bounded_table{Derive::Bounded, bounded_impls};

// Every constant, the three that the trait computes by default too: the
// field type's own constant is the answer.
// clang-format off
constexpr const char* float_const_methods[] = {
    "fn E() -> Self", "fn FRAC_1_PI() -> Self", "fn FRAC_1_SQRT_2() -> Self",
    "fn FRAC_2_PI() -> Self", "fn FRAC_2_SQRT_PI() -> Self", "fn FRAC_PI_2() -> Self",
    "fn FRAC_PI_3() -> Self", "fn FRAC_PI_4() -> Self", "fn FRAC_PI_6() -> Self",
    "fn FRAC_PI_8() -> Self", "fn LN_10() -> Self", "fn LN_2() -> Self",
    "fn LOG10_E() -> Self", "fn LOG2_E() -> Self", "fn PI() -> Self",
    "fn SQRT_2() -> Self",
    "fn TAU() -> Self", "fn LOG10_2() -> Self", "fn LOG2_10() -> Self",
};
// clang-format on
// The defaults' own bounds (`Self: Add<Self, Output = Self>` for `TAU`, `Div`
// for the logarithms) hold of the field type of a generic newtype only by its
// bound.
constexpr const char* float_const_bound =
    " + ::core::ops::Add<Output = #Inner> + ::core::ops::Div<Output = #Inner>";
// The three empty strings stand for declarations, bindings and type argument, and are there only
// to reach the last parameter. The bound becomes `#Inner: #TraitCrate::FloatConst +
// ::core::ops::Add<Output = #Inner> + ::core::ops::Div<Output = #Inner>`.
constexpr ImplTable float_const_impls[] = {
    {TraitHome::TraitCrate, "FloatConst", float_const_methods, "", "", "", float_const_bound}};
constexpr DeriveTable float_const_table{Derive::FloatConst, float_const_impls};

// `#T`: the iterator's type, a parameter that the item does not name. Over
// values and over references, as the primitive types have them.
constexpr const char* sum_values[] = {
    "fn sum<#T: ::core::iter::Iterator<Item = Self>>(iter: #T) -> Self"};
// The iterator yields references to newtypes, so the engine maps each to a reference to its field,
// `iter.map(|x| &x.0)` for a tuple newtype. The lifetime in the item type must be the one in the
// trait's argument, and both are spelled `#Lifetime`.
constexpr const char* sum_refs[] = {
    "fn sum<#T: ::core::iter::Iterator<Item = &#Lifetime Self>>(iter: #T) -> Self"};
// Read in two ways: the impl's header takes `Self` as the newtype, the bound and the forwarded
// call take it as the field type. For `struct Meters(f64)` the header has `Sum<&'a Meters>` and
// the bound asks `f64: Sum<&'a f64>`, with `'a` as the lifetime.
constexpr const char* by_ref = "&#Lifetime Self";
// The field type outlives the references (which older compilers do not infer
// from the impl's header when they check its where clause).
constexpr const char* outlives = " + #Lifetime";
// Two impls of the same trait, told apart only by the type argument: the first row has none, the
// second `by_ref`. The fourth and fifth arguments are empty because `Sum` has no associated type
// to declare or bind.
constexpr ImplTable sum_impls[] = {
    {TraitHome::CoreIter, "Sum", sum_values},
    {TraitHome::CoreIter, "Sum", sum_refs, "", "", by_ref, outlives},
};
constexpr DeriveTable sum_table{Derive::Sum, sum_impls};

constexpr const char* product_values[] = {
    "fn product<#T: ::core::iter::Iterator<Item = Self>>(iter: #T) -> Self"};
constexpr const char* product_refs[] = {
    "fn product<#T: ::core::iter::Iterator<Item = &#Lifetime Self>>(iter: #T) -> Self"};
// Built like the rows of `Sum`, and sharing `by_ref` and `outlives` with them, so a change to
// either string alters both derives.
constexpr ImplTable product_impls[] = {
    {TraitHome::CoreIter, "Product", product_values},
    {TraitHome::CoreIter, "Product", product_refs, "", "", by_ref, outlives},
};
constexpr DeriveTable product_table{Derive::Product, product_impls};

// Both operands are borrowed and the `Option` is mapped, so a `None` from the field type, as on
// overflow, comes out as `None` and no newtype is built.
constexpr const char* checked_add[] = {
    "fn checked_add(&self, v: &Self) -> ::core::option::Option<Self>"};
constexpr const char* checked_sub[] = {
    "fn checked_sub(&self, v: &Self) -> ::core::option::Option<Self>"};
constexpr const char* checked_mul[] = {
    "fn checked_mul(&self, v: &Self) -> ::core::option::Option<Self>"};
constexpr const char* checked_div[] = {
    "fn checked_div(&self, v: &Self) -> ::core::option::Option<Self>"};
constexpr const char* checked_rem[] = {
    "fn checked_rem(&self, v: &Self) -> ::core::option::Option<Self>"};
// The one checked operation without a second operand: only the receiver is forwarded, and the
// result is mapped as for the others.
constexpr const char* checked_neg[] = {"fn checked_neg(&self) -> ::core::option::Option<Self>"};
// Six traits with one method each, hence six arrays and six rows. The field type must have all
// six: the derive writes every row, and each row sets its own bound.
constexpr ImplTable checked_ops_impls[] = {
    {TraitHome::TraitCrate, "CheckedAdd", checked_add},
    {TraitHome::TraitCrate, "CheckedSub", checked_sub},
    {TraitHome::TraitCrate, "CheckedMul", checked_mul},
    {TraitHome::TraitCrate, "CheckedDiv", checked_div},
    {TraitHome::TraitCrate, "CheckedRem", checked_rem},
    {TraitHome::TraitCrate, "CheckedNeg", checked_neg},
};
constexpr DeriveTable checked_ops_table{Derive::CheckedOps, checked_ops_impls};

// One trait with two methods that take their operands by value. The arrays below declare the same
// method names again for separate traits that borrow, so the two sets of signatures must not be
// merged.
constexpr const char* saturating[] = {"fn saturating_add(self, v: Self) -> Self",
                                      "fn saturating_sub(self, v: Self) -> Self"};
constexpr const char* saturating_add[] = {"fn saturating_add(&self, v: &Self) -> Self"};
constexpr const char* saturating_sub[] = {"fn saturating_sub(&self, v: &Self) -> Self"};
constexpr const char* saturating_mul[] = {"fn saturating_mul(&self, v: &Self) -> Self"};
// A newtype thus gets two methods called `saturating_add`, from `Saturating` and `SaturatingAdd`.
// The forwarded calls stay unambiguous because they name the trait.
constexpr ImplTable saturating_ops_impls[] = {
    {TraitHome::TraitCrate, "Saturating", saturating},
    {TraitHome::TraitCrate, "SaturatingAdd", saturating_add},
    {TraitHome::TraitCrate, "SaturatingSub", saturating_sub},
    {TraitHome::TraitCrate, "SaturatingMul", saturating_mul},
};
constexpr DeriveTable saturating_ops_table{Derive::SaturatingOps, saturating_ops_impls};

constexpr const char* wrapping_add[] = {"fn wrapping_add(&self, v: &Self) -> Self"};
constexpr const char* wrapping_sub[] = {"fn wrapping_sub(&self, v: &Self) -> Self"};
constexpr const char* wrapping_mul[] = {"fn wrapping_mul(&self, v: &Self) -> Self"};
constexpr const char* wrapping_neg[] = {"fn wrapping_neg(&self) -> Self"};
// The results are plain `Self`, not options, so each is wrapped directly. The wrapping itself
// happens in the field type: over a `u8` field, 250 plus 10 gives the newtype holding 4.
constexpr ImplTable wrapping_ops_impls[] = {
    {TraitHome::TraitCrate, "WrappingAdd", wrapping_add},
    {TraitHome::TraitCrate, "WrappingSub", wrapping_sub},
    {TraitHome::TraitCrate, "WrappingMul", wrapping_mul},
    {TraitHome::TraitCrate, "WrappingNeg", wrapping_neg},
};
constexpr DeriveTable wrapping_ops_table{Derive::WrappingOps, wrapping_ops_impls};

// The bit operators with the field type as their output, the shifts by
// `u32` and by `usize`.
constexpr const char* not_[] = {"fn not(self) -> Self"};
// The trailing underscore is needed: `not`, `bitand` and `bitor` are operator tokens in C++ and
// cannot be names. `bitxor_` just follows suit.
constexpr const char* bitand_[] = {"fn bitand(self, other: Self) -> Self"};
constexpr const char* bitor_[] = {"fn bitor(self, other: Self) -> Self"};
constexpr const char* bitxor_[] = {"fn bitxor(self, other: Self) -> Self"};
// The shift amount is a `u32` and not `Self`, so it is passed as it came, and only the shifted
// value is unwrapped and wrapped again.
constexpr const char* shl_u32[] = {"fn shl(self, other: u32) -> Self"};
constexpr const char* shl_usize[] = {"fn shl(self, other: usize) -> Self"};
constexpr const char* shr_u32[] = {"fn shr(self, other: u32) -> Self"};
constexpr const char* shr_usize[] = {"fn shr(self, other: usize) -> Self"};
// The last argument separates the two `Shl` and the two `Shr` impls, giving `Shl<u32>` and
// `Shl<usize>`; without it Rust would take the amount's type to be the newtype. It must agree with
// the parameter in the signature. These eight rows are exactly `max_impls`, the size of the arrays
// in `LexedDerive`, so a ninth needs a larger limit.
constexpr ImplTable bit_ops_impls[] = {
    {TraitHome::CoreOps, "Not", not_, output, field_output},
    {TraitHome::CoreOps, "BitAnd", bitand_, output, field_output},
    {TraitHome::CoreOps, "BitOr", bitor_, output, field_output},
    {TraitHome::CoreOps, "BitXor", bitxor_, output, field_output},
    {TraitHome::CoreOps, "Shl", shl_u32, output, field_output, "u32"},
    {TraitHome::CoreOps, "Shl", shl_usize, output, field_output, "usize"},
    {TraitHome::CoreOps, "Shr", shr_u32, output, field_output, "u32"},
    {TraitHome::CoreOps, "Shr", shr_usize, output, field_output, "usize"},
};
constexpr DeriveTable bit_ops_table{Derive::BitOps, bit_ops_impls};

constexpr const char* bitand_assign[] = {"fn bitand_assign(&mut self, other: Self)"};
constexpr const char* bitor_assign[] = {"fn bitor_assign(&mut self, other: Self)"};
constexpr const char* bitxor_assign[] = {"fn bitxor_assign(&mut self, other: Self)"};
constexpr const char* shl_assign_u32[] = {"fn shl_assign(&mut self, other: u32)"};
constexpr const char* shl_assign_usize[] = {"fn shl_assign(&mut self, other: usize)"};
constexpr const char* shr_assign_u32[] = {"fn shr_assign(&mut self, other: u32)"};
constexpr const char* shr_assign_usize[] = {"fn shr_assign(&mut self, other: usize)"};
// The empty strings skip declarations and bindings to reach the type argument, which only the
// shifts need: their right side is a number, while the other three take the newtype itself.
constexpr ImplTable bit_assign_ops_impls[] = {
    {TraitHome::CoreOps, "BitAndAssign", bitand_assign},
    {TraitHome::CoreOps, "BitOrAssign", bitor_assign},
    {TraitHome::CoreOps, "BitXorAssign", bitxor_assign},
    {TraitHome::CoreOps, "ShlAssign", shl_assign_u32, "", "", "u32"},
    {TraitHome::CoreOps, "ShlAssign", shl_assign_usize, "", "", "usize"},
    {TraitHome::CoreOps, "ShrAssign", shr_assign_u32, "", "", "u32"},
    {TraitHome::CoreOps, "ShrAssign", shr_assign_usize, "", "", "usize"},
};
constexpr DeriveTable bit_assign_ops_table{Derive::BitAssignOps, bit_assign_ops_impls};

// Both operands are borrowed here, so they are forwarded as references to the fields, and in a
// packed item as references to copies.
constexpr const char* euclid_methods[] = {"fn div_euclid(&self, v: &Self) -> Self",
                                          "fn rem_euclid(&self, v: &Self) -> Self"};
constexpr ImplTable euclid_impls[] = {{TraitHome::TraitCrate, "Euclid", euclid_methods}};
constexpr DeriveTable euclid_table{Derive::Euclid, euclid_impls};

// Every method, the two with defaults too; the supertraits are other
// derives' and the standard ones.
// clang-format off
constexpr const char* prim_int_methods[] = {
    "fn count_ones(self) -> u32", "fn count_zeros(self) -> u32",
    "fn leading_ones(self) -> u32", "fn leading_zeros(self) -> u32",
    "fn trailing_ones(self) -> u32", "fn trailing_zeros(self) -> u32",
    "fn rotate_left(self, n: u32) -> Self", "fn rotate_right(self, n: u32) -> Self",
    "fn signed_shl(self, n: u32) -> Self", "fn signed_shr(self, n: u32) -> Self",
    "fn unsigned_shl(self, n: u32) -> Self", "fn unsigned_shr(self, n: u32) -> Self",
    "fn swap_bytes(self) -> Self", "fn reverse_bits(self) -> Self",
    "fn from_be(x: Self) -> Self", "fn from_le(x: Self) -> Self",
    "fn to_be(self) -> Self", "fn to_le(self) -> Self",
    "fn pow(self, exp: u32) -> Self",
};
// clang-format on
constexpr ImplTable prim_int_impls[] = {{TraitHome::TraitCrate, "PrimInt", prim_int_methods}};
// `from_be` and `from_le` have no receiver but do take a `Self`, so their `x` is unwrapped like
// any other operand. The counts return `u32` and are not wrapped.
constexpr DeriveTable prim_int_table{Derive::PrimInt, prim_int_impls};

}  // namespace

// Defined outside the unnamed namespace because the enum-or-newtype conversions elsewhere need
// them by name. A `const` object would be local to its file by default; the `extern` declaration
// in the header makes these two visible.
const DeriveTable from_primitive_newtype{Derive::FromPrimitive, from_newtype_impls};
const DeriveTable to_primitive_newtype{Derive::ToPrimitive, to_newtype_impls};

// Every table, in the order of the derive list.
constexpr std::initializer_list<const DeriveTable*> all_tables = {&from_primitive_newtype,
                                                                  &to_primitive_newtype,
                                                                  &abaq_ops_table,
                                                                  &abaq_cast_table,
                                                                  &zero_table,
                                                                  &one_table,
                                                                  &abaq_table,
                                                                  &float_table,
                                                                  &signed_table,
                                                                  &unsigned_table,
                                                                  &abaq_assign_ops_table,
                                                                  &neg_table,
                                                                  &bounded_table,
                                                                  &float_const_table,
                                                                  &sum_table,
                                                                  &product_table,
                                                                  &checked_ops_table,
                                                                  &saturating_ops_table,
                                                                  &wrapping_ops_table,
                                                                  &bit_ops_table,
                                                                  &bit_assign_ops_table,
                                                                  &euclid_table,
                                                                  &prim_int_table};

// `Slots::get` computes its index without a bounds check, so this is what keeps it inside the
// array. There are 23 tables now, which leaves room for nine more.
static_assert(all_tables.size() <= most_tables, "a slot for every table");

// Searches the list in order and returns the first match; as no two tables share a `Derive`, order
// does not matter for the answer. The pointer refers to a static table and must not be deleted.
const DeriveTable* table_of(Derive derive) noexcept {
    for (const DeriveTable* table : all_tables)
        if (table->derive == derive) return table;
    // Reached for a `Derive` that no table carries, such as `Derive::none`, so callers have to
    // test for null.
    return nullptr;
}

namespace {

// Each table's templates in each of its forms (`Form`),
// each lexed by the first thread that needs it, so that an invocation pays
// only for the derives and shapes it runs. Zero until then: no code and no
// data per table, and nothing to build before the first use.
class Slots {
  public:
    // Being `constexpr`, it lets the global be set up before any code runs, so even another file's
    // start-up code finds the slots empty and ready.
    constexpr Slots() noexcept = default;
    // The slots own their templates through raw pointers; a copy would delete each of them a
    // second time.
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    // Runs at normal process exit for the global. Slots that were never used hold null, which
    // `delete` ignores. References handed out by `get` are dead from here on.
    ~Slots() {
        for (Slot& slot : slots_) delete slot.lexed;
    }

    // Gives the templates for table number `t` in the given form, lexing them if this is the first
    // request. `t` must be the position of `table` in `all_tables`: a wrong number would store one
    // table's templates under another's slot, and later requests would receive them.
    const LexedDerive& get(std::size_t t, const DeriveTable& table, Form form) {
        // Sixteen neighbouring slots per table, with each flag of the form as one bit.
        // `zero_table` is number 4, so its braced and renamed form is at 4 * 16 + 2 + 4 = 70 and
        // its `single` form at 4 * 16 + 8 = 72.
        Slot& slot = slots_[t * forms + (form.packed ? 1 : 0) + (form.braced ? 2 : 0) +
                            (form.renamed ? 4 : 0) + (form.single ? 8 : 0)];
        // The caller that gets true has to lex and must then call either `finish` or `abandon`.
        // Whoever gets false goes straight to the pointer, which therefore has to be stored by
        // then.
        if (slot.once.begin()) {
            try {
                slot.lexed = new LexedDerive(table, form);
            } catch (...) {
                // Lexing or allocation threw before the assignment, so the pointer is still null.
                // The flag must be given up rather than finished, or later calls would dereference
                // that null.
                slot.once.abandon();
                // The failure goes on to the caller, as there are no templates to return.
                throw;
            }
            // Comes after the pointer is stored, never before: another thread may read the slot as
            // soon as the flag is finished.
            slot.once.finish();
        }
        return *slot.lexed;
    }

  private:
    struct Slot {
        OnceFlag once;
        // Null until the slot is filled, then not replaced; the destructor of `Slots` frees it.
        const LexedDerive* lexed = nullptr;
    };
    // Two to the power of four, for the four flags of `Form`. A fifth flag needs 32 here and a
    // weight of 16 in the index, or different forms would share a slot.
    static constexpr std::size_t forms = 16;
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays): one per form of each table
    Slot slots_[most_tables * forms];
};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): filled on first use
Slots slots;

}  // namespace

// Finds the table by address, not by content, so a copy of a table is unknown even if it is equal.
// The reference stays valid until the process exits, and repeated calls with the same table and
// form return the same object.
const LexedDerive& lexed(const DeriveTable& table, Form form) {
    std::size_t t = 0;
    for (const DeriveTable* known : all_tables) {
        // `t` has counted the tables passed so far, so here it is the table's position, the number
        // that `get` expects.
        if (known == &table) return slots.get(t, table, form);
        ++t;
    }
    // Does not return, which is why no `return` follows the loop.
    unknown_table();
}

}  // namespace abaq::forwarding

namespace abaq::derives {

// Passes no arguments, as the table's texts hold no `#T`. Only the tables of `abaq_cast`, `sum`
// and `product` use that placeholder, and their functions must supply it.
void zero(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::zero_table, out);
}
void one(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::one_table, out);
}
void abaq(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::abaq_table, out);
}
void abaq_cast(const Item& item, const Host& host, Out& out) {
    // The method's own type parameter must not be one of the item's.
    Text storage;
    // Binds `#T` in the signature to a name based on `T` that the item does not use. For an item
    // that already has a parameter `T`, reusing it would declare the name twice in nested scopes,
    // which Rust rejects. `storage` lives until the derive has returned, so a name kept in it can
    // be read throughout.
    forwarding::derive(item, host, forwarding::abaq_cast_table, out,
                       {{"T", fresh_type_param(item, "T", storage)}});
}
// The underscore is there because `float` is a C++ keyword, as are `signed` and `unsigned` for the
// two functions below.
void float_(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::float_table, out);
}
void signed_(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::signed_table, out);
}
void unsigned_(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::unsigned_table, out);
}
void abaq_ops(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::abaq_ops_table, out);
}
void abaq_assign_ops(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::abaq_assign_ops_table, out);
}
void neg(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::neg_table, out);
}
void bounded(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::bounded_table, out);
}
void float_const(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::float_const_table, out);
}
void sum(const Item& item, const Host& host, Out& out) {
    // The iterator's type must not be one of the item's parameters.
    Text storage;
    // The key is `T`, since the table writes `#T`, but the name asked for is `I`, the usual one
    // for an iterator. The same name serves both impls. `#Lifetime` is not passed here: it belongs
    // to the impl, not to this derive.
    forwarding::derive(item, host, forwarding::sum_table, out,
                       {{"T", fresh_type_param(item, "I", storage)}});
}
void product(const Item& item, const Host& host, Out& out) {
    // Holds the text of the fresh name, if one has to be made, for as long as the derive runs.
    Text storage;
    forwarding::derive(item, host, forwarding::product_table, out,
                       {{"T", fresh_type_param(item, "I", storage)}});
}
void checked_ops(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::checked_ops_table, out);
}
void saturating_ops(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::saturating_ops_table, out);
}
void wrapping_ops(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::wrapping_ops_table, out);
}
void bit_ops(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::bit_ops_table, out);
}
void bit_assign_ops(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::bit_assign_ops_table, out);
}
void euclid(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::euclid_table, out);
}
// Writes the `PrimInt` impl and nothing else. The trait's supertraits must come from other derives
// or from the item's own impls, or the generated Rust does not compile.
void prim_int(const Item& item, const Host& host, Out& out) {
    forwarding::derive(item, host, forwarding::prim_int_table, out);
}

}  // namespace abaq::derives
