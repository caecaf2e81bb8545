// `AbaqOps`: five operator impls through the core library's absolute paths,
// never wrapped and never touched by the helper attribute.
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "frame/messages.hpp"
#include "support.hpp"

namespace abaq {
namespace {

using test::block;
using test::Places;
using test::spans;

// The expected output for each accepted item, with `Name` and `Inner` as the only places to fill:
// the trait paths are absolute, so there is no `P`. `Output = Self` and the `Name(...)` around
// each call make the result the newtype again, not the field type.
constexpr std::string_view operators = R"(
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
)";

// Newtypes, with their identifier and field type as the output renders them.
struct Newtype {
    std::string_view source, name, inner;
};

// The number after `@` is the input tree that the token was cloned from. In `#[abaq_traits = 5]
// struct S(i32);` the trees are `#` 1, the bracket group 2, its three tokens 3 to 5, `struct` 6,
// `S` 7, the parenthesis group 8 and `i32` 9, hence `S@7` and `i32@9`.
constexpr Newtype newtypes[] = {
    {"struct S(i32);", "S@2", "i32@4"},
    {"pub struct S(#[doc = \"x\"] pub(crate) i32,);", "S@3", "i32@13"},
    {"struct S(pub <T as Tr>::X);", "S@2", "<@5 T@6 as@7 Tr@8 >@9~:@10~:@11 X@12"},
    {"struct S(Vec<Option<u8>>);", "S@2", "Vec@4 <@5 Option@6 <@7 u8@8 >@9~>@10"},
    {"struct S([u8; 4]);", "S@2", "[@4 u8@5 ;@6 4@7 ]"},
    // The helper attribute, well-formed or not, changes nothing.
    {R"(#[abaq_traits = "other"] struct S(i32);)", "S@7", "i32@9"},
    {"#[abaq_traits = 5] struct S(i32);", "S@7", "i32@9"},
    {"#[abaq_traits] struct S(i32);", "S@5", "i32@7"},
    {"#[abaq_traits(x)] struct S(i32);", "S@7", "i32@9"},
};

TEST(AbaqOps, FiveBareImpls) {
    for (const Newtype& n : newtypes) {
        SCOPED_TRACE(n.source);
        // Compares the whole output, without `wrapped`, so a missing, extra or reordered impl
        // fails as well as a wrong span.
        EXPECT_EQ(spans(Derive::AbaqOps, n.source),
                  block(operators, {{"Name", n.name}, {"Inner", n.inner}}));
    }
}

struct Refusal {
    std::string_view source, message;
};

// A single named field has a message of its own; the other shapes share one. The last row has a
// wrong shape and a malformed attribute, and must report the shape. A malformed attribute alone is
// no fault here, as the accepted items show.
constexpr Refusal refusals[] = {
    {"struct S(i32, i32);", messages::not_a_newtype},
    {"struct S;", messages::not_a_newtype},
    {"struct S();", messages::not_a_newtype},
    {"struct S {}", messages::not_a_newtype},
    {"enum E { A(i32) }", messages::not_a_newtype},
    {"union U { a: i32 }", messages::not_a_newtype},
    {"struct S { a: i32 }", messages::named_field_newtype},
    {"#[abaq_traits = 5] enum E { A(i32) }", messages::not_a_newtype},
};

TEST(AbaqOps, Refusals) {
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.source);
        EXPECT_EQ(test::abort_message(Derive::AbaqOps, r.source), r.message);
    }
}

}  // namespace
}  // namespace abaq
