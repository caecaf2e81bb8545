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

// Each item's newtype, or none: the value field's type (with its spans),
// its place, and how the newtype is built.
struct Case {
    std::string_view source;
    std::string_view inner;  // empty: not a newtype
    std::uint32_t field = 0;
    bool braced = false;
    bool markers = false;
};

constexpr Case cases[] = {
    // Tuples of one field, as written.
    {"struct S(f64);", "f64@4"},
    {"struct S(pub f64);", "f64@5"},
    {"struct S(pub(crate) f64);", "f64@7"},
    {"struct S(#[a] #[b(c)] pub f64);", "f64@13"},
    {"struct S(f64,);", "f64@4"},
    {"struct S<T: Copy>(T) where T: Clone;", "T@9"},
    {"struct S(Vec<(u8, u16)>);", "Vec@4 <@5 (@6 u8@7 ,@8 u16@9 ) >@10"},
    // A lone marker is the value.
    {"struct S<T>(PhantomData<T>);", "PhantomData@7 <@8 T@9 >@10"},
    {"struct S<T> { m: PhantomData<T> }", "PhantomData@9 <@10 T@11 >@12", 0, true},
    // One named field.
    {"struct S { x: f64 }", "f64@6", 0, true},
    {"struct S { pub x: f64, }", "f64@7", 0, true},
    // Markers beside the value, before or after it, however their path is
    // written.
    {"struct S<U>(f64, PhantomData<U>);", "f64@7", 0, false, true},
    {"struct S<U>(PhantomData<U>, f64);", "f64@12", 1, false, true},
    {"struct S<U>(::core::marker::PhantomData<U>, f64, std::marker::PhantomData<(U, U)>);",
     "f64@20", 1, false, true},
    {"struct S(PhantomData, u8, PhantomData::<u8>, r#PhantomData);", "u8@6", 1, false, true},
    {"struct S<U> { m: PhantomData<U>, value: f64 }", "f64@16", 1, true, true},
    {"struct S<U> { value: f64, pub m: ::std::marker::PhantomData<fn() -> U> }", "f64@9", 0, true,
     true},
    // Types that only end in the word, or carry it elsewhere, are values.
    {"struct S(f64, Vec<PhantomData<u8>>);", ""},
    {"struct S(f64, PhantomData<u8>::Assoc);", ""},
    {"struct S(f64, &'static PhantomData<u8>);", ""},
    {"struct S(f64, [PhantomData<u8>; 1]);", ""},
    {"struct S(f64, MyPhantomData);", ""},
    // Not newtypes: two values, markers alone, no field, not a struct.
    {"struct S(f64, f64);", ""},
    {"struct S(f64, f64,);", ""},
    {"struct S<U>(f64, PhantomData<U>, f64);", ""},
    {"struct S { x: f64, m: PhantomData<u8>, y: f64 }", ""},
    {"struct S(PhantomData<u8>, PhantomData<u16>);", ""},
    {"struct S();", ""},
    {"struct S;", ""},
    {"struct S { x: f64, y: f64 }", ""},
    {"struct S {}", ""},
    {"enum E { A(f64) }", ""},
    {"enum E { A { x: f64 } }", ""},
    {"enum E { A, B }", ""},
    {"enum E {}", ""},
    {"union U { x: f64 }", ""},
    {"union U { x: f64, m: PhantomData<u8> }", ""},
};

TEST(Newtype, EveryShape) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        auto parsed = test::parse(c.source);
        ASSERT_TRUE(parsed->ok);
        Newtype newtype;
        const bool found = find_newtype(parsed->item, newtype);
        ASSERT_EQ(found, !c.inner.empty());
        std::string message;
        try {
            require_newtype(parsed->item);
        } catch (const Abort& a) {
            message = str(a.message);
        }
        EXPECT_EQ(message, found ? "" : messages::not_a_newtype);
        if (!found) continue;
        const TokenStream ty = parsed->trees(newtype.inner.range);
        EXPECT_EQ(render_spans(ty), c.inner);
        for (const TokenTree& t : ty) EXPECT_TRUE(t.from_input);
        EXPECT_EQ(newtype.field, c.field);
        EXPECT_EQ(newtype.braced, c.braced);
        EXPECT_EQ(newtype.markers, c.markers);
    }
}

// The newtype of a derive that takes any item, and bounds only a tuple of one
// field: the same field type there, and nothing for the other shapes.
TEST(Newtype, TupleOfOne) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        auto parsed = test::parse(c.source);
        ASSERT_TRUE(parsed->ok);
        Trees inner;
        const bool found = is_tuple_of_one(parsed->item, inner);
        EXPECT_EQ(found, !c.inner.empty() && !c.braced && !c.markers);
        if (found) {
            EXPECT_EQ(render_spans(parsed->trees(inner.range)), c.inner);
        }
    }
}

// A marker's type seen through the invisible groups of macro fragments.
TEST(Newtype, MarkerInAFragment) {
    // `struct S(⟦PhantomData<u8>⟧, f64);`, the marker in an invisible group
    // as `$m:ty` gives it.
    TokenStream item = lex("struct S(M, f64);", LexMode::Source).tokens;
    item[2].inner[0] =
        TokenTree::group(Delimiter::None, lex("PhantomData<u8>", LexMode::Source).tokens);
    auto parsed = test::parse(item);
    ASSERT_TRUE(parsed->ok);
    Newtype newtype;
    ASSERT_TRUE(find_newtype(parsed->item, newtype));
    EXPECT_EQ(newtype.field, 1U);
    EXPECT_TRUE(newtype.markers);
}

// A run of the item model that lies outside its array is a fault of the
// core: in a checked build the readers raise it as an internal error, which
// the entry reports, rather than ending the process.
TEST(Newtype, ABadRunIsAnInternalError) {
    auto fields = test::parse("struct S(f64);");
    fields->item.data.fields.fields = abaq::Run{6, 7};
    Trees inner;
    EXPECT_NE(test::internal_error_of([&] { is_tuple_of_one(fields->item, inner); }), "");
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
