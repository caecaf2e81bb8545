// The views of the item's arrays: each owner's run in declaration order,
// positions counted from the run's start, and, in checked builds, a misuse
// raised as an internal error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/abort.hpp"
#include "item_support.hpp"
#include "str_support.hpp"

namespace abaq {
namespace {

// One enum spreads attributes over the item, a variant and two fields, and fields over two
// variants, so a view that strayed from its owner's run would show a neighbour's element.
TEST(ItemView, EachOwnerItsOwnRun) {
    auto p = test::parse(
        "#[a] #[b] enum E<'x, T, const N: usize> { #[c] A(#[d] u8, u16), B { #[e] f: T }, C }");
    ASSERT_TRUE(p->ok) << p->message();
    const Item& item = p->item;

    std::vector<std::string> attrs;
    for (const Attribute& a : item.attrs_of(item)) attrs.push_back(to_source(p->trees(a.path)));
    EXPECT_EQ(attrs, (std::vector<std::string>{"a", "b"}));

    const View<Variant> variants = item.variants_of(item.data);
    ASSERT_EQ(variants.size(), 3u);
    std::vector<std::string> names;
    for (const Variant& v : variants) {
        names.push_back(p->text(v.ident));
        // Compares addresses, not values, so the loop has to bind `v` by reference: a copy would
        // lie outside the run.
        EXPECT_EQ(&variants[variants.position(v)], &v);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(variants.position(variants[2]), 2u);

    const Variant& a = variants[0];
    // Only `c` counts here: `d` stands inside the variant's parentheses and belongs to its first
    // field.
    ASSERT_EQ(item.attrs_of(a).size(), 1u);
    EXPECT_EQ(to_source(p->trees(item.attrs_of(a)[0].path)), "c");
    const View<Field> a_fields = item.fields_of(a);
    ASSERT_EQ(a_fields.size(), 2u);
    EXPECT_EQ(to_source(p->trees(a_fields[0].ty)), "u8");
    EXPECT_EQ(to_source(p->trees(a_fields[1].ty)), "u16");
    ASSERT_EQ(item.attrs_of(a_fields[0]).size(), 1u);
    EXPECT_EQ(to_source(p->trees(item.attrs_of(a_fields[0])[0].path)), "d");
    EXPECT_TRUE(item.attrs_of(a_fields[1]).empty());

    // Position 0 is `f`, although the item also holds the two fields of `A`.
    const View<Field> b_fields = item.fields_of(variants[1]);
    ASSERT_EQ(b_fields.size(), 1u);
    EXPECT_EQ(p->text(b_fields[0].ident), "f");
    EXPECT_EQ(to_source(p->trees(item.attrs_of(b_fields[0])[0].path)), "e");
    EXPECT_TRUE(item.fields_of(variants[2]).empty());
    // An enum's fields are reached through its variants; the item's own `data.fields` stays empty.
    EXPECT_TRUE(item.fields_of(item.data.fields).empty());

    std::vector<std::string> params;
    // A name is a range of trees, since the lifetime `'x` is two of them, a quote and an
    // identifier; `const` and `: usize` are not part of it.
    for (const GenericParam& g : item.params_of(item.generics))
        params.push_back(to_source(p->trees(g.name)));
    EXPECT_EQ(params, (std::vector<std::string>{"'x", "T", "N"}));
}

TEST(ItemView, StructFields) {
    auto p = test::parse("struct S { a: u8, #[x] b: u16 }");
    ASSERT_TRUE(p->ok) << p->message();
    const View<Field> fields = p->item.fields_of(p->item.data.fields);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(p->text(fields[1].ident), "b");
    EXPECT_EQ(fields.position(fields[1]), 1u);
    EXPECT_TRUE(p->item.variants_of(p->item.data).empty());
    EXPECT_TRUE(p->item.params_of(p->item.generics).empty());
}

TEST(ItemView, MisuseIsAnInternalErrorInCheckedBuilds) {
    // Must come before the misuse below: without the checks, `variants[2]` would read past the
    // last variant.
    if (!checked_views) GTEST_SKIP() << "views are unchecked without ABAQ_CHECKS";
    auto p = test::parse("enum E { A, B }");
    ASSERT_TRUE(p->ok) << p->message();
    const Item& item = p->item;
    const View<Variant> variants = item.variants_of(item.data);

    // The last valid index raises nothing; one further gives the index and the size, 2 of 2.
    EXPECT_EQ(test::internal_error_of([&] { (void)variants[1]; }), "");
    EXPECT_EQ(test::internal_error_of([&] { (void)variants[2]; }),
              "item view used out of bounds: 2 of 2");

    // An element of another run is no position of this one.
    auto q = test::parse("enum F { C }");
    ASSERT_TRUE(q->ok) << q->message();
    // `other` is at 0 in its own run, yet the error reports 2, this view's size. `q` must outlive
    // the reference.
    const Variant& other = q->item.variants_of(q->item.data)[0];
    EXPECT_EQ(test::internal_error_of([&] { (void)variants.position(other); }),
              "item view used out of bounds: 2 of 2");

    // A run past its array, or ending before it begins.
    Data past = item.data;
    // Making the view already fails, before an element is read: the run ends at 3 and the item has
    // 2 variants.
    past.variants.end = 3;
    EXPECT_EQ(test::internal_error_of([&] { (void)item.variants_of(past); }),
              "item view used out of bounds: 3 of 2");
    Data reversed = item.data;
    // Both bounds lie within the 2 variants, so checking the end against the array would not catch
    // this.
    reversed.variants.begin = 2;
    reversed.variants.end = 1;
    EXPECT_NE(test::internal_error_of([&] { (void)item.variants_of(reversed); }), "");
    Fields none;
    // Qualified because inside a TEST body plain `Run` finds the member function of
    // `testing::Test`. Neither variant has fields, hence 1 of 0.
    none.fields = abaq::Run{0, 1};
    EXPECT_EQ(test::internal_error_of([&] { (void)item.fields_of(none); }),
              "item view used out of bounds: 1 of 0");
}

}  // namespace
}  // namespace abaq
