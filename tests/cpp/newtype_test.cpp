// Newtype recognition on every item shape.
#include "frame/newtype.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "frame/abort.hpp"
#include "frame/messages.hpp"
#include "support.hpp"

namespace abaq {
namespace {

enum class Outcome { Inner, Nothing, NamedField };

struct Case {
    std::string_view source;
    Outcome outcome;
    std::string_view inner;  // the field type with its spans, for Outcome::Inner
};

constexpr Case cases[] = {
    {"struct S(f64);", Outcome::Inner, "f64@4"},
    {"struct S(pub f64);", Outcome::Inner, "f64@5"},
    {"struct S(pub(crate) f64);", Outcome::Inner, "f64@7"},
    {"struct S(#[a] #[b(c)] pub f64);", Outcome::Inner, "f64@13"},
    {"struct S(f64,);", Outcome::Inner, "f64@4"},
    {"struct S<T: Copy>(T) where T: Clone;", Outcome::Inner, "T@9"},
    {"struct S(Vec<(u8, u16)>);", Outcome::Inner, "Vec@4 <@5 (@6 u8@7 ,@8 u16@9 ) >@10"},
    {"struct S(f64, f64);", Outcome::Nothing, ""},
    {"struct S(f64, f64,);", Outcome::Nothing, ""},
    {"struct S();", Outcome::Nothing, ""},
    {"struct S;", Outcome::Nothing, ""},
    {"struct S { x: f64 }", Outcome::NamedField, ""},
    {"struct S { pub x: f64, }", Outcome::NamedField, ""},
    {"struct S { x: f64, y: f64 }", Outcome::Nothing, ""},
    {"struct S {}", Outcome::Nothing, ""},
    {"enum E { A(f64) }", Outcome::Nothing, ""},
    {"enum E { A { x: f64 } }", Outcome::Nothing, ""},
    {"enum E { A, B }", Outcome::Nothing, ""},
    {"enum E {}", Outcome::Nothing, ""},
    {"union U { x: f64 }", Outcome::Nothing, ""},
    {"union U { x: f64, y: u64 }", Outcome::Nothing, ""},
};

TEST(Newtype, InnerOnEveryShape) {
    for (const Case& c : cases) {
        const DeriveInput item = test::item(c.source);
        std::optional<Type> inner;
        std::optional<std::string> aborted;
        try {
            inner = newtype_inner(item.data);
        } catch (const Abort& a) {
            aborted = a.message;
        }
        switch (c.outcome) {
            case Outcome::Inner:
                ASSERT_TRUE(inner) << c.source;
                EXPECT_EQ(render_spans(inner->tokens), c.inner) << c.source;
                for (const TokenTree& t : inner->tokens) EXPECT_TRUE(t.from_input) << c.source;
                break;
            case Outcome::Nothing:
                EXPECT_FALSE(inner) << c.source;
                EXPECT_FALSE(aborted) << c.source << ": " << *aborted;
                break;
            case Outcome::NamedField:
                EXPECT_EQ(aborted, std::string(messages::named_field_newtype)) << c.source;
                break;
        }
    }
}

TEST(Newtype, RequireNewtype) {
    for (const Case& c : cases) {
        const DeriveInput item = test::item(c.source);
        std::string message;
        try {
            Type inner = require_newtype(item.data);
            EXPECT_EQ(render_spans(inner.tokens), c.inner) << c.source;
        } catch (const Abort& a) {
            message = a.message;
        }
        const std::string_view want = c.outcome == Outcome::Inner ? ""
                                      : c.outcome == Outcome::Nothing
                                          ? messages::not_a_newtype
                                          : messages::named_field_newtype;
        EXPECT_EQ(message, want) << c.source;
    }
}

}  // namespace
}  // namespace abaq
