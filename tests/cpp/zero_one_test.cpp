// `Zero` and `One`: both methods forwarded to the field, under the default
// path inside the wrapper, or bare under the helper attribute's path.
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

// One derive and the impl expected from it. `P`, `Name` and `Inner` in the text are placeholders
// that the tests fill through `block`, so one text serves several sources and paths.
struct Identity {
    Derive derive;
    std::string_view block;
};

constexpr Identity identities[] = {
    {Derive::Zero, R"(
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
    )"},
    {Derive::One, R"(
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
    )"},
};

// Newtypes, with their identifier and field type as the output renders them.
struct Newtype {
    std::string_view source, name, inner;
};

// The number after `@` is the token's position in the source, counted from 1; a group takes one
// number ahead of its contents. In the second row `pub` is 1, `struct` 2, `S` 3, the parenthesis
// 4, and the attribute and visibility take 5 to 12, so `f64` is 13. That row also shows that
// attribute, visibility and trailing comma stay out of the field type.
constexpr Newtype newtypes[] = {
    {"struct S(f64);", "S@2", "f64@4"},
    {"pub struct S(#[doc = \"x\"] pub(crate) f64,);", "S@3", "f64@13"},
    {"struct S(pub <T as Tr>::X);", "S@2", "<@5 T@6 as@7 Tr@8 >@9~:@10~:@11 X@12"},
    {"struct S(Vec<Option<u8>>);", "S@2", "Vec@4 <@5 Option@6 <@7 u8@8 >@9~>@10"},
    {"struct S([u8; 4]);", "S@2", "[@4 u8@5 ;@6 4@7 ]"},
};

TEST(ZeroOne, DefaultPathInsideTheWrapper) {
    for (const Identity& identity : identities) {
        for (const Newtype& n : newtypes) {
            SCOPED_TRACE(n.source);
            EXPECT_EQ(
                spans(identity.derive, n.source),
                wrapped(block(identity.block,
                              {{"P", "_abaq_traits"}, {"Name", n.name}, {"Inner", n.inner}})));
        }
    }
}

TEST(ZeroOne, HelperAttributePathBare) {
    for (const Identity& identity : identities) {
        // The path carries the position of the literal that names it: `#` is 1, the bracket 2,
        // `abaq_traits` 3, `=` 4 and the string 5, hence `other^5`.
        EXPECT_EQ(spans(identity.derive, R"(#[abaq_traits = "other"] struct S(f64);)"),
                  block(identity.block, {{"P", "other^5"}, {"Name", "S@7"}, {"Inner", "f64@9"}}));
    }
}

// A packed item's field may be misaligned: the predicate gets a reference to
// a copy of it, which a generic item asks of the field type; the generic
// impl is marked as generated.
TEST(ZeroOne, PackedItemReadsTheFieldThroughACopy) {
    struct Case {
        Derive derive;
        std::string_view block;
    };
    // The block `{ self.0 }` yields an aligned temporary, which may be borrowed where a packed
    // field may not. Reading the value out of `&self` needs `Copy`, hence the second bound. The
    // constructor borrows no field, so its body is the same as for an unpacked item.
    constexpr Case cases[] = {
        {Derive::Zero, R"(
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
        )"},
        {Derive::One, R"(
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
        )"},
    };
    for (const Case& c : cases) {
        // `T@11` is the declared parameter and `T@14` its use as the field type; the bounds name
        // the latter.
        EXPECT_EQ(spans(c.derive, "#[repr(C, packed)] struct U<T>(T);"),
                  wrapped(block(
                      c.block,
                      {{"P", "_abaq_traits"}, {"Name", "U@9"}, {"T", "T@11"}, {"Inner", "T@14"}})));
        // Without parameters: no bound and no mark, the field still copied.
        const std::string bare = spans(c.derive, "#[repr(packed(2))] struct S(f64);");
        // This positive match keeps the two absence checks below from passing on output that holds
        // no impl at all.
        EXPECT_NE(bare.find(" ( & { self . 0 } )"), std::string::npos) << bare;
        EXPECT_EQ(bare.find("Copy"), std::string::npos) << bare;
        EXPECT_EQ(bare.find("automatically_derived"), std::string::npos) << bare;
    }
}

struct Refusal {
    std::string_view source, message;
};

// A single named field has its own message only in a struct: the one-field union and the two-field
// struct get the general one. The last row pairs a valid shape with the same `5`, so there the
// attribute's error does surface.
constexpr Refusal refusals[] = {
    {"struct S(f64, f64);", messages::not_a_newtype},
    {"struct S;", messages::not_a_newtype},
    {"struct S();", messages::not_a_newtype},
    {"struct S {}", messages::not_a_newtype},
    {"struct S { a: f64, b: f64 }", messages::not_a_newtype},
    {"enum E { A(f64) }", messages::not_a_newtype},
    {"union U { a: f64 }", messages::not_a_newtype},
    {"struct S { a: f64 }", messages::named_field_newtype},
    // The shape is checked before the helper attribute is read.
    {"#[abaq_traits = 5] enum E { A(f64) }", messages::not_a_newtype},
    {"#[abaq_traits = 5] struct S { a: f64 }", messages::named_field_newtype},
    {"#[abaq_traits = 5] struct S(f64);", messages::attribute_not_a_str},
};

// The expected messages don't depend on the derive, so one table serves both: 11 sources, 22
// checks.
TEST(ZeroOne, Refusals) {
    for (const Identity& identity : identities) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.source);
            EXPECT_EQ(test::abort_message(identity.derive, r.source), r.message);
        }
    }
}

}  // namespace
}  // namespace abaq
