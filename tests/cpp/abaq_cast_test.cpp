// `AbaqCast`: the field type's cast from any primitive-convertible value,
// through the default path inside the wrapper or bare under the helper
// attribute's path.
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

constexpr std::string_view impl = R"(
    impl P::AbaqCast for Name {
        #[inline]
        fn from<T: P::ToPrimitive>(n: T) -> ::core::option::Option<Self> {
            <Inner as P::AbaqCast>::from(n).map(Name)
        }
    }
)";

// Newtypes, with their identifier and field type as the output renders them.
struct Newtype {
    std::string_view source, name, inner;
};

constexpr Newtype newtypes[] = {
    {"struct S(i32);", "S@2", "i32@4"},
    {"pub struct S(#[doc = \"x\"] pub(crate) i32,);", "S@3", "i32@13"},
    {"struct S(pub <T as Tr>::X);", "S@2", "<@5 T@6 as@7 Tr@8 >@9~:@10~:@11 X@12"},
    {"struct S(Vec<Option<u8>>);", "S@2", "Vec@4 <@5 Option@6 <@7 u8@8 >@9~>@10"},
    {"struct S([u8; 4]);", "S@2", "[@4 u8@5 ;@6 4@7 ]"},
};

TEST(AbaqCast, DefaultPathInsideTheWrapper) {
    for (const Newtype& n : newtypes) {
        SCOPED_TRACE(n.source);
        EXPECT_EQ(
            spans(Derive::AbaqCast, n.source),
            wrapped(block(impl, {{"P", "_abaq_traits"}, {"Name", n.name}, {"Inner", n.inner}})));
    }
}

TEST(AbaqCast, HelperAttributePathBare) {
    EXPECT_EQ(spans(Derive::AbaqCast, R"(#[abaq_traits = "other"] struct S(i32);)"),
              block(impl, {{"P", "other^5"}, {"Name", "S@7"}, {"Inner", "i32@9"}}));
}

struct Refusal {
    std::string_view source, message;
};

constexpr Refusal refusals[] = {
    {"struct S(i32, i32);", messages::not_a_newtype},
    {"struct S;", messages::not_a_newtype},
    {"struct S();", messages::not_a_newtype},
    {"struct S {}", messages::not_a_newtype},
    {"struct S { a: i32, b: i32 }", messages::not_a_newtype},
    {"enum E { A(i32) }", messages::not_a_newtype},
    {"union U { a: i32 }", messages::not_a_newtype},
    {"struct S { a: i32 }", messages::named_field_newtype},
    // The shape is checked before the helper attribute is read.
    {"#[abaq_traits = 5] enum E { A(i32) }", messages::not_a_newtype},
    {"#[abaq_traits = 5] struct S { a: i32 }", messages::named_field_newtype},
    {"#[abaq_traits = 5] struct S(i32);", messages::attribute_not_a_str},
};

TEST(AbaqCast, Refusals) {
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.source);
        EXPECT_EQ(test::abort_message(Derive::AbaqCast, r.source), r.message);
    }
}

}  // namespace
}  // namespace abaq
