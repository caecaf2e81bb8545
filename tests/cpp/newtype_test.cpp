// Newtype recognition on every item shape.
#include "frame/newtype.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "frame/abort.hpp"
#include "frame/messages.hpp"
#include "item_support.hpp"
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
        auto parsed = test::parse(c.source);
        ASSERT_TRUE(parsed->ok) << c.source;
        Trees inner;
        bool found = false;
        std::optional<std::string> aborted;
        try {
            found = newtype_inner(parsed->item, inner);
        } catch (const Abort& a) {
            aborted = str(a.message);
        }
        switch (c.outcome) {
            case Outcome::Inner: {
                ASSERT_TRUE(found) << c.source;
                const TokenStream ty = parsed->trees(inner.range);
                EXPECT_EQ(render_spans(ty), c.inner) << c.source;
                for (const TokenTree& t : ty) EXPECT_TRUE(t.from_input) << c.source;
                break;
            }
            case Outcome::Nothing:
                EXPECT_FALSE(found) << c.source;
                EXPECT_FALSE(aborted) << c.source << ": " << *aborted;
                break;
            case Outcome::NamedField:
                EXPECT_EQ(aborted, str(messages::named_field_newtype)) << c.source;
                break;
        }
    }
}

// The predicate alone: the same field type, and no abort on one named field.
TEST(Newtype, IsNewtypeOnEveryShape) {
    for (const Case& c : cases) {
        auto parsed = test::parse(c.source);
        ASSERT_TRUE(parsed->ok) << c.source;
        Trees inner;
        const bool found = is_newtype(parsed->item, inner);
        EXPECT_EQ(found, c.outcome == Outcome::Inner) << c.source;
        if (found) {
            EXPECT_EQ(render_spans(parsed->trees(inner.range)), c.inner) << c.source;
        }
    }
}

TEST(Newtype, RequireNewtype) {
    for (const Case& c : cases) {
        auto parsed = test::parse(c.source);
        std::string message;
        try {
            const Trees inner = require_newtype(parsed->item);
            EXPECT_EQ(render_spans(parsed->trees(inner.range)), c.inner) << c.source;
        } catch (const Abort& a) {
            message = str(a.message);
        }
        const std::string_view want = c.outcome == Outcome::Inner ? ""
                                      : c.outcome == Outcome::Nothing
                                          ? messages::not_a_newtype
                                          : messages::named_field_newtype;
        EXPECT_EQ(message, want) << c.source;
    }
}

// A run of the item model that lies outside its array is a fault of the
// core: in a checked build the readers raise it as an internal error, which
// the entry reports, rather than ending the process.
TEST(Newtype, ABadRunIsAnInternalError) {
    auto fields = test::parse("struct S(f64);");
    fields->item.data.fields.fields = abaq::Run{6, 7};
    Trees inner;
    EXPECT_NE(test::internal_error_of([&] { is_newtype(fields->item, inner); }), "");
    auto attrs = test::parse("#[repr(packed)] struct S(f64);");
    attrs->item.attrs = abaq::Run{0, 9};
    EXPECT_NE(test::internal_error_of([&] { read_repr(attrs->item); }), "");
    EXPECT_NE(test::internal_error_of([&] { FieldRead read(attrs->item); }), "");
}

// Which items read their field through a copy: those whose `repr` packs
// the fields, however it is spelt.
TEST(Newtype, FieldReadCopiesInPackedItems) {
    struct Packing {
        std::string_view source;
        bool copies;
    };
    constexpr Packing packings[] = {
        {"struct S(f64);", false},
        {"#[repr(packed)] struct S(f64);", true},
        {"#[repr(packed(2))] struct S(f64);", true},
        {"#[repr(C, packed)] struct S<T>(T);", true},
        {"#[repr(packed(1), C)] struct S(f64);", true},
        {"#[repr(C)] #[doc = \"x\"] #[repr(packed)] struct S(f64);", true},
        {"#[repr(r#packed)] struct S(f64);", true},
        {"#[repr(r#packed(4))] struct S(f64);", true},
        {"#[r#repr(r#C, packed)] struct S(f64);", true},
        {"#[repr(C)] struct S(f64);", false},
        {"#[repr(transparent)] struct S(f64);", false},
        {"#[repr(align(8))] struct S(f64);", false},
        {"#[packed] struct S(f64);", false},
        {"#[doc = \"repr(packed)\"] struct S(f64);", false},
        {"#[other(packed)] struct S(f64);", false},
    };
    for (const Packing& c : packings) {
        auto parsed = test::parse(c.source);
        ASSERT_TRUE(parsed->ok) << c.source;
        const FieldRead field(parsed->item);
        EXPECT_EQ(field.copies, c.copies) << c.source;
    }
}

}  // namespace
}  // namespace abaq
