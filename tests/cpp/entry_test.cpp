// The entry: the derive table, the parse-failure result of every derive, the
// order of the road's steps, and invocations independent of one another.
#include "entry.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "frame/messages.hpp"
#include "support.hpp"

namespace abaq {
namespace {

// The derives by number, as the C boundary fixes them.
constexpr std::string_view names[] = {
    "FromPrimitive", "ToPrimitive", "AbaqOps",      "AbaqCast", "Zero",          "One",
    "Abaq",          "Float",       "Signed",       "Unsigned", "AbaqAssignOps", "Neg",
    "Bounded",       "FloatConst",  "Sum",          "Product",  "CheckedOps",    "SaturatingOps",
    "WrappingOps",   "BitOps",      "BitAssignOps", "Euclid",   "PrimInt"};

TEST(Entry, DeriveTableInItsFixedOrder) {
    // ASSERT, not EXPECT: the loop below indexes `names` by derive number, so a longer derive
    // table must end the test here rather than read past the array.
    ASSERT_EQ(derive_count, std::size(names));
    for (std::uint32_t n = 1; n <= derive_count; ++n) {
        EXPECT_EQ(derive_name(n), names[n - 1]);
        EXPECT_EQ(derive_number(names[n - 1]), n);
    }
    // The enumerators must carry the same numbers as the table, since callers cast between
    // `Derive` and the plain number in both directions. Three samples stand for the rest.
    EXPECT_EQ(static_cast<std::uint32_t>(Derive::FromPrimitive), derive_number("FromPrimitive"));
    EXPECT_EQ(static_cast<std::uint32_t>(Derive::Zero), derive_number("Zero"));
    EXPECT_EQ(static_cast<std::uint32_t>(Derive::Unsigned), derive_number("Unsigned"));
    // Numbers run from 1, so 0 and 24 sit just outside the 23 names and the last value is the
    // largest a uint32 holds. All give an empty name.
    for (std::uint32_t n : {0u, derive_count + 1, 0xFFFFFFFFu}) EXPECT_EQ(derive_name(n), "");
    // Lookup by name is exact: a lower-case letter or a trailing space is enough to miss. A miss
    // gives 0, which no derive uses.
    for (std::string_view name : {"", "zero", "Zero ", "abaq_traits", "Num"})
        EXPECT_EQ(derive_number(name), 0u) << name;
}

// `::core::compile_error! { literal }` with every token at input tree `span`.
std::string compile_error_at(std::string_view literal, SpanId span) {
    // Each token carries its own `^N` mark, and the call site has none. For span 4 the string
    // starts `:^4~:^4 core^4`, for the call site `:~: core`. The closing brace stays unmarked
    // because a group has one span, written at its opening brace.
    const std::string at = span == call_site ? "" : "^" + std::to_string(span);
    return ":" + at + "~:" + at + " core" + at + " :" + at + "~:" + at + " compile_error" + at +
           " !" + at + " {" + at + " " + std::string(literal) + at + " }";
}

TEST(Entry, ParseFailureIsExactlyTheCompileErrorOfEveryDerive) {
    struct Case {
        std::string_view source;
        std::string_view literal;
        SpanId span;
    };
    // Spans count the input's trees from 1, depth-first, a group before its contents. In the last
    // case `#` is 1, the bracket group 2, its three tokens 3 to 5, `struct` 6, `S` 7, the braces
    // 8, their contents 9 to 11, so the stray `x` is 12. An error at the end of a group points at
    // the group (3 for `{ a }`), one at the end of the whole input at the call site.
    constexpr Case cases[] = {
        {"struct S; x", R"("unexpected token after the item, found `x`")", 4},
        {"fn f() {}", R"("expected `struct`, `enum` or `union`, found `fn`")", 1},
        {"struct S { a }", R"("expected `:`")", 3},
        {R"(struct S; "q\n")", R"("unexpected token after the item, found `\"q\\n\"`")", 4},
        {"struct S(u8)", R"("expected `;`")", call_site},
        // Parsing comes first: a malformed helper attribute changes nothing.
        {"#[abaq_traits = 5] struct S { x: u8 } x",
         R"("unexpected token after the item, found `x`")", 12},
    };
    // Six sources by 23 derives: the expected tokens do not depend on the derive, so even one that
    // accepts any shape must give the same error.
    for (const Case& c : cases) {
        for (std::uint32_t n = 1; n <= derive_count; ++n) {
            Expansion e = expand(n, test::input(c.source));
            // A parse failure is an ordinary answer made of tokens, not an abort; the compiler
            // reports it when it expands the `compile_error!`.
            EXPECT_FALSE(e.aborted) << names[n - 1] << ": " << e.message;
            EXPECT_EQ(render_spans(e.tokens), compile_error_at(c.literal, c.span))
                << names[n - 1] << " on " << c.source;
            // The error's tokens borrow the span of an input tree but are not input tokens
            // themselves.
            for (const TokenTree& t : e.tokens) EXPECT_FALSE(t.from_input);
        }
    }
}

TEST(Entry, UnknownDeriveAborts) {
    // The second source does not parse, yet the answer is the same abort: an unknown number wins
    // over a parse failure.
    for (std::uint32_t n : {0u, derive_count + 1, 0xFFFFFFFFu}) {
        for (std::string_view source : {"struct S(u8);", "struct S; x"}) {
            Expansion e = expand(n, test::input(source));
            EXPECT_TRUE(e.aborted) << n;
            EXPECT_EQ(e.message, messages::unknown_derive(n).str());
            EXPECT_TRUE(e.tokens.empty());
        }
    }
    // This number is above 2147483647, so printing it through a signed 32-bit integer would show
    // -294967296.
    EXPECT_EQ(messages::unknown_derive(4000000000u).str(), "unknown derive number 4000000000");
}

// The wording the adapter shares (src/shared.rs tests its side).
TEST(Entry, FaultsOfAbaqDeriveItself) {
    EXPECT_EQ(messages::internal_error("unknown spacing 7").str(),
              "internal error in abaq-derive: unknown spacing 7");
    // The bare text is the same prefix without the colon and detail that `internal_error` adds.
    EXPECT_EQ(messages::internal_error_text, "internal error in abaq-derive");
    EXPECT_EQ(messages::out_of_memory, "abaq-derive ran out of memory");
}

// Which message wins on items with two faults, and which derives accept
// which shapes: the order of each derive's steps.
TEST(Entry, RoadOrder) {
    const std::string not_a_newtype(messages::not_a_newtype);
    const std::string named(messages::named_field_newtype);
    const std::string not_a_str(messages::attribute_not_a_str);
    struct Case {
        Derive derive;
        std::string_view source;
        std::string message;  // empty: an output
    };
    // Most rows hold two faults, and the expected message tells which check ran first. Both
    // `#[abaq_traits]` and `#[abaq_traits = 5]` give the not-a-string message, so a shape message
    // on such a row means the shape was checked earlier.
    const Case cases[] = {
        // The newtype check before the attribute.
        {Derive::Zero, "#[abaq_traits] enum E { A }", not_a_newtype},
        {Derive::One, "#[abaq_traits] struct S { x: u8 }", named},
        {Derive::AbaqCast, "#[abaq_traits] struct S;", not_a_newtype},
        {Derive::Abaq, "#[abaq_traits] struct S(u8, u8);", not_a_newtype},
        {Derive::Float, "#[abaq_traits = 5] struct S();", not_a_newtype},
        {Derive::Signed, "#[abaq_traits = 5] union U { x: u8 }", not_a_newtype},
        {Derive::Zero, "#[abaq_traits = 5] struct S(u8);", not_a_str},
        // The attribute before the newtype check.
        {Derive::FromPrimitive, "#[abaq_traits] struct S(u8, u8);", not_a_str},
        {Derive::ToPrimitive, "#[abaq_traits] struct S { x: u8 }", not_a_str},
        {Derive::FromPrimitive, "struct S { x: u8 }", named},
        {Derive::ToPrimitive, "struct S { x: u8 }", named},
        // AbaqOps never reads the attribute, Unsigned never checks the shape.
        {Derive::AbaqOps, "#[abaq_traits = 5] struct S(u8);", ""},
        {Derive::AbaqOps, "#[abaq_traits = \"a b\"] struct S(u8);", ""},
        {Derive::AbaqOps, "struct S { x: u8 }", named},
        {Derive::AbaqOps, "enum E { A }", not_a_newtype},
        {Derive::Unsigned, "struct S { x: u8 }", ""},
        {Derive::Unsigned, "enum E { A(u8), B { x: u8 } }", ""},
        {Derive::Unsigned, "struct S;", ""},
        {Derive::Unsigned, "#[abaq_traits] struct S;", not_a_str},
        {Derive::Unsigned, "#[abaq_traits = \"1\"] struct S;", messages::invalid_identifier("1")},
    };
    for (const Case& c : cases) {
        Expansion e = test::run(c.derive, c.source);
        const std::string_view name = derive_name(static_cast<std::uint32_t>(c.derive));
        if (c.message.empty()) {
            EXPECT_FALSE(e.aborted) << name << " on " << c.source << ": " << e.message;
            EXPECT_FALSE(e.tokens.empty()) << name << " on " << c.source;
        } else {
            EXPECT_TRUE(e.aborted) << name << " on " << c.source;
            EXPECT_EQ(e.message, c.message) << name << " on " << c.source;
            EXPECT_TRUE(e.tokens.empty()) << name << " on " << c.source;
        }
    }
}

// `Zero` runs before and after an abort of the same derive. State left behind by the aborted run
// would show up as a difference between the two outputs.
TEST(Entry, AnAbortLeavesLaterInvocationsAlone) {
    const std::string first = test::output(Derive::Zero, "struct S(u8);");
    EXPECT_TRUE(test::run(Derive::Zero, "struct S;").aborted);
    EXPECT_EQ(test::output(Derive::Zero, "struct S(u8);"), first);
}

}  // namespace
}  // namespace abaq
