// The two conversions, FromPrimitive and ToPrimitive, against one table: the
// items they refuse with their messages and the order in which those win, and
// which tokens keep the spans of the input, for each. Their generated forms,
// which differ, are tested in from_primitive_test.cpp and to_primitive_test.cpp.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/messages.hpp"
#include "impl_context.hpp"
#include "support.hpp"

namespace abaq {
namespace {

struct Row {
    std::string_view name;  // the trait's name, and the test parameter's
    Derive derive;
    // The input tokens in each of the fourteen methods of `struct S(Vec<u8>);`
    // (`struct`=1 `S`=2 `(…)`=3 `Vec`=4 `<`=5 `u8`=6 `>`=7 `;`=8): the field
    // type and, where the method builds the item, its name.
    std::vector<std::string> forward;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

const Row rows[] = {
    // `<Vec<u8> as …>::from_i64(n).map(S)`.
    {"FromPrimitive", Derive::FromPrimitive, {"Vec@4", "<@5", "u8@6", ">@7", "S@2"}},
    // `<Vec<u8> as …>::to_i64(&self.0)`: the `0` is a call-site token.
    {"ToPrimitive", Derive::ToPrimitive, {"Vec@4", "<@5", "u8@6", ">@7"}},
};

class Conversions : public testing::TestWithParam<Row> {};

TEST_P(Conversions, Messages) {
    const Row& row = GetParam();
    struct Case {
        std::string_view source;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Neither a newtype nor an enum.
        {"struct S(u8, u16);", messages::neither(row.name, "S")},
        {"struct S();", messages::neither(row.name, "S")},
        {"struct S;", messages::neither(row.name, "S")},
        {"struct S {}", messages::neither(row.name, "S")},
        {"struct S { a: u8, b: u8 }", messages::neither(row.name, "S")},
        {"union U { a: u8 }", messages::neither(row.name, "U")},
        // The first variant with fields, in declaration order; `V()` and `V {}` count.
        {"enum E { A, B(u8) }", messages::not_unitary(row.name, "E", "B")},
        {"enum E { A(), B {} }", messages::not_unitary(row.name, "E", "A")},
        {"enum E { A, B { x: u8 }, C(u8) }", messages::not_unitary(row.name, "E", "B")},
        // Identifiers as Rust writes them.
        {"enum r#type { r#fn(u8) }", messages::not_unitary(row.name, "r#type", "r#fn")},
        // Two values beside a marker.
        {"struct S(u8, PhantomData<u8>, u8);", messages::neither(row.name, "S")},
        // The helper attribute is read first, whatever the shape.
        {"#[abaq_traits] struct S(u8, u8);", std::string(messages::attribute_not_a_str)},
        {"#[abaq_traits = 5] struct S { a: u8 }", std::string(messages::attribute_not_a_str)},
        {"#[abaq_traits(num)] enum E { A(u8) }", std::string(messages::attribute_not_a_str)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(test::abort_message(row.derive, c.source), c.message);
    }
}

// The tokens of `tokens` that are not created at the call site, depth-first,
// as the span rendering shows them (`Color@2` from input tree 2, `num^5`
// created with the span of input tree 5).
std::vector<std::string> spanned(const TokenStream& tokens) {
    std::vector<std::string> out;
    for (const TokenTree& tree : tokens) {
        if (tree.from_input || tree.span != call_site) {
            out.push_back(render_spans(TokenStream{tree}));
        } else if (tree.is_group()) {
            std::vector<std::string> inner = spanned(tree.inner);
            out.insert(out.end(), inner.begin(), inner.end());
        }
    }
    return out;
}

TEST_P(Conversions, OnlyNameVariantAndInnerKeepInputSpans) {
    const Row& row = GetParam();
    // Input trees: `#`=1 `[…]`=2 `abaq_traits`=3 `=`=4 `"num"`=5 `enum`=6 `E`=7 `{…}`=8 `A`=9.
    // The path identifier takes the literal's span; everything else is created
    // at the call site.
    const std::vector<std::string> one_method = {"E@7", "A@9", "E@7", "A@9"};
    std::vector<std::string> expected_enum = {"num^5", "E@7"};
    for (int method = 0; method < 2; ++method) {
        expected_enum.insert(expected_enum.end(), one_method.begin(), one_method.end());
    }
    const char* source = R"(#[abaq_traits = "num"] enum E { A })";
    EXPECT_EQ(spanned(test::run(row.derive, source).tokens), expected_enum);

    // The wrapper and the default path are all call-site tokens.
    std::vector<std::string> expected_newtype = {"S@2"};
    for (int method = 0; method < 14; ++method) {
        expected_newtype.insert(expected_newtype.end(), row.forward.begin(), row.forward.end());
    }
    EXPECT_EQ(spanned(test::run(row.derive, "struct S(Vec<u8>);").tokens), expected_newtype);
}

std::string row_name(const testing::TestParamInfo<Row>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Derives, Conversions, testing::ValuesIn(rows), row_name);

// Every derive whose checks are the conversions' has its row.
TEST(ConversionsTable, HasARowForEveryConversion) {
    test::expect_every_derive_in(rows, "the conversions table", [](Derive d) {
        return check_order_of(d) == CheckOrder::PathThenShape;
    });
}

}  // namespace
}  // namespace abaq
