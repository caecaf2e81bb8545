// Input far beyond what anyone writes: nesting 100,000 deep, 100,000 tokens of
// one kind, 100,000 attributes, variants or fields. Through the lexer and
// through the C entry from records, every derive answers with compile-error
// tokens or its correct output; nothing exhausts the stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "abaq_derive.h"
#include "conversions/primitives.hpp"
#include "entry.hpp"
#include "fragment_support.hpp"
#include "frame/item.hpp"
#include "frame/messages.hpp"
#include "records_support.hpp"
#include "text/host.hpp"
#include "text/lexer.hpp"
#include "text/render.hpp"

namespace abaq {
namespace {

// Builds items whose nesting or length is set by this count, runs them through the lexer and the C
// entry, and checks the answers. Source text made with `repeat` goes through `lexed_records` to
// `answer`, which expands it, checks the result, copies out what the tests read and frees it.
// Group nesting that the lexer refuses is written straight to records instead. Expected results
// come from `compile_error_of` or from a small item given to the same derive; where the output
// grows with the input, its record count is predicted from two small sizes.
constexpr std::size_t huge = 100'000;

// The whole length is reserved first, so 100,000 appends do not reallocate on the way. `n` of 0
// gives an empty string.
std::string repeat(std::string_view s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// The compile errors that a parse failure with `message` gives, rendered.
std::string compile_error_of(std::string_view message) {
    // Owns the records and the text that `result.tokens` points into, so it has to live until
    // `render` has returned.
    Out out;
    compile_error(out, ParseError{Text(Str(message)), call_site});
    // Filled by hand rather than by the entry, so it is not passed to `abaq_derive_free`.
    abaq_result result{};
    result.tokens =
        abaq_stream{out.records().data(), out.size(), out.text().data(), out.text().size()};
    return render(rebuild(result, InputRecords{}));
}

// Copies of what the tests compare, so that an answer stays valid after the C result behind it is
// freed.
struct Answer {
    bool aborted = false;
    // Set only on an abort; an answer with tokens leaves it empty.
    std::string message;
    std::size_t records = 0;
    // Stays 0 when the output refers to no input tree.
    std::uint32_t last_input_tree = 0;  // the highest input tree id in the output
    std::string rendered;               // without spans
};

// `render_output` is false for outputs that grow with the huge input: those are compared by record
// count, and `rendered` stays empty. A malformed result is reported here and gives a default
// `Answer`, which is not aborted and has no records.
Answer answer(std::uint32_t derive, const InputRecords& in, bool render_output = true) {
    const test::InputIds ids = test::ids_of(in);
    const abaq_stream stream = in.stream();
    abaq_result result;
    abaq_derive_expand(derive, &stream, text_host(), &result);
    Answer a;
    // The check comes before anything in the result is read, since the branches below follow its
    // pointers and counts.
    if (std::string problem = test::check_result(result, ids, true); !problem.empty()) {
        // ADD_FAILURE does not return, so the result is still freed below; the fatal gtest macros
        // cannot be used in a function that returns a value.
        ADD_FAILURE() << derive_name(derive) << ": malformed answer: " << problem;
    } else if (result.status == ABAQ_ABORT) {
        a.aborted = true;
        // Copied by its length, so no terminating null is relied on.
        a.message.assign(result.message, result.message_len);
    } else {
        a.records = result.tokens.record_count;
        for (std::size_t i = 0; i < a.records; ++i) {
            const abaq_record& r = result.tokens.records[i];
            // In a record of this kind `span` holds the id of an input tree, so the maximum is
            // taken over these records alone.
            if (r.kind == ABAQ_INPUT_TREE && r.span > a.last_input_tree) a.last_input_tree = r.span;
        }
        if (render_output) a.rendered = render(rebuild(result, in));
    }
    // All three branches come here, and `a` by now holds copies only, so nothing in it points into
    // the freed result.
    abaq_derive_free(&result);
    return a;
}

// A lexer failure is reported without stopping, as this returns a value; the caller then works
// with whatever tokens there are.
InputRecords lexed_records(const std::string& source) {
    LexResult lexed = lex(source, LexMode::Source);
    EXPECT_TRUE(lexed.ok) << lexed.error << " at " << lexed.offset;
    return flatten(lexed.tokens);
}

// ---- nesting of groups --------------------------------------------------------

// `item` with the nesting where `@` stands: `open` 100,000 times, `inside`,
// `close` 100,000 times.
struct DeepGroups {
    std::string_view what;
    // Holds exactly one `@`; both tests that use the table look for it without checking that it
    // was found.
    std::string_view item;
    Delimiter delimiter;
    // May be empty, which makes the innermost group empty.
    std::string_view inside;
};

constexpr DeepGroups deep_groups[] = {
    {"parentheses in a discriminant", "enum E { A = @ }", Delimiter::Parenthesis, "1"},
    {"brackets in a field type", "struct S(@);", Delimiter::Bracket, "u8"},
    {"braces in an attribute", "#[a @] struct S(u8);", Delimiter::Brace, ""},
    {"parentheses as the field type", "struct S(@);", Delimiter::Parenthesis, "u8"},
    {"invisible groups around the name", "struct @(u8);", Delimiter::None, "S"},
};

TEST(Limits, GroupsNestedTooDeepAreRefusedByTheLexer) {
    for (const DeepGroups& c : deep_groups) {
        // An invisible group has no character to open or close it, so this row is used by the
        // records test alone.
        if (c.delimiter == Delimiter::None) continue;  // not in source text
        const char open = c.delimiter == Delimiter::Parenthesis ? '('
                          : c.delimiter == Delimiter::Bracket   ? '['
                                                                : '{';
        const char close = open == '(' ? ')' : open == '[' ? ']' : '}';
        const std::size_t at = c.item.find('@');
        // For the bracket row this is `struct S(`, 100,000 times `[`, `u8`, 100,000 times `]`,
        // then `);`.
        const std::string source = std::string(c.item.substr(0, at)) + std::string(huge, open) +
                                   std::string(c.inside) + std::string(huge, close) +
                                   std::string(c.item.substr(at + 1));
        LexResult lexed = lex(source, LexMode::Source);
        EXPECT_FALSE(lexed.ok) << c.what;
        EXPECT_EQ(lexed.error, messages::nesting_too_deep) << c.what;
        // At the first group past the limit (the item's own groups count).
        std::size_t outer = 0;
        // Counts the item's own groups still open at `@`. A closing character follows its opening
        // one in these items, so the unsigned count does not go below 0.
        for (char ch : c.item.substr(0, at)) {
            if (ch == '(' || ch == '[' || ch == '{') ++outer;
            if (ch == ')' || ch == ']' || ch == '}') --outer;
        }
        // The openers stand one per byte from `at` on, and `max_group_depth - outer` of them still
        // fit. In `struct S(@);`, `at` is 9 and `outer` is 1, so the first one refused is at 9 +
        // max_group_depth - 1.
        EXPECT_EQ(lexed.offset, at + max_group_depth - outer) << c.what;
    }
}

// Writes `tokens` as records, the nesting of `c` in place of the `__deep__`
// identifier.
void write(test::RecordWriter& w, const TokenStream& tokens, const DeepGroups& c) {
    for (const TokenTree& t : tokens) {
        switch (t.kind) {
            case TokenTree::Kind::Ident:
                // Any other identifier is written as it is, and the `break` leaves the switch
                // before the nesting below.
                if (t.text != "__deep__") {
                    w.ident(t.text);
                    break;
                }
                // The groups are opened and closed in loops. Recursion here follows only the
                // item's own few levels, so the test itself does not use up the stack.
                for (std::size_t i = 0; i < huge; ++i) w.open(c.delimiter);
                // `inside` never contains the marker, so this inner call cannot start another
                // nesting. An empty `inside` writes nothing.
                write(w, lex(c.inside, LexMode::Source).tokens, c);
                for (std::size_t i = 0; i < huge; ++i) w.close();
                break;
            case TokenTree::Kind::Punct: w.punct(t.text[0], t.spacing); break;
            case TokenTree::Kind::Literal: w.literal(t.text); break;
            case TokenTree::Kind::Group:
                w.open(t.delimiter);
                write(w, t.inner, c);
                w.close();
                break;
        }
    }
}

TEST(Limits, GroupsNestedTooDeepGiveCompileErrorsFromRecords) {
    const std::string expected = compile_error_of(messages::nesting_too_deep);
    for (const DeepGroups& c : deep_groups) {
        std::string marked(c.item);
        // An identifier comes through the lexer as one token that `write` can recognise: `struct
        // S(@);` is lexed as `struct S(__deep__);`.
        marked.replace(marked.find('@'), 1, "__deep__");
        LexResult lexed = lex(marked, LexMode::Source);
        ASSERT_TRUE(lexed.ok) << lexed.error;
        test::RecordWriter w;
        write(w, lexed.tokens, c);
        const InputRecords in = w.take();
        // Derives are numbered from 1, and `derive_count` is itself a valid number.
        for (std::uint32_t derive = 1; derive <= derive_count; ++derive) {
            Answer a = answer(derive, in);
            EXPECT_FALSE(a.aborted) << c.what << ", " << derive_name(derive) << ": " << a.message;
            // The expected text is the same for every derive and every row.
            EXPECT_EQ(a.rendered, expected) << c.what << ", " << derive_name(derive);
        }
    }
}

// ---- long runs of nesting syntax without groups -------------------------------------

struct DeepSyntax {
    std::string_view what;
    // Takes the number of levels and returns the item's source.
    std::function<std::string(std::size_t)> item;
};

// The depth here is in the syntax alone: the delimiters stay shallow, so the lexer accepts the
// text and the refusal comes later. With 2 levels, the qualified path row gives `struct S(<<T as
// Tr>::A as Tr>::A);`. The table is `const` and not `constexpr` because it holds `std::function`
// objects.
const DeepSyntax deep_syntax[] = {
    {"references", [](std::size_t n) { return "struct S(" + repeat("&", n) + "u8);"; }},
    {"raw pointers", [](std::size_t n) { return "struct S(" + repeat("*const ", n) + "u8);"; }},
    {"generic arguments",
     [](std::size_t n) { return "struct S(" + repeat("Vec<", n) + "u8" + repeat(">", n) + ");"; }},
    {"generic arguments spaced",
     [](std::size_t n) {
         // The spaces keep the closing `>` characters apart, where the row before has them joined.
         return "struct S(" + repeat("Vec< ", n) + "u8" + repeat("> ", n) + ");";
     }},
    {"qualified paths",
     [](std::size_t n) {
         return "struct S(" + repeat("<", n) + "T" + repeat(" as Tr>::A", n) + ");";
     }},
    {"fn pointer returns",
     [](std::size_t n) { return "struct S(" + repeat("fn() -> ", n) + "u8);"; }},
    {"impl bounds",
     [](std::size_t n) {
         return "struct S(" + repeat("impl Tr<A = ", n) + "u8" + repeat(">", n) + ");";
     }},
    {"generic parameter defaults",
     [](std::size_t n) {
         // Puts the depth in the generics, ahead of any field.
         return "struct S<T = " + repeat("Vec<", n) + "u8" + repeat(">", n) + ">(T);";
     }},
    {"a cast to a deep type in a discriminant",
     [](std::size_t n) { return "enum E { A = 1 as " + repeat("&", n) + "u8 }"; }},
};

TEST(Limits, DeepTypesAndBoundsGiveCompileErrors) {
    const std::string expected = compile_error_of(messages::nesting_too_deep);
    std::uint32_t derive = 0;
    for (const DeepSyntax& c : deep_syntax) {
        const InputRecords in = lexed_records(c.item(huge));
        // Starts at 1 and goes back to 1 after `derive_count`.
        derive = derive % derive_count + 1;  // the parse is the same for all: one each
        Answer a = answer(derive, in);
        EXPECT_FALSE(a.aborted) << c.what << ", " << derive_name(derive) << ": " << a.message;
        EXPECT_EQ(a.rendered, expected) << c.what << ", " << derive_name(derive);
    }
}

// ---- the deepest items accepted ---------------------------------------------------

// The limits as the README states them: `item(deepest)` is accepted, one
// level more is refused. (Groups of source text stop at the lexer's limit,
// the same one: see above.)
struct Deepest {
    std::string_view what;
    // Counts repetitions of the row's own syntax, not tokens or groups.
    std::size_t deepest;
    std::function<std::string(std::size_t)> item;  // `«…»` marks a fragment
};

// The number depends on where the syntax stands: `A<` nests 124 deep in a field type but 123 after
// `as`. A change to how the parser counts depth has to be matched here row by row.
const Deepest deepest[] = {
    {"fragments around a field type", 511,
     [](std::size_t n) { return "struct S(" + repeat("«", n) + "u8" + repeat("»", n) + ");"; }},
    {"generic arguments in a field type", 124,
     [](std::size_t n) { return "struct S(" + repeat("A<", n) + "u8" + repeat(">", n) + ");"; }},
    {"generic arguments in a where predicate", 124,
     [](std::size_t n) {
         return "struct S<T>(T) where " + repeat("A<", n) + "u8" + repeat(">", n) + ": Copy;";
     }},
    {"generic arguments in a default", 124,
     [](std::size_t n) {
         return "struct S<T = " + repeat("A<", n) + "u8" + repeat(">", n) + ">(T);";
     }},
    {"generic arguments after `as`", 123,
     [](std::size_t n) {
         return "enum E { A = 1 as " + repeat("A<", n) + "u8" + repeat(">", n) + " }";
     }},
    {"references", 126, [](std::size_t n) { return "struct S(" + repeat("&", n) + "u8);"; }},
    {"pointers", 126, [](std::size_t n) { return "struct S(" + repeat("*const ", n) + "u8);"; }},
    {"fn pointer returns", 126,
     [](std::size_t n) { return "struct S(" + repeat("fn() -> ", n) + "u8);"; }},
    {"qualified paths", 126,
     [](std::size_t n) {
         return "struct S(" + repeat("<", n) + "T" + repeat(" as Tr>::A", n) + ");";
     }},
    {"trait objects in bounds", 31,
     [](std::size_t n) {
         return "struct S<T: " + repeat("Tr<A = dyn ", n) + "Tr" + repeat(">", n) + ">(T);";
     }},
};

TEST(Limits, TheDeepestItemsAccepted) {
    const std::string refused = compile_error_of(messages::nesting_too_deep);
    const auto derive = static_cast<std::uint32_t>(Derive::Unsigned);
    for (const Deepest& c : deepest) {
        for (std::size_t n : {c.deepest, c.deepest + 1}) {
            TokenStream tokens;
            // Turns the marks into invisible groups, which plain source cannot spell; rows without
            // marks have none.
            ASSERT_TRUE(test::lex_fragments(c.item(n), tokens)) << c.what;
            const Answer a = answer(derive, flatten(tokens));
            EXPECT_FALSE(a.aborted) << c.what << ": " << a.message;
            // One comparison covers both sides of the limit. For references, 126 levels must give
            // something other than the refusal, and 127 must give exactly the refusal.
            EXPECT_EQ(a.rendered == refused, n > c.deepest) << c.what << ", " << n << " levels";
        }
    }
}

// ---- long flat input: the correct result ----------------------------------------------

struct LongFlat {
    std::string_view what;
    std::function<std::string(std::size_t)> item;
    // Needs to match only for the derive that the row's position selects in the test, so moving a
    // row pairs it with another derive.
    std::string_view same_as;  // an item whose output (without spans) is the same
};

// The small item drops the repeated attributes or the discriminant, or keeps two of the many
// fields. Each doc comment ends in a newline, without which it would swallow the rest of the item.
const LongFlat long_flat[] = {
    {"attributes", [](std::size_t n) { return repeat("#[a] ", n) + "struct S(u8);"; },
     "struct S(u8);"},
    {"doc comments", [](std::size_t n) { return repeat("/// d\n", n) + "enum E { A }"; },
     "enum E { A }"},
    {"variant attributes", [](std::size_t n) { return "enum E { " + repeat("#[a] ", n) + "A }"; },
     "enum E { A }"},
    {"field attributes", [](std::size_t n) { return "struct S(" + repeat("#[a] ", n) + "u8);"; },
     "struct S(u8);"},
    {"a sum in a discriminant",
     [](std::size_t n) { return "enum E { A = 1" + repeat(" + 1", n) + " }"; }, "enum E { A }"},
    {"casts in a discriminant",
     [](std::size_t n) { return "enum E { A = 1" + repeat(" as u8", n) + " }"; }, "enum E { A }"},
    {"negations in a discriminant",
     [](std::size_t n) { return "enum E { A = " + repeat("- ", n) + "1 }"; }, "enum E { A }"},
    {"tuple fields", [](std::size_t n) { return "struct S(" + repeat("u8, ", n) + ");"; },
     "struct S(u8, u8);"},
    {"named fields",
     [](std::size_t n) {
         // The index makes each field name distinct: `f0`, `f1` and so on.
         std::string fields;
         for (std::size_t i = 0; i < n; ++i) fields += "f" + std::to_string(i) + ": u8, ";
         return "struct S { " + fields + "}";
     },
     "struct S { a: u8, b: u8 }"},
};

TEST(Limits, LongFlatInputGivesTheCorrectResult) {
    std::uint32_t derive = 0;
    for (const LongFlat& c : long_flat) {
        const InputRecords in = lexed_records(c.item(huge));
        const InputRecords small = lexed_records(std::string(c.same_as));
        derive = derive % derive_count + 1;  // one derive each, in turn
        Answer a = answer(derive, in);
        Answer expected = answer(derive, small);
        // An abort can be the correct answer too, so the state and its message are compared along
        // with the output.
        EXPECT_EQ(a.aborted, expected.aborted) << c.what << ", " << derive_name(derive);
        EXPECT_EQ(a.message, expected.message) << c.what << ", " << derive_name(derive);
        EXPECT_EQ(a.rendered, expected.rendered) << c.what << ", " << derive_name(derive);
    }
}

// Generics are carried into every impl: each repetition adds the same
// tokens to the output, so the output for the huge item has the size that
// those for one and two repetitions predict.
TEST(Limits, LongGenericsGrowTheOutputLinearly) {
    struct Case {
        std::string_view what;
        // A plain function pointer is enough, since the lambdas capture nothing.
        std::string (*item)(std::size_t n);
    };
    const Case cases[] = {
        {"generic parameters",
         [](std::size_t n) { return "struct S<" + repeat("T, ", n) + ">(u8);"; }},
        {"where predicates",
         [](std::size_t n) { return "struct S(u8) where " + repeat("T: A + B, ", n) + ";"; }},
        {"bounds", [](std::size_t n) { return "struct S<T: " + repeat("A + ", n) + "B>(T);"; }},
    };
    std::uint32_t derive = 0;
    for (const Case& c : cases) {
        derive = derive % derive_count + 1;
        // Only the record count is needed for the huge item, so its output is not rendered.
        const Answer a = answer(derive, lexed_records(c.item(huge)), false);
        const Answer a1 = answer(derive, lexed_records(c.item(1)));
        const Answer a2 = answer(derive, lexed_records(c.item(2)));
        ASSERT_FALSE(a.aborted) << c.what << ": " << a.message;
        // Without growth the prediction below would say nothing, and with shrinking output its
        // unsigned difference would wrap.
        EXPECT_GT(a2.records, a1.records) << c.what << ", " << derive_name(derive);
        // If one repetition gave 50 records and two gave 53, the huge item would have to give 50 +
        // 3 * 99,999 = 300,047.
        EXPECT_EQ(a.records, a1.records + (a2.records - a1.records) * (huge - 1))
            << c.what << ", " << derive_name(derive);
    }
}

// Two variants give `enum E { V0, V1, }`, trailing comma included.
std::string variants(std::size_t n) {
    std::string out = "enum E { ";
    for (std::size_t i = 0; i < n; ++i) out += "V" + std::to_string(i) + ", ";
    return out + "}";
}

// Each variant adds the same tokens to a conversion's output: the output for
// 100,000 variants has the size that those for one and two variants past the
// limit where the forms change predict, and names the last variant.
TEST(Limits, HundredThousandVariants) {
    const InputRecords in = lexed_records(variants(huge));
    // Trees: `enum`, `E`, the braces, then each variant and its comma.
    const auto last_variant = static_cast<std::uint32_t>(4 + 2 * (huge - 1));
    for (Derive d : {Derive::FromPrimitive, Derive::ToPrimitive}) {
        const auto derive = static_cast<std::uint32_t>(d);
        // Both small samples, `base` and `base + 1`, lie past the limit, so they are in the same
        // form as the huge enum.
        const std::size_t base = conversions::max_chain_variants + 1;
        Answer a = answer(derive, in, false);
        Answer a1 = answer(derive, lexed_records(variants(base)));
        Answer a2 = answer(derive, lexed_records(variants(base + 1)));
        ASSERT_FALSE(a.aborted) << a.message;
        const std::size_t per_variant = a2.records - a1.records;
        // `a1` already holds `base` variants, so only the other `huge - base` are added.
        EXPECT_EQ(a.records, a1.records + per_variant * (huge - base)) << derive_name(derive);
        // Ids count from 1 in source order: `enum` 1, `E` 2, the braces 3, `V0` 4, its comma 5,
        // `V1` 6. The last variant is therefore 4 + 2 * 99,999 = 200,002.
        EXPECT_EQ(a.last_input_tree, last_variant) << derive_name(derive);
    }
    const InputRecords one = lexed_records(variants(1));
    // The newtype derives refuse the enum after reading all of it.
    Answer zero = answer(static_cast<std::uint32_t>(Derive::Zero), in);
    EXPECT_TRUE(zero.aborted);
    EXPECT_EQ(zero.message, messages::not_a_newtype);
    const auto unsigned_ = static_cast<std::uint32_t>(Derive::Unsigned);
    // This derive's output does not depend on the number of variants, so one variant gives the
    // expected text.
    EXPECT_EQ(answer(unsigned_, in).rendered, answer(unsigned_, one).rendered);
}

}  // namespace
}  // namespace abaq
