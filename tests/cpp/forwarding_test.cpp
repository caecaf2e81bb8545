// Every forwarding derive of the derive list through the same items: the
// newtypes below, the wrapper or its absence, the helper attribute, the
// messages for the other item shapes, packed items, generic items and the
// spans of it all. What a derive is expected to do there comes from its
// table (where its paths come from, whether it reads the field) and from its
// own output for the simplest newtype, `struct Name(Inner);`, which the other
// items must match with their names and spans. A derive may have that
// output pinned besides: a row below states it, and the other facts that its
// table must still give.
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forwarding/table.hpp"
#include "forwarding_support.hpp"
#include "frame/messages.hpp"
#include "impl_context.hpp"
#include "support.hpp"

namespace abaq {
namespace {

using test::block;
using test::spans;
using test::wrapped;

// Where a derive's paths come from.
enum class Paths {
    // The trait crate: `_abaq_traits` inside the wrapper, or the helper
    // attribute's path in a bare impl; a malformed helper attribute aborts.
    TraitCrate,
    // The core library's absolute paths in bare impls; the helper attribute,
    // well-formed or not, changes nothing.
    Core,
};

// Which items a derive takes.
enum class Takes {
    Newtypes,  // a one-field tuple struct; the other shapes abort
    // subject_of settles on this value when no impl in the derive's table has a method. With no
    // body to write there is no `self.0` to reach, so the number and kind of the item's fields
    // cannot matter. `Unsigned` is the pinned example: its impl is `impl P::Unsigned for Name {}`,
    // and a struct without fields, an enum and a union get that impl as well.
    AnyItem,   // every item; its fields are not read
};

// One pinned derive. The rows are filled by position, so a new field must go at the end or be
// added to every row in the same place. The views all look into string literals, which live as
// long as the program, so a Row can be constexpr and Subject can point at it. Two pairs of facts
// go together: a row with `copied` also has `packed`, but not the reverse, since `Unsigned` pins a
// packed impl and copies nothing.
struct Row {
    // Shown in the trace of the table test and compared there with derive_name for `derive`, so a
    // row whose name and enumerator drift apart fails.
    const char* name;  // the test parameter's name
    // The key by which subject_of finds the row. It walks the whole table without stopping at a
    // match, so each derive should have one row: of two rows for the same derive the later one
    // would be used.
    Derive derive;
    // The field type of the examples, in place of `TY` in the sources below.
    std::string_view ty;
    // The output for a plain newtype as Rust, with the placeholders `P` (the
    // trait crate's path), `Name` (the item) and `Inner` (the field type).
    std::string_view impl;
    // Not what the output tests go by: they take Subject::paths, worked out from the derive's
    // table. This value and `takes` are a second, handwritten statement of the same facts, and
    // PinnedRowsAgreeWithTheirTables compares the two. Changing it here alone changes no expected
    // output, it only makes that test fail.
    Paths paths;
    Takes takes;
    // How it reads the field of a packed item through a copy, as the output
    // renders it; empty for a derive that reads it as it is.
    std::string_view copied;
    // Its impl for `U<T>(T)` packed, with `P`, `Name`, `T` and `Inner`; empty
    // for a derive that writes there what it writes for the item unpacked.
    std::string_view packed;
    // The impl headers for `struct W<T>(T);` with spans, one a line.
    std::string_view generic;
    // Builds the output instead of `impl`, for a derive whose expected impl
    // comes from a table of its own.
    std::string (*make)(std::string_view p, std::string_view name,
                        std::string_view inner) = nullptr;
};

// Derives whose outputs are pinned here, with the packed and generic impls.
// A derive needs no row: its page's generated code (doc_blocks_test.cpp)
// pins its output, and the tests below run every derive of the list.
constexpr Row rows[] = {
    {"Zero", Derive::Zero, "f64", R"(
        impl P::Zero for Name {
            #[inline]
            fn zero() -> Self {
                Name(<Inner as P::Zero>::zero())
            }
            #[inline]
            fn is_zero(&self) -> bool {
                <Inner as P::Zero>::is_zero(&self.0)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::Zero for Name<T> where Inner: P::Zero, Inner: ::core::marker::Copy {
            #[inline]
            fn zero() -> Self {
                Name(<Inner as P::Zero>::zero())
            }
            #[inline]
            fn is_zero(&self) -> bool {
                <Inner as P::Zero>::is_zero(&{ self.0 })
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: Zero for W@2 < T@4 > where T@7 : _abaq_traits :~: Zero"},
    {"One", Derive::One, "f64", R"(
        impl P::One for Name {
            #[inline]
            fn one() -> Self {
                Name(<Inner as P::One>::one())
            }
            #[inline]
            fn is_one(&self) -> bool {
                <Inner as P::One>::is_one(&self.0)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::One for Name<T> where Inner: P::One, Inner: ::core::marker::Copy {
            #[inline]
            fn one() -> Self {
                Name(<Inner as P::One>::one())
            }
            #[inline]
            fn is_one(&self) -> bool {
                <Inner as P::One>::is_one(&{ self.0 })
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: One for W@2 < T@4 > where T@7 : _abaq_traits :~: One"},
    {"Abaq", Derive::Abaq, "u32", R"(
        impl P::Abaq for Name {
            type FromStrRadixErr = <Inner as P::Abaq>::FromStrRadixErr;
            #[inline]
            fn from_str_radix(s: &str, radix: u32) -> ::core::result::Result<Self, Self::FromStrRadixErr> {
                <Inner as P::Abaq>::from_str_radix(s, radix).map(Name)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, "", "",
     "impl < T@4 > _abaq_traits :~: Abaq for W@2 < T@4 > where T@7 : _abaq_traits :~: Abaq"},
    {"AbaqCast", Derive::AbaqCast, "i32", R"(
        impl P::AbaqCast for Name {
            #[inline]
            fn from<T: P::ToPrimitive>(n: T) -> ::core::option::Option<Self> {
                <Inner as P::AbaqCast>::from(n).map(Name)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, "", "",
     "impl < T@4 > _abaq_traits :~: AbaqCast for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "AbaqCast"},
    {"AbaqOps", Derive::AbaqOps, "i32", R"(
        impl ::core::ops::Add for Name {
            type Output = Self;
            #[inline]
            fn add(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Add>::add(self.0, other.0))
            }
        }
        impl ::core::ops::Sub for Name {
            type Output = Self;
            #[inline]
            fn sub(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Sub>::sub(self.0, other.0))
            }
        }
        impl ::core::ops::Mul for Name {
            type Output = Self;
            #[inline]
            fn mul(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Mul>::mul(self.0, other.0))
            }
        }
        impl ::core::ops::Div for Name {
            type Output = Self;
            #[inline]
            fn div(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Div>::div(self.0, other.0))
            }
        }
        impl ::core::ops::Rem for Name {
            type Output = Self;
            #[inline]
            fn rem(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Rem>::rem(self.0, other.0))
            }
        }
    )",
     Paths::Core, Takes::Newtypes, "", "",
     "impl < T@4 > :~: core :~: ops :~: Add for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Add "
     "< Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Sub for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Sub "
     "< Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Mul for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Mul "
     "< Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Div for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Div "
     "< Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Rem for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Rem "
     "< Output = T@7 >"},
    {"Float", Derive::Float, "f64", "", Paths::TraitCrate, Takes::Newtypes, "", "",
     "impl < T@4 > _abaq_traits :~: Float for W@2 < T@4 > where T@7 : _abaq_traits :~: Float",
     test::float_implementation},
    {"Signed", Derive::Signed, "i64", R"(
        impl P::Signed for Name {
            #[inline]
            fn abs(&self) -> Self {
                Name(<Inner as P::Signed>::abs(&self.0))
            }
            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                Name(<Inner as P::Signed>::abs_sub(&self.0, &other.0))
            }
            #[inline]
            fn signum(&self) -> Self {
                Name(<Inner as P::Signed>::signum(&self.0))
            }
            #[inline]
            fn is_positive(&self) -> bool {
                <Inner as P::Signed>::is_positive(&self.0)
            }
            #[inline]
            fn is_negative(&self) -> bool {
                <Inner as P::Signed>::is_negative(&self.0)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::Signed for Name<T> where Inner: P::Signed, Inner: ::core::marker::Copy {
            #[inline]
            fn abs(&self) -> Self {
                Name(<Inner as P::Signed>::abs(&{ self.0 }))
            }
            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                Name(<Inner as P::Signed>::abs_sub(&{ self.0 }, &{ other.0 }))
            }
            #[inline]
            fn signum(&self) -> Self {
                Name(<Inner as P::Signed>::signum(&{ self.0 }))
            }
            #[inline]
            fn is_positive(&self) -> bool {
                <Inner as P::Signed>::is_positive(&{ self.0 })
            }
            #[inline]
            fn is_negative(&self) -> bool {
                <Inner as P::Signed>::is_negative(&{ self.0 })
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: Signed for W@2 < T@4 > where T@7 : _abaq_traits :~: Signed"},
    // A marker: nothing of a packed item's field is read, and a generic
    // item's impl gets only the mark and the bound that a newtype always gets.
    {"Unsigned", Derive::Unsigned, "u64", "impl P::Unsigned for Name {}", Paths::TraitCrate,
     Takes::AnyItem, "",
     "#[automatically_derived] impl<T> P::Unsigned for Name<T> where Inner: P::Unsigned {}",
     "impl < T@4 > _abaq_traits :~: Unsigned for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "Unsigned"},
    // The operators take `&mut self`: a packed item's field is copied out,
    // operated on and written back.
    {"AbaqAssignOps", Derive::AbaqAssignOps, "i32", R"(
        impl ::core::ops::AddAssign for Name {
            #[inline]
            fn add_assign(&mut self, other: Self) {
                <Inner as ::core::ops::AddAssign>::add_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::SubAssign for Name {
            #[inline]
            fn sub_assign(&mut self, other: Self) {
                <Inner as ::core::ops::SubAssign>::sub_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::MulAssign for Name {
            #[inline]
            fn mul_assign(&mut self, other: Self) {
                <Inner as ::core::ops::MulAssign>::mul_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::DivAssign for Name {
            #[inline]
            fn div_assign(&mut self, other: Self) {
                <Inner as ::core::ops::DivAssign>::div_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::RemAssign for Name {
            #[inline]
            fn rem_assign(&mut self, other: Self) {
                <Inner as ::core::ops::RemAssign>::rem_assign(&mut self.0, other.0)
            }
        }
    )",
     Paths::Core, Takes::Newtypes, " let mut field = self . 0 ;", R"(
        #[automatically_derived]
        impl<T> ::core::ops::AddAssign for Name<T> where Inner: ::core::ops::AddAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn add_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::AddAssign>::add_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::SubAssign for Name<T> where Inner: ::core::ops::SubAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn sub_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::SubAssign>::sub_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::MulAssign for Name<T> where Inner: ::core::ops::MulAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn mul_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::MulAssign>::mul_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::DivAssign for Name<T> where Inner: ::core::ops::DivAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn div_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::DivAssign>::div_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::RemAssign for Name<T> where Inner: ::core::ops::RemAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn rem_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::RemAssign>::rem_assign(&mut field, other.0);
                self.0 = field;
            }
        }
    )",
     "impl < T@4 > :~: core :~: ops :~: AddAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "AddAssign\n"
     "impl < T@4 > :~: core :~: ops :~: SubAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "SubAssign\n"
     "impl < T@4 > :~: core :~: ops :~: MulAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "MulAssign\n"
     "impl < T@4 > :~: core :~: ops :~: DivAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "DivAssign\n"
     "impl < T@4 > :~: core :~: ops :~: RemAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "RemAssign"},
    {"Neg", Derive::Neg, "i32", R"(
        impl ::core::ops::Neg for Name {
            type Output = Self;
            #[inline]
            fn neg(self) -> Self {
                Name(<Inner as ::core::ops::Neg>::neg(self.0))
            }
        }
    )",
     Paths::Core, Takes::Newtypes, "", "",
     "impl < T@4 > :~: core :~: ops :~: Neg for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Neg "
     "< Output = T@7 >"},
    {"Bounded", Derive::Bounded, "u32", R"(
        impl P::Bounded for Name {
            #[inline]
            fn min_value() -> Self {
                Name(<Inner as P::Bounded>::min_value())
            }
            #[inline]
            fn max_value() -> Self {
                Name(<Inner as P::Bounded>::max_value())
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, "", "",
     "impl < T@4 > _abaq_traits :~: Bounded for W@2 < T@4 > where T@7 : _abaq_traits :~: Bounded"},
    {"FloatConst", Derive::FloatConst, "f64", R"(
        impl P::FloatConst for Name {
            #[inline]
            fn E() -> Self {
                Name(<Inner as P::FloatConst>::E())
            }
            #[inline]
            fn FRAC_1_PI() -> Self {
                Name(<Inner as P::FloatConst>::FRAC_1_PI())
            }
            #[inline]
            fn FRAC_1_SQRT_2() -> Self {
                Name(<Inner as P::FloatConst>::FRAC_1_SQRT_2())
            }
            #[inline]
            fn FRAC_2_PI() -> Self {
                Name(<Inner as P::FloatConst>::FRAC_2_PI())
            }
            #[inline]
            fn FRAC_2_SQRT_PI() -> Self {
                Name(<Inner as P::FloatConst>::FRAC_2_SQRT_PI())
            }
            #[inline]
            fn FRAC_PI_2() -> Self {
                Name(<Inner as P::FloatConst>::FRAC_PI_2())
            }
            #[inline]
            fn FRAC_PI_3() -> Self {
                Name(<Inner as P::FloatConst>::FRAC_PI_3())
            }
            #[inline]
            fn FRAC_PI_4() -> Self {
                Name(<Inner as P::FloatConst>::FRAC_PI_4())
            }
            #[inline]
            fn FRAC_PI_6() -> Self {
                Name(<Inner as P::FloatConst>::FRAC_PI_6())
            }
            #[inline]
            fn FRAC_PI_8() -> Self {
                Name(<Inner as P::FloatConst>::FRAC_PI_8())
            }
            #[inline]
            fn LN_10() -> Self {
                Name(<Inner as P::FloatConst>::LN_10())
            }
            #[inline]
            fn LN_2() -> Self {
                Name(<Inner as P::FloatConst>::LN_2())
            }
            #[inline]
            fn LOG10_E() -> Self {
                Name(<Inner as P::FloatConst>::LOG10_E())
            }
            #[inline]
            fn LOG2_E() -> Self {
                Name(<Inner as P::FloatConst>::LOG2_E())
            }
            #[inline]
            fn PI() -> Self {
                Name(<Inner as P::FloatConst>::PI())
            }
            #[inline]
            fn SQRT_2() -> Self {
                Name(<Inner as P::FloatConst>::SQRT_2())
            }
            #[inline]
            fn TAU() -> Self {
                Name(<Inner as P::FloatConst>::TAU())
            }
            #[inline]
            fn LOG10_2() -> Self {
                Name(<Inner as P::FloatConst>::LOG10_2())
            }
            #[inline]
            fn LOG2_10() -> Self {
                Name(<Inner as P::FloatConst>::LOG2_10())
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, "", "",
     "impl < T@4 > _abaq_traits :~: FloatConst for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "FloatConst + :~: core :~: ops :~: Add < Output = T@7 > + :~: core :~: ops :~: Div < Output = "
     "T@7 >"},
    {"Sum", Derive::Sum, "f64", R"(
        impl ::core::iter::Sum for Name {
            #[inline]
            fn sum<I: ::core::iter::Iterator<Item = Self>>(iter: I) -> Self {
                Name(<Inner as ::core::iter::Sum>::sum(iter.map(|x| x.0)))
            }
        }
        impl<'a> ::core::iter::Sum<&'a Name> for Name {
            #[inline]
            fn sum<I: ::core::iter::Iterator<Item = &'a Self>>(iter: I) -> Self {
                Name(<Inner as ::core::iter::Sum<&'a Inner>>::sum(iter.map(|x| &x.0)))
            }
        }
    )",
     Paths::Core, Takes::Newtypes, " > > :~: sum ( iter . map ( | x | x . 0 ) )", R"(
        #[automatically_derived]
        impl<T> ::core::iter::Sum for Name<T>
        where
            Inner: ::core::iter::Sum,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn sum<I: ::core::iter::Iterator<Item = Self>>(iter: I) -> Self {
                Name(<Inner as ::core::iter::Sum>::sum(iter.map(|x| x.0)))
            }
        }
        #[automatically_derived]
        impl<'a, T> ::core::iter::Sum<&'a Name<T>> for Name<T>
        where
            Inner: ::core::iter::Sum<Inner> + 'a,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn sum<I: ::core::iter::Iterator<Item = &'a Self>>(iter: I) -> Self {
                Name(<Inner as ::core::iter::Sum<Inner>>::sum(iter.map(|x| x.0)))
            }
        }
    )",
     "impl < T@4 > :~: core :~: iter :~: Sum for W@2 < T@4 > where T@7 : :~: core :~: iter :~: "
     "Sum\n"
     "impl < '~a , T@4 > :~: core :~: iter :~: Sum < & '~a W@2 < T@4 > > for W@2 < T@4 > where T@7 "
     ": :~: core :~: iter :~: Sum < & '~a T@7 > + '~a"},
    {"Product", Derive::Product, "f64", R"(
        impl ::core::iter::Product for Name {
            #[inline]
            fn product<I: ::core::iter::Iterator<Item = Self>>(iter: I) -> Self {
                Name(<Inner as ::core::iter::Product>::product(iter.map(|x| x.0)))
            }
        }
        impl<'a> ::core::iter::Product<&'a Name> for Name {
            #[inline]
            fn product<I: ::core::iter::Iterator<Item = &'a Self>>(iter: I) -> Self {
                Name(<Inner as ::core::iter::Product<&'a Inner>>::product(iter.map(|x| &x.0)))
            }
        }
    )",
     Paths::Core, Takes::Newtypes, " > > :~: product ( iter . map ( | x | x . 0 ) )", R"(
        #[automatically_derived]
        impl<T> ::core::iter::Product for Name<T>
        where
            Inner: ::core::iter::Product,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn product<I: ::core::iter::Iterator<Item = Self>>(iter: I) -> Self {
                Name(<Inner as ::core::iter::Product>::product(iter.map(|x| x.0)))
            }
        }
        #[automatically_derived]
        impl<'a, T> ::core::iter::Product<&'a Name<T>> for Name<T>
        where
            Inner: ::core::iter::Product<Inner> + 'a,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn product<I: ::core::iter::Iterator<Item = &'a Self>>(iter: I) -> Self {
                Name(<Inner as ::core::iter::Product<Inner>>::product(iter.map(|x| x.0)))
            }
        }
    )",
     "impl < T@4 > :~: core :~: iter :~: Product for W@2 < T@4 > where T@7 : :~: core :~: iter :~: "
     "Product\n"
     "impl < '~a , T@4 > :~: core :~: iter :~: Product < & '~a W@2 < T@4 > > for W@2 < T@4 > where "
     "T@7 : :~: core :~: iter :~: Product < & '~a T@7 > + '~a"},
    {"CheckedOps", Derive::CheckedOps, "i32", R"(
        impl P::CheckedAdd for Name {
            #[inline]
            fn checked_add(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedAdd>::checked_add(&self.0, &v.0).map(Name)
            }
        }
        impl P::CheckedSub for Name {
            #[inline]
            fn checked_sub(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedSub>::checked_sub(&self.0, &v.0).map(Name)
            }
        }
        impl P::CheckedMul for Name {
            #[inline]
            fn checked_mul(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedMul>::checked_mul(&self.0, &v.0).map(Name)
            }
        }
        impl P::CheckedDiv for Name {
            #[inline]
            fn checked_div(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedDiv>::checked_div(&self.0, &v.0).map(Name)
            }
        }
        impl P::CheckedRem for Name {
            #[inline]
            fn checked_rem(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedRem>::checked_rem(&self.0, &v.0).map(Name)
            }
        }
        impl P::CheckedNeg for Name {
            #[inline]
            fn checked_neg(&self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedNeg>::checked_neg(&self.0).map(Name)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } , & { v . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::CheckedAdd for Name<T>
        where
            Inner: P::CheckedAdd,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn checked_add(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedAdd>::checked_add(&{ self.0 }, &{ v.0 }).map(Name)
            }
        }
        #[automatically_derived]
        impl<T> P::CheckedSub for Name<T>
        where
            Inner: P::CheckedSub,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn checked_sub(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedSub>::checked_sub(&{ self.0 }, &{ v.0 }).map(Name)
            }
        }
        #[automatically_derived]
        impl<T> P::CheckedMul for Name<T>
        where
            Inner: P::CheckedMul,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn checked_mul(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedMul>::checked_mul(&{ self.0 }, &{ v.0 }).map(Name)
            }
        }
        #[automatically_derived]
        impl<T> P::CheckedDiv for Name<T>
        where
            Inner: P::CheckedDiv,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn checked_div(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedDiv>::checked_div(&{ self.0 }, &{ v.0 }).map(Name)
            }
        }
        #[automatically_derived]
        impl<T> P::CheckedRem for Name<T>
        where
            Inner: P::CheckedRem,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn checked_rem(&self, v: &Self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedRem>::checked_rem(&{ self.0 }, &{ v.0 }).map(Name)
            }
        }
        #[automatically_derived]
        impl<T> P::CheckedNeg for Name<T>
        where
            Inner: P::CheckedNeg,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn checked_neg(&self) -> ::core::option::Option<Self> {
                <Inner as P::CheckedNeg>::checked_neg(&{ self.0 }).map(Name)
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: CheckedAdd for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "CheckedAdd\n"
     "impl < T@4 > _abaq_traits :~: CheckedSub for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "CheckedSub\n"
     "impl < T@4 > _abaq_traits :~: CheckedMul for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "CheckedMul\n"
     "impl < T@4 > _abaq_traits :~: CheckedDiv for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "CheckedDiv\n"
     "impl < T@4 > _abaq_traits :~: CheckedRem for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "CheckedRem\n"
     "impl < T@4 > _abaq_traits :~: CheckedNeg for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "CheckedNeg"},
    {"SaturatingOps", Derive::SaturatingOps, "i32", R"(
        impl P::Saturating for Name {
            #[inline]
            fn saturating_add(self, v: Self) -> Self {
                Name(<Inner as P::Saturating>::saturating_add(self.0, v.0))
            }
            #[inline]
            fn saturating_sub(self, v: Self) -> Self {
                Name(<Inner as P::Saturating>::saturating_sub(self.0, v.0))
            }
        }
        impl P::SaturatingAdd for Name {
            #[inline]
            fn saturating_add(&self, v: &Self) -> Self {
                Name(<Inner as P::SaturatingAdd>::saturating_add(&self.0, &v.0))
            }
        }
        impl P::SaturatingSub for Name {
            #[inline]
            fn saturating_sub(&self, v: &Self) -> Self {
                Name(<Inner as P::SaturatingSub>::saturating_sub(&self.0, &v.0))
            }
        }
        impl P::SaturatingMul for Name {
            #[inline]
            fn saturating_mul(&self, v: &Self) -> Self {
                Name(<Inner as P::SaturatingMul>::saturating_mul(&self.0, &v.0))
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } , & { v . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::Saturating for Name<T>
        where
            Inner: P::Saturating,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn saturating_add(self, v: Self) -> Self {
                Name(<Inner as P::Saturating>::saturating_add(self.0, v.0))
            }
            #[inline]
            fn saturating_sub(self, v: Self) -> Self {
                Name(<Inner as P::Saturating>::saturating_sub(self.0, v.0))
            }
        }
        #[automatically_derived]
        impl<T> P::SaturatingAdd for Name<T>
        where
            Inner: P::SaturatingAdd,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn saturating_add(&self, v: &Self) -> Self {
                Name(<Inner as P::SaturatingAdd>::saturating_add(&{ self.0 },
                    &{ v.0 }))
            }
        }
        #[automatically_derived]
        impl<T> P::SaturatingSub for Name<T>
        where
            Inner: P::SaturatingSub,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn saturating_sub(&self, v: &Self) -> Self {
                Name(<Inner as P::SaturatingSub>::saturating_sub(&{ self.0 },
                    &{ v.0 }))
            }
        }
        #[automatically_derived]
        impl<T> P::SaturatingMul for Name<T>
        where
            Inner: P::SaturatingMul,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn saturating_mul(&self, v: &Self) -> Self {
                Name(<Inner as P::SaturatingMul>::saturating_mul(&{ self.0 },
                    &{ v.0 }))
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: Saturating for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "Saturating\n"
     "impl < T@4 > _abaq_traits :~: SaturatingAdd for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "SaturatingAdd\n"
     "impl < T@4 > _abaq_traits :~: SaturatingSub for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "SaturatingSub\n"
     "impl < T@4 > _abaq_traits :~: SaturatingMul for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "SaturatingMul"},
    {"WrappingOps", Derive::WrappingOps, "i32", R"(
        impl P::WrappingAdd for Name {
            #[inline]
            fn wrapping_add(&self, v: &Self) -> Self {
                Name(<Inner as P::WrappingAdd>::wrapping_add(&self.0, &v.0))
            }
        }
        impl P::WrappingSub for Name {
            #[inline]
            fn wrapping_sub(&self, v: &Self) -> Self {
                Name(<Inner as P::WrappingSub>::wrapping_sub(&self.0, &v.0))
            }
        }
        impl P::WrappingMul for Name {
            #[inline]
            fn wrapping_mul(&self, v: &Self) -> Self {
                Name(<Inner as P::WrappingMul>::wrapping_mul(&self.0, &v.0))
            }
        }
        impl P::WrappingNeg for Name {
            #[inline]
            fn wrapping_neg(&self) -> Self {
                Name(<Inner as P::WrappingNeg>::wrapping_neg(&self.0))
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } , & { v . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::WrappingAdd for Name<T>
        where
            Inner: P::WrappingAdd,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn wrapping_add(&self, v: &Self) -> Self {
                Name(<Inner as P::WrappingAdd>::wrapping_add(&{ self.0 },
                    &{ v.0 }))
            }
        }
        #[automatically_derived]
        impl<T> P::WrappingSub for Name<T>
        where
            Inner: P::WrappingSub,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn wrapping_sub(&self, v: &Self) -> Self {
                Name(<Inner as P::WrappingSub>::wrapping_sub(&{ self.0 },
                    &{ v.0 }))
            }
        }
        #[automatically_derived]
        impl<T> P::WrappingMul for Name<T>
        where
            Inner: P::WrappingMul,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn wrapping_mul(&self, v: &Self) -> Self {
                Name(<Inner as P::WrappingMul>::wrapping_mul(&{ self.0 },
                    &{ v.0 }))
            }
        }
        #[automatically_derived]
        impl<T> P::WrappingNeg for Name<T>
        where
            Inner: P::WrappingNeg,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn wrapping_neg(&self) -> Self {
                Name(<Inner as P::WrappingNeg>::wrapping_neg(&{ self.0 }))
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: WrappingAdd for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "WrappingAdd\n"
     "impl < T@4 > _abaq_traits :~: WrappingSub for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "WrappingSub\n"
     "impl < T@4 > _abaq_traits :~: WrappingMul for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "WrappingMul\n"
     "impl < T@4 > _abaq_traits :~: WrappingNeg for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "WrappingNeg"},
    {"BitOps", Derive::BitOps, "u8", R"(
        impl ::core::ops::Not for Name {
            type Output = Self;
            #[inline]
            fn not(self) -> Self {
                Name(<Inner as ::core::ops::Not>::not(self.0))
            }
        }
        impl ::core::ops::BitAnd for Name {
            type Output = Self;
            #[inline]
            fn bitand(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::BitAnd>::bitand(self.0, other.0))
            }
        }
        impl ::core::ops::BitOr for Name {
            type Output = Self;
            #[inline]
            fn bitor(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::BitOr>::bitor(self.0, other.0))
            }
        }
        impl ::core::ops::BitXor for Name {
            type Output = Self;
            #[inline]
            fn bitxor(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::BitXor>::bitxor(self.0, other.0))
            }
        }
        impl ::core::ops::Shl<u32> for Name {
            type Output = Self;
            #[inline]
            fn shl(self, other: u32) -> Self {
                Name(<Inner as ::core::ops::Shl<u32>>::shl(self.0, other))
            }
        }
        impl ::core::ops::Shl<usize> for Name {
            type Output = Self;
            #[inline]
            fn shl(self, other: usize) -> Self {
                Name(<Inner as ::core::ops::Shl<usize>>::shl(self.0, other))
            }
        }
        impl ::core::ops::Shr<u32> for Name {
            type Output = Self;
            #[inline]
            fn shr(self, other: u32) -> Self {
                Name(<Inner as ::core::ops::Shr<u32>>::shr(self.0, other))
            }
        }
        impl ::core::ops::Shr<usize> for Name {
            type Output = Self;
            #[inline]
            fn shr(self, other: usize) -> Self {
                Name(<Inner as ::core::ops::Shr<usize>>::shr(self.0, other))
            }
        }
    )",
     Paths::Core, Takes::Newtypes, "", "",
     "impl < T@4 > :~: core :~: ops :~: Not for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Not < "
     "Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: BitAnd for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "BitAnd < Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: BitOr for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "BitOr < Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: BitXor for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "BitXor < Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Shl < u32 > for W@2 < T@4 > where T@7 : :~: core :~: ops "
     ":~: Shl < u32 , Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Shl < usize > for W@2 < T@4 > where T@7 : :~: core :~: ops "
     ":~: Shl < usize , Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Shr < u32 > for W@2 < T@4 > where T@7 : :~: core :~: ops "
     ":~: Shr < u32 , Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Shr < usize > for W@2 < T@4 > where T@7 : :~: core :~: ops "
     ":~: Shr < usize , Output = T@7 >"},
    {"BitAssignOps", Derive::BitAssignOps, "u8", R"(
        impl ::core::ops::BitAndAssign for Name {
            #[inline]
            fn bitand_assign(&mut self, other: Self) {
                <Inner as ::core::ops::BitAndAssign>::bitand_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::BitOrAssign for Name {
            #[inline]
            fn bitor_assign(&mut self, other: Self) {
                <Inner as ::core::ops::BitOrAssign>::bitor_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::BitXorAssign for Name {
            #[inline]
            fn bitxor_assign(&mut self, other: Self) {
                <Inner as ::core::ops::BitXorAssign>::bitxor_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::ShlAssign<u32> for Name {
            #[inline]
            fn shl_assign(&mut self, other: u32) {
                <Inner as ::core::ops::ShlAssign<u32>>::shl_assign(&mut self.0, other)
            }
        }
        impl ::core::ops::ShlAssign<usize> for Name {
            #[inline]
            fn shl_assign(&mut self, other: usize) {
                <Inner as ::core::ops::ShlAssign<usize>>::shl_assign(&mut self.0, other)
            }
        }
        impl ::core::ops::ShrAssign<u32> for Name {
            #[inline]
            fn shr_assign(&mut self, other: u32) {
                <Inner as ::core::ops::ShrAssign<u32>>::shr_assign(&mut self.0, other)
            }
        }
        impl ::core::ops::ShrAssign<usize> for Name {
            #[inline]
            fn shr_assign(&mut self, other: usize) {
                <Inner as ::core::ops::ShrAssign<usize>>::shr_assign(&mut self.0, other)
            }
        }
    )",
     Paths::Core, Takes::Newtypes, " let mut field = self . 0 ;", R"(
        #[automatically_derived]
        impl<T> ::core::ops::BitAndAssign for Name<T>
        where
            Inner: ::core::ops::BitAndAssign,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn bitand_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::BitAndAssign>::bitand_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::BitOrAssign for Name<T>
        where
            Inner: ::core::ops::BitOrAssign,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn bitor_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::BitOrAssign>::bitor_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::BitXorAssign for Name<T>
        where
            Inner: ::core::ops::BitXorAssign,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn bitxor_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::BitXorAssign>::bitxor_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::ShlAssign<u32> for Name<T>
        where
            Inner: ::core::ops::ShlAssign<u32>,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn shl_assign(&mut self, other: u32) {
                let mut field = self.0;
                <Inner as ::core::ops::ShlAssign<u32>>::shl_assign(&mut field, other);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::ShlAssign<usize> for Name<T>
        where
            Inner: ::core::ops::ShlAssign<usize>,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn shl_assign(&mut self, other: usize) {
                let mut field = self.0;
                <Inner as ::core::ops::ShlAssign<usize>>::shl_assign(&mut field, other);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::ShrAssign<u32> for Name<T>
        where
            Inner: ::core::ops::ShrAssign<u32>,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn shr_assign(&mut self, other: u32) {
                let mut field = self.0;
                <Inner as ::core::ops::ShrAssign<u32>>::shr_assign(&mut field, other);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::ShrAssign<usize> for Name<T>
        where
            Inner: ::core::ops::ShrAssign<usize>,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn shr_assign(&mut self, other: usize) {
                let mut field = self.0;
                <Inner as ::core::ops::ShrAssign<usize>>::shr_assign(&mut field, other);
                self.0 = field;
            }
        }
    )",
     "impl < T@4 > :~: core :~: ops :~: BitAndAssign for W@2 < T@4 > where T@7 : :~: core :~: ops "
     ":~: BitAndAssign\n"
     "impl < T@4 > :~: core :~: ops :~: BitOrAssign for W@2 < T@4 > where T@7 : :~: core :~: ops "
     ":~: BitOrAssign\n"
     "impl < T@4 > :~: core :~: ops :~: BitXorAssign for W@2 < T@4 > where T@7 : :~: core :~: ops "
     ":~: BitXorAssign\n"
     "impl < T@4 > :~: core :~: ops :~: ShlAssign < u32 > for W@2 < T@4 > where T@7 : :~: core :~: "
     "ops :~: ShlAssign < u32 >\n"
     "impl < T@4 > :~: core :~: ops :~: ShlAssign < usize > for W@2 < T@4 > where T@7 : :~: core "
     ":~: ops :~: ShlAssign < usize >\n"
     "impl < T@4 > :~: core :~: ops :~: ShrAssign < u32 > for W@2 < T@4 > where T@7 : :~: core :~: "
     "ops :~: ShrAssign < u32 >\n"
     "impl < T@4 > :~: core :~: ops :~: ShrAssign < usize > for W@2 < T@4 > where T@7 : :~: core "
     ":~: ops :~: ShrAssign < usize >"},
    {"Euclid", Derive::Euclid, "i64", R"(
        impl P::Euclid for Name {
            #[inline]
            fn div_euclid(&self, v: &Self) -> Self {
                Name(<Inner as P::Euclid>::div_euclid(&self.0, &v.0))
            }
            #[inline]
            fn rem_euclid(&self, v: &Self) -> Self {
                Name(<Inner as P::Euclid>::rem_euclid(&self.0, &v.0))
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } , & { v . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::Euclid for Name<T>
        where
            Inner: P::Euclid,
            Inner: ::core::marker::Copy
        {
            #[inline]
            fn div_euclid(&self, v: &Self) -> Self {
                Name(<Inner as P::Euclid>::div_euclid(&{ self.0 }, &{
                    v.0
                }))
            }
            #[inline]
            fn rem_euclid(&self, v: &Self) -> Self {
                Name(<Inner as P::Euclid>::rem_euclid(&{ self.0 }, &{
                    v.0
                }))
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: Euclid for W@2 < T@4 > where T@7 : _abaq_traits :~: Euclid"},
    {"PrimInt", Derive::PrimInt, "u64", R"(
        impl P::PrimInt for Name {
            #[inline]
            fn count_ones(self) -> u32 {
                <Inner as P::PrimInt>::count_ones(self.0)
            }
            #[inline]
            fn count_zeros(self) -> u32 {
                <Inner as P::PrimInt>::count_zeros(self.0)
            }
            #[inline]
            fn leading_ones(self) -> u32 {
                <Inner as P::PrimInt>::leading_ones(self.0)
            }
            #[inline]
            fn leading_zeros(self) -> u32 {
                <Inner as P::PrimInt>::leading_zeros(self.0)
            }
            #[inline]
            fn trailing_ones(self) -> u32 {
                <Inner as P::PrimInt>::trailing_ones(self.0)
            }
            #[inline]
            fn trailing_zeros(self) -> u32 {
                <Inner as P::PrimInt>::trailing_zeros(self.0)
            }
            #[inline]
            fn rotate_left(self, n: u32) -> Self {
                Name(<Inner as P::PrimInt>::rotate_left(self.0, n))
            }
            #[inline]
            fn rotate_right(self, n: u32) -> Self {
                Name(<Inner as P::PrimInt>::rotate_right(self.0, n))
            }
            #[inline]
            fn signed_shl(self, n: u32) -> Self {
                Name(<Inner as P::PrimInt>::signed_shl(self.0, n))
            }
            #[inline]
            fn signed_shr(self, n: u32) -> Self {
                Name(<Inner as P::PrimInt>::signed_shr(self.0, n))
            }
            #[inline]
            fn unsigned_shl(self, n: u32) -> Self {
                Name(<Inner as P::PrimInt>::unsigned_shl(self.0, n))
            }
            #[inline]
            fn unsigned_shr(self, n: u32) -> Self {
                Name(<Inner as P::PrimInt>::unsigned_shr(self.0, n))
            }
            #[inline]
            fn swap_bytes(self) -> Self {
                Name(<Inner as P::PrimInt>::swap_bytes(self.0))
            }
            #[inline]
            fn reverse_bits(self) -> Self {
                Name(<Inner as P::PrimInt>::reverse_bits(self.0))
            }
            #[inline]
            fn from_be(x: Self) -> Self {
                Name(<Inner as P::PrimInt>::from_be(x.0))
            }
            #[inline]
            fn from_le(x: Self) -> Self {
                Name(<Inner as P::PrimInt>::from_le(x.0))
            }
            #[inline]
            fn to_be(self) -> Self {
                Name(<Inner as P::PrimInt>::to_be(self.0))
            }
            #[inline]
            fn to_le(self) -> Self {
                Name(<Inner as P::PrimInt>::to_le(self.0))
            }
            #[inline]
            fn pow(self, exp: u32) -> Self {
                Name(<Inner as P::PrimInt>::pow(self.0, exp))
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, "", "",
     "impl < T@4 > _abaq_traits :~: PrimInt for W@2 < T@4 > where T@7 : _abaq_traits :~: PrimInt"},
};

// `text` with every `TY` replaced by `ty`.
std::string with_ty(std::string_view text, std::string_view ty) {
    // A plain text replacement, not a token one: any `TY` in `text` counts, even inside a longer
    // word, so the example sources must not use those two letters for anything else. It serves
    // rendered tokens as well as sources, since an id after the name is left alone: with `u32`,
    // `TY@4` becomes `u32@4`. Text without `TY` comes back unchanged.
    std::string out(text);
    // The search resumes one character after the start of the replacement, not after its end, so
    // `ty` itself must not contain `TY`, or the loop could find its own insertion again. The types
    // in use, such as `f64` and `u8`, do not. For `struct S(TY, TY);` and `f64` the first match is
    // at 9, the search goes on from 10, and the second is found at 14.
    for (std::size_t at = out.find("TY"); at != std::string::npos; at = out.find("TY", at + 1))
        out.replace(at, 2, ty);
    return out;
}

// `text` with every whole token `from` (`Name@7`, as the output renders it)
// replaced by `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    // There is no step in the loop header because the two ways through the body advance
    // differently: past a rejected match, or past the inserted text. Both must move `at`, or the
    // same match would be found for ever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        const std::size_t end = at + from.size();
        // An id is a number at the end of the token, so `Name@7` is also the beginning of
        // `Name@70`. The rendered tokens are separated by spaces, so a match counts only if a
        // space follows it or the text ends there. Without this check `Name@70` would turn into
        // the new name with a stray `0` behind it.
        if (end < text.size() && text[end] != ' ') {
            at = end;
            continue;
        }
        text.replace(at, from.size(), to);
        // Moving past the inserted text keeps the replacement from being searched, so `to` may
        // contain `from` without endless growth. If `to` is empty, `at` stays where it is, which
        // is right because the following text has moved up to that position.
        at += to.size();
    }
    return text;
}

// What a test expects of one derive: what its table says, and its pinned
// row if it has one.
struct Subject {
    // The derive under test, passed to the helpers that run it on a source text. The other members
    // are only expectations about it, so a test never feeds them back into the derive.
    Derive derive;
    // Stays `f64` for a derive without a row; a row replaces it with a type that suits its trait,
    // such as `u8` for `BitOps`. Sources and expected tokens must both go through with_ty with
    // this same value, or they would name different types.
    std::string_view ty;  // the field type of the examples
    // Decides two things in the expected output: whether the impl stands inside the wrapper on the
    // default path, and whether the helper attribute has any effect. A derive counts as TraitCrate
    // as soon as one of its impls is for a trait of that crate.
    Paths paths;
    Takes takes;
    // Matters only for packed items. Rust rejects a reference to a field that may be misaligned,
    // so such a derive must write a copy first, and PackedItems checks for that. When it is false
    // the packed output must equal the unpacked one, apart from the ids.
    bool borrows_field;  // a method takes the field by reference
    // The length of the derive's table, for instance 5 for `AbaqOps`, with one impl each for Add,
    // Sub, Mul, Div and Rem. The generic and packed tests count headers, marks and `Copy` bounds
    // against it, so an impl that lacks one of these shows up as a wrong count.
    std::size_t impls;   // how many impls it writes
    // Points into the static `rows`, so it is not owned and stays valid. It is null for a derive
    // without a row, and each user must test it first. Such a derive is then checked against its
    // own output for the simplest newtype and by counting fragments.
    const Row* pinned;
};

// Builds the expectations from the derive's table and adds the pinned row last. The facts start at
// Core and AnyItem and each can change in one direction only, so the order of the impls in the
// table does not matter. `Unsigned` ends as TraitCrate and AnyItem, because its one impl has no
// methods; `AbaqOps` ends as Core and Newtypes with five impls.
Subject subject_of(Derive derive) {
    const forwarding::DeriveTable* table = forwarding::table_of(derive);
    // An EXPECT records the failure and lets the function run on, and an ASSERT could not be used
    // here because it needs a function that returns void. The separate null check below is
    // therefore what keeps the loop from reading through a null table.
    EXPECT_NE(table, nullptr) << derive_name(static_cast<std::uint32_t>(derive));
    // These are the values a derive keeps if nothing in its table says otherwise. They are also
    // what a derive without a table gets, with no impls and no pinned row, so that the calling
    // test can still run to its end and report.
    Subject s{derive, "f64", Paths::Core, Takes::AnyItem, false, 0, nullptr};
    if (table == nullptr) return s;
    for (std::size_t i = 0; i < table->count; ++i) {
        const forwarding::ImplTable& impl = table->impls[i];
        // One impl homed in the trait crate is enough, and no later impl can undo it. The crate's
        // path then has to be reachable for the whole output, which is why the wrapper goes around
        // all of the impls and not around single ones.
        if (impl.home == forwarding::TraitHome::TraitCrate) s.paths = Paths::TraitCrate;
        // A method has to reach the wrapped value, and that needs an item with a single field to
        // forward to. A table whose impls all have a method count of 0 leaves `takes` at AnyItem.
        if (impl.method_count != 0) s.takes = Takes::Newtypes;
    }
    // Taken from the options computed for the table, not from the pinned row, so that derives
    // without a row have it too. The table test at the end checks it against whether the row's
    // `copied` text is empty.
    s.borrows_field = forwarding::options_of(*table).borrows_field;
    s.impls = table->count;
    // Only the row pointer and the example type come from the row. Its `paths` and `takes` are
    // left out on purpose of the result: copying them would make the comparison in
    // PinnedRowsAgreeWithTheirTables compare a row with itself.
    for (const Row& row : rows) {
        if (row.derive == derive) {
            s.pinned = &row;
            s.ty = row.ty;
        }
    }
    return s;
}

// What `subject` writes bare, with its trait crate's path `p`: its pinned
// output, or its output for `struct Name(Inner);` under the path `P`, renamed.
std::string bare(const Subject& subject, std::string_view p, std::string_view name,
                 std::string_view inner) {
    // A pinned derive is held to the text written in its row. For the others the derive's own
    // output is the pattern, so those tests show that items agree with each other, not that the
    // shared text is right.
    if (const Row* row = subject.pinned) {
        // This has to come before the use of `impl`, which is empty in a row that has a maker.
        // `Float` is the only such row: its text comes from float_implementation, declared in
        // forwarding_support.hpp.
        if (row->make != nullptr) return row->make(p, name, inner);
        // Callers pass an empty `p` for core paths. That does no harm, because the rows with
        // Paths::Core spell their paths out from `::core` and do not use the placeholder `P`.
        return block(row->impl, {{"P", p}, {"Name", name}, {"Inner", inner}});
    }
    // The helper attribute is there to get the impl without the wrapper and with a path that can
    // be found again. The ids in the replacements below follow from this source: `#` is 1, the
    // bracket 2, `abaq_traits` 3, `=` 4, the literal 5, `struct` 6, `Name` 7, the parenthesis 8
    // and `Inner` 9. Any change to the text moves them.
    std::string out = spans(subject.derive, R"(#[abaq_traits = "P"] struct Name(Inner);)");
    // The path taken from the literal is rendered with `^5`, where a token copied from the item
    // has `@` and its number. The three replacements run one after the other over the same text,
    // so a value put in by one must not contain the placeholder of a later one: `p` must not hold
    // `Name@7` or `Inner@9`. On core paths there is no `P^5` to find and this step changes
    // nothing.
    out = replaced(static_cast<std::string&&>(out), "P^5", p);
    out = replaced(static_cast<std::string&&>(out), "Name@7", name);
    // `inner` may be several tokens, such as `Vec@4 <@5 Option@6 <@7 u8@8 >@9~>@10`. It goes in as
    // one piece of text, with the ids it has in the item under test.
    return replaced(static_cast<std::string&&>(out), "Inner@9", inner);
}

// What `subject` writes on the default path: wrapped, or bare for core paths.
std::string by_default(const Subject& subject, std::string_view name, std::string_view inner) {
    // An impl that names only `::core` paths needs no access to the trait crate, so nothing is
    // wrapped around it and the path argument is left empty.
    if (subject.paths == Paths::Core) return bare(subject, "", name, inner);
    // Inside the wrapper the trait crate goes by the fixed name `_abaq_traits`. It appears without
    // an id because it comes from the derive and not from a token of the item.
    return wrapped(bare(subject, "_abaq_traits", name, inner));
}

// How often `what` stands in `s`.
std::size_t count(const std::string& s, std::string_view what) {
    // Counts matches that overlap too, since the search goes on one character after the last
    // start: `aa` stands twice in `aaa`. The fragments the tests look for cannot overlap
    // themselves, so for them this is the ordinary count. A fragment contained in a longer one is
    // counted for both, which PackedItems makes use of.
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// Holds no state of its own: each test asks subject_of for the expectations of its parameter.
// Every TEST_P below therefore runs once for each derive that forwarding_derives returns, and a
// failure in one derive does not hide the others.
class Forwarding : public testing::TestWithParam<Derive> {};

// Newtypes, with their identifier and field type as the output renders them.
struct Newtype {
    // The number after `@` is the token's position in `source`, counted from 1, where an opening
    // bracket takes a number and its closing one does not. In `struct S(TY);` these are `struct`
    // 1, `S` 2, the parenthesis 3 and `TY` 4, hence `S@2` and `TY@4`. Editing a source means
    // counting again for `name` and `inner`.
    std::string_view source, name, inner;
};

// The second row shows that a field's attribute, its visibility and the trailing comma stay out of
// the type: only `TY` is left, as token 13. In the nested generics the two closing `>` are
// separate tokens with ids 9 and 10. Some of these types would not implement the derived traits,
// which is no obstacle: a derive sees tokens and does not resolve types.
constexpr Newtype newtypes[] = {
    {"struct S(TY);", "S@2", "TY@4"},
    {"pub struct S(#[doc = \"x\"] pub(crate) TY,);", "S@3", "TY@13"},
    {"struct S(pub <T as Tr>::X);", "S@2", "<@5 T@6 as@7 Tr@8 >@9~:@10~:@11 X@12"},
    {"struct S(Vec<Option<u8>>);", "S@2", "Vec@4 <@5 Option@6 <@7 u8@8 >@9~>@10"},
    {"struct S([u8; 4]);", "S@2", "[@4 u8@5 ;@6 4@7 ]"},
    {"struct S(Wrapping<Option<f64>>);", "S@2", "Wrapping@4 <@5 Option@6 <@7 f64@8 >@9~>@10"},
    {"struct S([f64; 4]);", "S@2", "[@4 f64@5 ;@6 4@7 ]"},
};

TEST_P(Forwarding, NewtypesOnTheDefaultPath) {
    // Because the expectation of an unpinned derive comes from its output for `struct
    // Name(Inner);`, this test asks whether longer field types, visibilities and attributes are
    // carried through in the same way as a one-word type.
    const Subject subject = subject_of(GetParam());
    for (const Newtype& n : newtypes) {
        const std::string source = with_ty(n.source, subject.ty);
        SCOPED_TRACE(source);
        // The comparison includes the ids, so it also shows that the item's name and field type
        // keep their own spans, where the Rust compiler would report an error. `n.inner` needs the
        // same replacement as the source, while rows without `TY` pass through unchanged.
        EXPECT_EQ(spans(subject.derive, source),
                  by_default(subject, n.name, with_ty(n.inner, subject.ty)));
    }
}

// Malformed helper attributes, each with the id of the item's name after it.
struct Attr {
    // `text` ends in a space so that it can be put straight in front of an item. `name` is only
    // the id, without the letter, because the same attributes are used with items of different
    // names.
    std::string_view text, name;
};

// Four ways to miss the one accepted form, a name, `=` and a string: a number as the value, no
// value, and a list holding a word or a string. The name after it is normally token 7, as the
// attribute takes five numbers and the keyword one. The form without a value takes three, which
// gives 5.
constexpr Attr malformed[] = {
    {"#[abaq_traits = 5] ", "@7"},
    {"#[abaq_traits] ", "@5"},
    {"#[abaq_traits(x)] ", "@7"},
    {"#[abaq_traits(\"x\")] ", "@7"},
};

// Under the trait crate's path, the helper attribute's path goes bare into
// the impl with the literal's span, and a malformed one aborts; under core
// paths it changes nothing.
TEST_P(Forwarding, HelperAttribute) {
    const Subject subject = subject_of(GetParam());
    // The attribute takes the same five numbers as the one in `bare`, so the item's name is token
    // 7 and its field type token 9 here too.
    const std::string named = with_ty(R"(#[abaq_traits = "other"] struct S(TY);)", subject.ty);
    const std::string inner = with_ty("TY@9", subject.ty);
    // Neither case expects the wrapper. On core paths it is absent anyway, and with a path given
    // by the user the impl names the trait crate through that path, so `other^5` stands wherever
    // `_abaq_traits` would.
    EXPECT_EQ(spans(subject.derive, named), subject.paths == Paths::Core
                                                ? bare(subject, "", "S@7", inner)
                                                : bare(subject, "other^5", "S@7", inner));
    for (const Attr& a : malformed) {
        const std::string source = std::string(a.text) + with_ty("struct S(TY);", subject.ty);
        SCOPED_TRACE(source);
        if (subject.paths == Paths::Core) {
            // The field type comes two numbers after the name, with the parenthesis between them:
            // a name at 5 puts it at 7, and a name at 7 puts it at 9.
            const std::string field = a.name == "@5" ? "TY@7" : "TY@9";
            // The ids still count the attribute's tokens although the derive makes no use of them,
            // since they belong to the input. So the name is `S@7` or `S@5` here, not the `S@2` of
            // the item standing alone.
            EXPECT_EQ(spans(subject.derive, source),
                      bare(subject, "", "S" + std::string(a.name), with_ty(field, subject.ty)));
        } else {
            // Comparing with the shared message constant ties the derive to the common wording. It
            // also shows that the bad attribute is what stopped it, since the item itself is a
            // proper newtype.
            EXPECT_EQ(test::abort_message(subject.derive, source), messages::attribute_not_a_str);
        }
    }
}

// Items that are not newtypes, with the message a newtype derive gives and
// the item's name as the output renders it.
struct Shape {
    std::string_view source, message;
};

// Covers no fields, too many fields, enums with and without variants, and a union. An enum is
// refused even if its one variant has a single field. The two rows with `PhantomData` have either
// two fields besides it or none at all, so they fail as well. Each item must start with one
// keyword, a space and a name of one letter, because item_name reads them that way.
constexpr Shape shapes[] = {
    {"struct S(TY, TY);", messages::not_a_newtype},
    {"struct S;", messages::not_a_newtype},
    {"struct S();", messages::not_a_newtype},
    {"struct S {}", messages::not_a_newtype},
    {"struct S { a: TY, b: TY }", messages::not_a_newtype},
    {"enum E { A(TY) }", messages::not_a_newtype},
    {"enum E { A(u8) }", messages::not_a_newtype},
    {"enum E { A }", messages::not_a_newtype},
    {"enum E { A, B(u8), C { c: u8 } }", messages::not_a_newtype},
    {"enum E {}", messages::not_a_newtype},
    {"union U { a: TY }", messages::not_a_newtype},
    {"struct S(TY, PhantomData<TY>, TY);", messages::not_a_newtype},
    {"struct S { m: PhantomData<TY>, n: PhantomData<TY> }", messages::not_a_newtype},
};

// The item's name in `source`: its second word, the first letter of it.
std::string item_name(std::string_view source, std::string_view id) {
    // For `struct S(TY);` the space is at 6, so the name is read at 7, and with the id `@2` the
    // result is `S@2`. The source must be passed without a leading attribute, as the first space
    // would otherwise lie inside or right after that attribute; the caller gives the shifted id
    // instead.
    const std::size_t at = source.find(' ') + 1;
    return std::string(source.substr(at, 1)) + std::string(id);
}

// A newtype derive refuses every other shape, before it reads the helper
// attribute; a derive that takes any item writes its impl for each, and
// there the helper attribute is the only thing that can fail.
TEST_P(Forwarding, OtherShapes) {
    const Subject subject = subject_of(GetParam());
    for (const Shape& s : shapes) {
        const std::string source = with_ty(s.source, subject.ty);
        SCOPED_TRACE(source);
        if (subject.takes == Takes::Newtypes) {
            // The abort is all that is expected here, so paths play no part: derives for core
            // traits and for the trait crate must give the same message for the same shape.
            EXPECT_EQ(test::abort_message(subject.derive, source), s.message);
            // Both the shape and the attribute are wrong in these inputs, and the message tells
            // which check came first. If a derive read the attribute before the shape, it would
            // answer with attribute_not_a_str here. Users would then have to mend the attribute
            // before learning that the item can never work.
            for (const Attr& a : malformed) {
                SCOPED_TRACE(a.text);
                EXPECT_EQ(test::abort_message(subject.derive, std::string(a.text) + source),
                          s.message);
            }
        } else {
            // The field type is passed as an empty string because an impl without methods, for an
            // item without generics, does not name it. The id is 2 in every shape, as each source
            // starts with a single keyword.
            EXPECT_EQ(spans(subject.derive, source),
                      by_default(subject, item_name(source, "@2"), ""));
            // With the attribute in front the name moves from token 2 to token 7. This and the
            // loop below expect the attribute to matter, so they rely on a derive that takes any
            // item having its trait in the trait crate, as `Unsigned` has.
            EXPECT_EQ(spans(subject.derive, R"(#[abaq_traits = "other"] )" + source),
                      bare(subject, "other^5", item_name(source, "@7"), ""));
            for (const Attr& a : malformed) {
                SCOPED_TRACE(a.text);
                // Since the shape cannot be wrong for this kind of derive, the attribute is
                // reached for each item, the enum without variants included.
                EXPECT_EQ(test::abort_message(subject.derive, std::string(a.text) + source),
                          messages::attribute_not_a_str);
            }
        }
    }
}

// A packed item's field may be misaligned: a derive that passes a reference
// to it passes one to a copy, which a generic item asks of the field type;
// the generic impl is marked as generated. Without parameters there is no
// bound and no mark, the field still copied. A derive that reads the field
// by value, or not at all, writes what it writes for the item unpacked.
TEST_P(Forwarding, PackedItems) {
    const Subject subject = subject_of(GetParam());
    // `param` is the type parameter where it is declared and `inner` the same letter where the
    // field uses it. They are different tokens with different ids, and the output keeps them
    // apart: the impl's parameters carry the first and the bound carries the second.
    struct Generic {
        std::string_view source, name, param, inner;
    };
    // In the first source the attribute takes the numbers 1 to 5 and `struct` 6, so `U` is 7, `<`
    // 8, `T` 9, `>` 10, the parenthesis 11 and the field's `T` 12. `C` and the comma add two to
    // each of these in the second.
    constexpr Generic generic[] = {
        {"#[repr(packed)] struct U<T>(T);", "U@7", "T@9", "T@12"},
        {"#[repr(C, packed)] struct U<T>(T);", "U@9", "T@11", "T@14"},
    };
    for (const Generic& g : generic) {
        SCOPED_TRACE(g.source);
        // Cuts off everything up to and including the first `] `, which leaves `struct U<T>(T);`.
        // The sources must therefore have exactly one attribute, followed by a space. The view
        // stays valid because it looks into the same literal.
        const std::string_view plain(g.source.substr(g.source.find("] ") + 2));
        // The pinned text is preferred even if the derive borrows nothing, which is the case for
        // `Unsigned`. Derives whose row has an empty `packed` go on to the two branches below, so
        // an empty text does not mean that the packed item goes unchecked.
        if (subject.pinned != nullptr && !subject.pinned->packed.empty()) {
            const std::string impl = block(
                subject.pinned->packed,
                {{"P", "_abaq_traits"}, {"Name", g.name}, {"T", g.param}, {"Inner", g.inner}});
            // Packing does not change where the paths come from, so the wrapper follows the same
            // rule as for any other item on the default path.
            EXPECT_EQ(spans(subject.derive, g.source),
                      subject.paths == Paths::Core ? impl : wrapped(impl));
        } else if (subject.borrows_field) {
            // One `Copy` bound per impl, beside the field type's bound.
            const std::string out = spans(subject.derive, g.source);
            // The fragment ends in ` {`, so it matches only where the `Copy` bound is the last one
            // before the body, as in `T@12 : :~: core :~: marker :~: Copy {`. A derive that wrote
            // it in front of the trait bound would be counted as having none.
            const std::string copy = std::string(g.inner) + " : :~: core :~: marker :~: Copy {";
            EXPECT_EQ(count(out, copy), subject.impls) << out;
            // The three fragments on the left are the allowed ways to touch the field: a copy in
            // braces, a copy into a local, and writing that local back. Each contains `self . 0`
            // once. If every use has one of these forms the sums agree; a leftover `& self . 0` or
            // `& mut self . 0` is counted only on the right and makes them differ.
            EXPECT_EQ(count(out, "{ self . 0 }") + count(out, "let mut field = self . 0 ;") +
                          count(out, "self . 0 = field ;"),
                      count(out, "self . 0"))
                << "a borrow of the packed field: " << out;
        } else {
            // Compared through test::output and not spans, because the attribute moves the ids:
            // the name is token 7 in one source and token 2 in the other, so the span renderings
            // could not be equal.
            EXPECT_EQ(test::output(subject.derive, g.source), test::output(subject.derive, plain));
        }
    }
    // Both attributes take seven numbers, so with `struct` as 8 the name is token 9 and the field
    // type token 11 in either case. Another attribute added here must have the same length, or the
    // ids below have to depend on it.
    for (std::string_view packed : {"#[repr(packed(2))] ", "#[repr(C, packed)] "}) {
        const std::string source = std::string(packed) + with_ty("struct S(TY);", subject.ty);
        SCOPED_TRACE(source);
        const std::string out = spans(subject.derive, source);
        if (subject.borrows_field) {
            if (subject.pinned != nullptr) {
                // The fragment is chosen to appear only where the copy is made. For `Sum` it
                // starts with ` > > `, which picks the impl over references, as the impl over
                // values has a single `>` before `sum` and reads `x . 0` by value whether packed
                // or not.
                EXPECT_NE(out.find(subject.pinned->copied), std::string::npos) << out;
            }
            // For a derive without a row there is no text to look for, so this is the check that
            // packing had an effect at all. Equal output would mean that the field is still passed
            // by reference.
            EXPECT_NE(out, by_default(subject, "S@9", with_ty("TY@11", subject.ty)));
            // The field type is concrete here, such as `i32`, so the compiler can see for itself
            // whether it can be copied out. The bound belongs only to items with type parameters,
            // where the impl has to state it.
            EXPECT_EQ(out.find("Copy"), std::string::npos) << out;
            EXPECT_EQ(out.find("automatically_derived"), std::string::npos) << out;
        } else {
            // The ids can be compared here, unlike for the generic sources above, because
            // `by_default` is given the ids of the packed source and does not run the derive on
            // the unpacked one.
            EXPECT_EQ(out, by_default(subject, "S@9", with_ty("TY@11", subject.ty)));
        }
    }
}

// The impl headers of a generic item: its parameters after `impl`, their
// names after the type, the bound on the field type; every impl marked as
// generated, which an item without generics is not.
TEST_P(Forwarding, GenericItems) {
    const Subject subject = subject_of(GetParam());
    const std::string out = spans(subject.derive, "struct W<T>(T);");
    std::vector<std::string> headers;
    // Collects each impl from the word `impl` up to, but not including, the brace that opens its
    // body. That brace is the first ` {` after it, since no header contains one. The wrapper's own
    // text around the impls is passed over.
    for (std::size_t at = out.find("impl "); at != std::string::npos;
         at = out.find("impl ", at + 1)) {
        headers.push_back(out.substr(at, out.find(" {", at) - at));
    }
    if (subject.pinned != nullptr) {
        std::vector<std::string> want;
        std::istringstream lines{std::string(subject.pinned->generic)};
        // Each line of the row stands for one header. Comparing the whole vectors makes the order
        // count too, so a derive that wrote `Sub` before `Add` would fail although both impls were
        // right. The last line needs no newline.
        for (std::string line; std::getline(lines, line);) want.push_back(line);
        EXPECT_EQ(headers, want);
    }
    // Each impl: the item's parameters (after a lifetime of the impl's own,
    // where it has one), its type with their names, the field type's bound.
    EXPECT_EQ(headers.size(), subject.impls) << out;
    // These checks run for pinned derives as well, but they are written for those without a row:
    // they hold the form of a header without naming the trait, which differs from derive to
    // derive.
    for (const std::string& header : headers) {
        // Impls over references, such as the second one of `Sum`, declare the lifetime `'a` for
        // themselves. Rust wants lifetimes before type parameters, so the item's own `T@4` comes
        // after it. Searching backwards from position 0 looks at the beginning of the header only.
        const bool own_lifetime = header.rfind("impl < '~a , ", 0) == 0;
        EXPECT_EQ(header.rfind(own_lifetime ? "impl < '~a , T@4 > " : "impl < T@4 > ", 0), 0u)
            << header;
        // The type's argument has the id of the declared parameter, 4, and the bound that of the
        // field's type, 7. An error about a missing trait bound is thus reported at the field. The
        // fragment stops after the colon because the trait comes next.
        EXPECT_NE(header.find(" for W@2 < T@4 > where T@7 : "), std::string::npos) << header;
    }

    // The mark includes the word `impl`, so it is counted only where it stands directly in front
    // of an impl. Together with the number of headers checked above, an equal count means that
    // none of the impls lacks it.
    constexpr std::string_view mark = "# [ automatically_derived ] impl ";
    EXPECT_EQ(count(out, mark), subject.impls) << out;
    // The packed source is included because a packed item takes another way through the derive.
    // The mark must depend on the generics, not on the packing.
    for (std::string_view source : {"struct S(TY);", "#[repr(packed)] struct S(TY);"}) {
        const std::string plain = with_ty(source, subject.ty);
        EXPECT_EQ(count(test::output(subject.derive, plain), "automatically_derived"), 0u) << plain;
    }
}

// Gives each case the derive's name in place of a running number, so a failure reads as
// `Derives/Forwarding.OtherShapes/Zero`. GoogleTest requires such names to be unique and made of
// letters, digits and underscores, which the derive names therefore have to be.
std::string derive_param_name(const testing::TestParamInfo<Derive>& info) {
    return std::string(derive_name(static_cast<std::uint32_t>(info.param)));
}

// Every derive of the list but the conversions, whose enum forms need tests
// of their own (conversions_test.cpp).
std::vector<Derive> forwarding_derives() {
    // Starts from the full list and leaves out by a property, not by name, so a derive newly added
    // to the list is tested here without any change to this file. The property is the order of
    // checks: those left out read the helper attribute's path before the shape, the opposite of
    // what OtherShapes expects.
    std::vector<Derive> derives;
    for (Derive d : test::every_derive())
        if (check_order_of(d) != CheckOrder::PathThenShape) derives.push_back(d);
    return derives;
}

// ValuesIn copies the vector, so it does not matter that the function returns a temporary. The
// first argument is the prefix of the test names and the last one names the single cases.
INSTANTIATE_TEST_SUITE_P(Derives, Forwarding, testing::ValuesIn(forwarding_derives()),
                         derive_param_name);

// A pinned row states the facts that its derive's table gives too: a table
// changed under a pinned output fails here, not only through the outputs.
TEST(ForwardingTable, PinnedRowsAgreeWithTheirTables) {
    // Goes over the rows and not over the derives, so it is an ordinary test without a parameter.
    // The checks are all EXPECTs, so one run reports each row that disagrees, with its name in the
    // trace.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Subject subject = subject_of(row.derive);
        EXPECT_EQ(subject.paths, row.paths);
        EXPECT_EQ(subject.takes, row.takes);
        // A row must have a `copied` text exactly when the table says that a method borrows the
        // field. PackedItems relies on this: an empty text would be found in any output, and its
        // search for the copy would then prove nothing.
        EXPECT_EQ(subject.borrows_field, !row.copied.empty());
        EXPECT_EQ(derive_name(static_cast<std::uint32_t>(row.derive)), row.name);
    }
}

}  // namespace
}  // namespace abaq
