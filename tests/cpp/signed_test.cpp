// `Signed` forwards the five sign operations to the field; `Unsigned` marks
// any item with an empty impl. Both go through the default path inside the
// wrapper or bare under the helper attribute's path.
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
)";

// Newtypes, with their identifier and field type as the output renders them.
struct Newtype {
    std::string_view source, name, inner;
};

constexpr Newtype newtypes[] = {
    {"struct S(i64);", "S@2", "i64@4"},
    {"pub struct S(#[doc = \"x\"] pub(crate) i64,);", "S@3", "i64@13"},
    {"struct S(pub <T as Tr>::X);", "S@2", "<@5 T@6 as@7 Tr@8 >@9~:@10~:@11 X@12"},
    {"struct S(Vec<Option<u8>>);", "S@2", "Vec@4 <@5 Option@6 <@7 u8@8 >@9~>@10"},
    {"struct S([u8; 4]);", "S@2", "[@4 u8@5 ;@6 4@7 ]"},
};

TEST(Signed, DefaultPathInsideTheWrapper) {
    for (const Newtype& n : newtypes) {
        SCOPED_TRACE(n.source);
        EXPECT_EQ(
            spans(Derive::Signed, n.source),
            wrapped(block(impl, {{"P", "_abaq_traits"}, {"Name", n.name}, {"Inner", n.inner}})));
    }
}

TEST(Signed, HelperAttributePathBare) {
    EXPECT_EQ(spans(Derive::Signed, R"(#[abaq_traits = "other"] struct S(i64);)"),
              block(impl, {{"P", "other^5"}, {"Name", "S@7"}, {"Inner", "i64@9"}}));
}

// A packed item's field may be misaligned: each method gets references to
// copies of the fields, which a generic item asks of the field type; the
// generic impl is marked as generated.
TEST(Signed, PackedItemReadsTheFieldsThroughCopies) {
    EXPECT_EQ(
        spans(Derive::Signed, "#[repr(packed)] struct U<T>(T);"),
        wrapped(block(R"(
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
                      {{"P", "_abaq_traits"}, {"Name", "U@7"}, {"T", "T@9"}, {"Inner", "T@12"}})));
}

struct Refusal {
    std::string_view source, message;
};

constexpr Refusal refusals[] = {
    {"struct S(i64, i64);", messages::not_a_newtype},
    {"struct S;", messages::not_a_newtype},
    {"struct S();", messages::not_a_newtype},
    {"struct S {}", messages::not_a_newtype},
    {"struct S { a: i64, b: i64 }", messages::not_a_newtype},
    {"enum E { A(i64) }", messages::not_a_newtype},
    {"union U { a: i64 }", messages::not_a_newtype},
    {"struct S { a: i64 }", messages::named_field_newtype},
    // The shape is checked before the helper attribute is read.
    {"#[abaq_traits = 5] enum E { A(i64) }", messages::not_a_newtype},
    {"#[abaq_traits = 5] struct S { a: i64 }", messages::named_field_newtype},
    {"#[abaq_traits = 5] struct S(i64);", messages::attribute_not_a_str},
};

TEST(Signed, Refusals) {
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.source);
        EXPECT_EQ(test::abort_message(Derive::Signed, r.source), r.message);
    }
}

constexpr std::string_view marker = "impl P::Unsigned for Name {}";

// Every item shape gets the marker; its fields are not read.
TEST(Unsigned, AnyItemInsideTheWrapper) {
    struct Case {
        std::string_view source, name;
    };
    constexpr Case cases[] = {
        {"struct S(u64);", "S@2"},
        {"struct S(u64, u64);", "S@2"},
        {"struct S();", "S@2"},
        {"struct S;", "S@2"},
        {"struct S {}", "S@2"},
        {"struct S { a: u64 }", "S@2"},
        {"struct S { a: u64, b: u64 }", "S@2"},
        {"enum E { A, B(u8), C { c: u8 } }", "E@2"},
        {"enum E {}", "E@2"},
        {"union U { a: u64 }", "U@2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(spans(Derive::Unsigned, c.source),
                  wrapped(block(marker, {{"P", "_abaq_traits"}, {"Name", c.name}})));
    }
}

TEST(Unsigned, HelperAttributePathBare) {
    EXPECT_EQ(spans(Derive::Unsigned, R"(#[abaq_traits = "other"] enum E { A(u8) })"),
              block(marker, {{"P", "other^5"}, {"Name", "E@7"}}));
    EXPECT_EQ(spans(Derive::Unsigned, R"(#[abaq_traits = "other"] struct S { a: u64 })"),
              block(marker, {{"P", "other^5"}, {"Name", "S@7"}}));
}

// Nothing is read of a packed item's field: only the generic impl's mark
// and the bound that a newtype always gets.
TEST(Unsigned, PackedItem) {
    EXPECT_EQ(spans(Derive::Unsigned, "#[repr(C, packed)] struct S(u64);"),
              wrapped(block(marker, {{"P", "_abaq_traits"}, {"Name", "S@9"}})));
    EXPECT_EQ(
        spans(Derive::Unsigned, "#[repr(C, packed)] struct U<T>(T);"),
        wrapped(block("#[automatically_derived] impl<T> P::Unsigned for Name<T> where "
                      "Inner: P::Unsigned {}",
                      {{"P", "_abaq_traits"}, {"Name", "U@9"}, {"T", "T@11"}, {"Inner", "T@14"}})));
}

// With no shape check, the helper attribute is the only thing that can fail.
TEST(Unsigned, MalformedHelperAttribute) {
    for (std::string_view source :
         {"#[abaq_traits = 5] struct S(u64);", "#[abaq_traits] struct S { a: u64 }",
          "#[abaq_traits(\"x\")] enum E { A }", "#[abaq_traits = 5] struct S(u64, u64);"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(test::abort_message(Derive::Unsigned, source), messages::attribute_not_a_str);
    }
}

}  // namespace
}  // namespace abaq
