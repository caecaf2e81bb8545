// `Abaq`: the field type's radix parsing and error type, through the default
// path inside the wrapper or bare under the helper attribute's path.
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
using test::wrapped;

// `P` is filled with the trait-crate path at each of its three uses. The error type is the field
// type's own, so `.map(Name)` wraps a parsed value and passes an error through unchanged.
constexpr std::string_view impl = R"(
    impl P::Abaq for Name {
        type FromStrRadixErr = <Inner as P::Abaq>::FromStrRadixErr;
        #[inline]
        fn from_str_radix(s: &str, radix: u32) -> ::core::result::Result<Self, Self::FromStrRadixErr> {
            <Inner as P::Abaq>::from_str_radix(s, radix).map(Name)
        }
    }
)";

// Newtypes, with their identifier and field type as the output renders them.
struct Newtype {
    std::string_view source, name, inner;
};

// A field's attribute and visibility take up tree numbers but must not reach the output: in the
// second row they are trees 5 to 12, and the type `u32` is 13.
constexpr Newtype newtypes[] = {
    {"struct S(u32);", "S@2", "u32@4"},
    {"pub struct S(#[doc = \"x\"] pub(crate) u32,);", "S@3", "u32@13"},
    {"struct S(pub <T as Tr>::X);", "S@2", "<@5 T@6 as@7 Tr@8 >@9~:@10~:@11 X@12"},
    {"struct S(Vec<Option<u8>>);", "S@2", "Vec@4 <@5 Option@6 <@7 u8@8 >@9~>@10"},
    {"struct S([u8; 4]);", "S@2", "[@4 u8@5 ;@6 4@7 ]"},
};

// `P` is here `_abaq_traits`, the name that the wrapper's `extern crate` item declares.
TEST(Abaq, DefaultPathInsideTheWrapper) {
    for (const Newtype& n : newtypes) {
        SCOPED_TRACE(n.source);
        EXPECT_EQ(
            spans(Derive::Abaq, n.source),
            wrapped(block(impl, {{"P", "_abaq_traits"}, {"Name", n.name}, {"Inner", n.inner}})));
    }
}

// `other^5` is a created identifier with the span of tree 5, the string literal, whereas `S@7` is
// a clone of tree 7. The output is expected without the wrapper.
TEST(Abaq, HelperAttributePathBare) {
    EXPECT_EQ(spans(Derive::Abaq, R"(#[abaq_traits = "other"] struct S(u32);)"),
              block(impl, {{"P", "other^5"}, {"Name", "S@7"}, {"Inner", "u32@9"}}));
}

struct Refusal {
    std::string_view source, message;
};

// Two named fields count as no newtype, while one named field gets its own message. The final row
// has a valid shape, so the attribute's fault surfaces there.
constexpr Refusal refusals[] = {
    {"struct S(u32, u32);", messages::not_a_newtype},
    {"struct S;", messages::not_a_newtype},
    {"struct S();", messages::not_a_newtype},
    {"struct S {}", messages::not_a_newtype},
    {"struct S { a: u32, b: u32 }", messages::not_a_newtype},
    {"enum E { A(u32) }", messages::not_a_newtype},
    {"union U { a: u32 }", messages::not_a_newtype},
    {"struct S { a: u32 }", messages::named_field_newtype},
    // The shape is checked before the helper attribute is read.
    {"#[abaq_traits = 5] enum E { A(u32) }", messages::not_a_newtype},
    {"#[abaq_traits = 5] struct S { a: u32 }", messages::named_field_newtype},
    {"#[abaq_traits = 5] struct S(u32);", messages::attribute_not_a_str},
};

TEST(Abaq, Refusals) {
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.source);
        EXPECT_EQ(test::abort_message(Derive::Abaq, r.source), r.message);
    }
}

}  // namespace
}  // namespace abaq
