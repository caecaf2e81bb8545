// The C boundary: records written by hand as a host writes them, the records
// that come back, malformed input, deep and large items, host refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "abaq_derive.h"
#include "frame/messages.hpp"
#include "support.hpp"

namespace abaq {
namespace {

// Input records, as the host adapter writes them.
struct Records {
    // Each record finds its text in `text` by offset and length, not by pointer, so the string may
    // reallocate as it grows. The two members must stay in step.
    std::vector<abaq_record> records;
    std::string text;

    // The offset is taken before `s` is appended, so it points at the start of the new text. For
    // `struct S(u8);` the buffer becomes `structSu8;`, with `S` at offset 6 and `u8` at 7. Without
    // text the length is 0 and the offset is merely the current end.
    void add(std::uint8_t kind, std::uint8_t aux, std::uint32_t span, std::string_view s = {}) {
        abaq_record r{};
        r.kind = kind;
        r.aux = aux;
        r.span = span;
        r.text_offset = static_cast<std::uint32_t>(text.size());
        r.text_len = static_cast<std::uint32_t>(s.size());
        text += s;
        records.push_back(r);
    }
    // The trees of a lexed source, depth-first, each with its id.
    void add(const TokenStream& tokens) {
        for (const TokenTree& t : tokens) {
            switch (t.kind) {
                case TokenTree::Kind::Ident:
                    add(t.raw ? ABAQ_RAW_IDENT : ABAQ_IDENT, 0, t.span, t.text);
                    break;
                case TokenTree::Kind::Punct:
                    add(ABAQ_PUNCT, t.spacing == Spacing::Joint ? ABAQ_JOINT : ABAQ_ALONE, t.span,
                        t.text);
                    break;
                case TokenTree::Kind::Literal: add(ABAQ_LITERAL, 0, t.span, t.text); break;
                case TokenTree::Kind::Group:
                    // The opening and closing records carry the same id, and the contents lie
                    // between them. The group therefore counts as one tree with one id, which is
                    // what lets a result refer to it whole.
                    add(ABAQ_GROUP_OPEN, static_cast<std::uint8_t>(t.delimiter), t.span);
                    add(t.inner);
                    add(ABAQ_GROUP_CLOSE, 0, t.span);
                    break;
            }
        }
    }
    // The stream borrows both buffers. Its `Records` must outlive it, and any later `add` may
    // reallocate them and leave its pointers dangling.
    abaq_stream stream() const {
        return {records.data(), records.size(), text.data(), text.size()};
    }
};

Records records_of(std::string_view source) {
    Records r;
    r.add(test::input(source));
    return r;
}

// The result's records as text: a clone of input tree k is `@k`, a created
// token its text with `^k` for a span k other than the call site, a joint
// punctuation followed by `~`, group records as their delimiters. Checks
// that every record is well-formed on the way.
std::string decode(const abaq_result& result) {
    const abaq_stream& s = result.tokens;
    std::string out;
    // Delimiters of the groups still open, innermost last. A closing record's own `aux` is not
    // read; the character printed comes from this stack.
    std::vector<std::uint8_t> open;
    for (std::size_t i = 0; i < s.record_count; ++i) {
        const abaq_record& r = s.records[i];
        // Widening the offset first keeps the sum from wrapping in 32 bits, which could make an
        // out-of-range text look valid.
        EXPECT_LE(std::size_t{r.text_offset} + r.text_len, s.text_len);
        const std::string_view text(s.text + r.text_offset, r.text_len);
        const std::string at = r.span == 0 ? "" : "^" + std::to_string(r.span);
        if (!out.empty()) out += ' ';
        switch (r.kind) {
            case ABAQ_IDENT: out += std::string(text) + at; break;
            case ABAQ_RAW_IDENT: out += "r#" + std::string(text) + at; break;
            case ABAQ_PUNCT:
                EXPECT_EQ(text.size(), 1u);
                out += std::string(text) + at + (r.aux == ABAQ_JOINT ? "~" : "");
                break;
            case ABAQ_LITERAL: out += std::string(text) + at; break;
            case ABAQ_GROUP_OPEN:
                EXPECT_LT(r.aux, ABAQ_NONE);  // the core makes no invisible groups
                open.push_back(r.aux);
                // The delimiter value is the index: 0 is a parenthesis, 1 a brace, 2 a bracket.
                // The closing string further down must keep the same order.
                out += std::string(1, "({["[r.aux]) + at;
                break;
            case ABAQ_GROUP_CLOSE:
                EXPECT_FALSE(open.empty());
                // The expectation above records a failure but does not stop the function, so it
                // has to return here: `back()` on an empty vector is undefined.
                if (open.empty()) return out + " <unbalanced>";
                out += ")}]"[open.back()];
                open.pop_back();
                break;
            case ABAQ_INPUT_TREE:
                EXPECT_EQ(r.text_len, 0u);
                // In this kind of record the span field holds the id of the input tree to clone,
                // and there is no text.
                out += "@" + std::to_string(r.span);
                break;
            default: ADD_FAILURE() << "record kind " << int{r.kind}; break;
        }
    }
    EXPECT_TRUE(open.empty());
    return out;
}

// Owns one result for the length of a test and frees it on destruction. Copying is deleted because
// two copies would free the same result.
struct Call {
    abaq_result result{};
    // The stream is a local and `input` is often a temporary, so both are gone once the full
    // expression ends. The result is still read after that, so it must not depend on the input's
    // buffers.
    explicit Call(std::uint32_t derive, const Records& input, const abaq_host* host = text_host()) {
        const abaq_stream stream = input.stream();
        abaq_derive_expand(derive, &stream, host, &result);
    }
    ~Call() { abaq_derive_free(&result); }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    std::string message() const { return std::string(result.message, result.message_len); }
};

constexpr std::uint32_t zero = static_cast<std::uint32_t>(Derive::Zero);
// The trailing underscore is needed because `unsigned` is a keyword.
constexpr std::uint32_t unsigned_ = static_cast<std::uint32_t>(Derive::Unsigned);

TEST(Boundary, InputTreesComeBackByIdCreatedTokensAtTheCallSite) {
    // #1 [2 abaq_traits3 =4 "num"5 ] struct6 S7 ;8
    Call explicit_path(unsigned_, records_of(R"(#[abaq_traits = "num"] struct S;)"));
    ASSERT_EQ(explicit_path.result.status, ABAQ_OK) << explicit_path.message();
    EXPECT_EQ(decode(explicit_path.result), "impl num^5 :~ : Unsigned for @7 { }");

    Call wrapped(unsigned_, records_of("struct r#S;"));
    ASSERT_EQ(wrapped.result.status, ABAQ_OK) << wrapped.message();
    EXPECT_EQ(decode(wrapped.result),
              "const _ : ( ) = { "
              "extern crate abaq_traits as _abaq_traits ; "
              "impl _abaq_traits :~ : Unsigned for @2 { } } ;");

    // The field type comes back tree by tree; a group as one tree, contents included.
    // #1 [2 abaq_traits3 =4 "n"5 ] struct6 S7 (8 (9 u8 10 ,11 u16 12 ) ) ;13
    Call group(zero, records_of("#[abaq_traits = \"n\"] struct S((u8, u16));"));
    ASSERT_EQ(group.result.status, ABAQ_OK) << group.message();
    EXPECT_EQ(
        decode(group.result),
        "impl n^5 :~ : Zero for @7 { # [ inline ] fn zero ( ) -~ > Self { @7 ( < @9 as n^5 :~ "
        ": Zero > :~ : zero ( ) ) } # [ inline ] fn is_zero ( & self ) -~ > bool { < @9 as "
        "n^5 :~ : Zero > :~ : is_zero ( & self . 0 ) } }");
}

TEST(Boundary, MalformedRecordsAbortWithAMessage) {
    struct Case {
        std::string_view what;
        Records input;
    };
    std::vector<Case> cases;
    // Every case starts from the valid records of `struct S(u8);` and spoils one thing. The
    // indexes used below are 0 `struct`, 1 `S` and 2 the opening parenthesis.
    auto with = [&](std::string_view what, auto edit) {
        Records r = records_of("struct S(u8);");
        edit(r);
        cases.push_back({what, std::move(r)});
    };
    with("unknown record kind", [](Records& r) { r.records[0].kind = 7; });
    // This kind exists in answers only, so as input it counts as unknown.
    with("unknown record kind", [](Records& r) { r.records[0].kind = ABAQ_INPUT_TREE; });
    with("unbalanced group close", [](Records& r) { r.add(ABAQ_GROUP_CLOSE, 0, 9); });
    with("unclosed group", [](Records& r) { r.add(ABAQ_GROUP_OPEN, ABAQ_BRACE, 9); });
    with("text out of bounds", [](Records& r) { r.records[1].text_len = 1000; });
    // `S` has length 1, so offset plus length is exactly 2^32. A bounds check done in 32 bits
    // would wrap to 0 and accept it.
    with("text out of bounds", [](Records& r) { r.records[1].text_offset = 0xFFFFFFFFu; });
    with("punctuation must be one character", [](Records& r) { r.add(ABAQ_PUNCT, 0, 9, "::"); });
    with("punctuation must be one character", [](Records& r) { r.add(ABAQ_PUNCT, 0, 9, ""); });
    with("empty identifier", [](Records& r) { r.add(ABAQ_IDENT, 0, 9, ""); });
    with("empty literal", [](Records& r) { r.add(ABAQ_LITERAL, 0, 9, ""); });
    with("unknown delimiter", [](Records& r) { r.records[2].aux = 4; });
    for (const Case& c : cases) {
        Call call(zero, c.input);
        EXPECT_EQ(call.result.status, ABAQ_ABORT) << c.what;
        // `what` is both the label of the case and a phrase that the abort message must contain.
        EXPECT_NE(call.message().find(c.what), std::string::npos) << call.message();
        EXPECT_EQ(call.result.tokens.record_count, 0u);
    }

    // Records without a text buffer, or no records at all.
    Records r = records_of("struct S(u8);");
    abaq_stream no_text = r.stream();
    // Only the pointer is cleared; the length still claims ten bytes, so the pair contradicts
    // itself.
    no_text.text = nullptr;
    abaq_stream no_records = r.stream();
    no_records.records = nullptr;
    for (const abaq_stream& s : {no_text, no_records}) {
        abaq_result result{};
        abaq_derive_expand(zero, &s, text_host(), &result);
        EXPECT_EQ(result.status, ABAQ_ABORT);
        EXPECT_GT(result.message_len, 0u);
        abaq_derive_free(&result);
    }
}

TEST(Boundary, NoInputIsAnEmptyItem) {
    abaq_result result{};
    abaq_derive_expand(zero, nullptr, text_host(), &result);
    // Missing input is not an abort: the answer is a success whose tokens raise the compile error.
    EXPECT_EQ(result.status, ABAQ_OK);
    EXPECT_EQ(decode(result),
              R"(:~ : core :~ : compile_error ! { "expected `struct`, `enum` or `union`" })");
    abaq_derive_free(&result);
    abaq_derive_expand(zero, nullptr, text_host(), nullptr);  // nowhere to answer: nothing happens
}

// `struct S(` and `depth` nested parentheses around `u8`, then `);`.
Records nested(std::size_t depth) {
    Records r;
    std::uint32_t id = 1;
    r.add(ABAQ_IDENT, 0, id++, "struct");
    r.add(ABAQ_IDENT, 0, id++, "S");
    std::vector<std::uint32_t> ids;
    // `<=` because the field list's own parenthesis comes on top of `depth`, giving `depth + 1`
    // groups with ids from 3 upward.
    for (std::size_t i = 0; i <= depth; ++i) {
        ids.push_back(id);
        r.add(ABAQ_GROUP_OPEN, ABAQ_PARENTHESIS, id++);
    }
    r.add(ABAQ_IDENT, 0, id++, "u8");
    // Closes the innermost group first, each with its opener's id. Testing `i` before the
    // decrement lets the unsigned counter stop at 0 without wrapping.
    for (std::size_t i = ids.size(); i-- > 0;) r.add(ABAQ_GROUP_CLOSE, 0, ids[i]);
    r.add(ABAQ_PUNCT, ABAQ_ALONE, id++, ";");
    return r;
}

TEST(Boundary, DeepNestingIsACompileErrorNotACrash) {
    // The deepest accepted item: the field's type is one tree.
    Call deepest(zero, nested(max_group_depth - 1));
    ASSERT_EQ(deepest.result.status, ABAQ_OK) << deepest.message();
    // Group 3 is the field list, so the field's type is group 4, returned as a single clone
    // however deep its contents are.
    EXPECT_NE(decode(deepest.result).find("< @4 as"), std::string::npos);

    // `nested(max_group_depth)` makes one group more than allowed. The far deeper input must give
    // the same error at the same span, as the first group past the limit is reported in both.
    for (std::size_t depth : {max_group_depth, std::size_t{10000}}) {
        Call call(zero, nested(depth));
        ASSERT_EQ(call.result.status, ABAQ_OK) << call.message();
        // Ids: struct 1, S 2, the groups from 3; the first too deep is group 513.
        const std::string at = "^" + std::to_string(2 + max_group_depth + 1);
        EXPECT_EQ(decode(call.result), ":" + at + "~ :" + at + " core" + at + " :" + at +
                                           "~ :" + at + " compile_error" + at + " !" + at + " {" +
                                           at + " \"" + std::string(messages::nesting_too_deep) +
                                           "\"" + at + " }");
    }
    // An unknown derive is refused before the input is looked at.
    Call unknown(0, nested(10000));
    // This input is too deep as well, which would give status `ABAQ_OK` with a compile error. The
    // abort therefore shows that the derive number was checked first.
    EXPECT_EQ(unknown.result.status, ABAQ_ABORT);
}

// A host that refuses every identifier, with or without a reason.
std::int32_t refuse(void* context, const char*, std::size_t, std::uint32_t, const char** message,
                    std::size_t* message_len) {
    // The context pointer doubles as the reason. When it is null, both outputs are left untouched
    // and the caller gets a bare refusal.
    if (context != nullptr) {
        *message = static_cast<const char*>(context);
        *message_len = std::string_view(*message).size();
    }
    // Zero tells the core that the identifier is refused.
    return 0;
}

TEST(Boundary, HostRefusalAbortsWithTheHostsMessage) {
    // A modifiable array, since the context is passed as `void*` and a string literal would not
    // convert to that.
    char reason[] = "`\"x\"` is not a valid identifier (host)";
    const abaq_host with_reason{reason, &refuse};
    const Records input = records_of(R"(#[abaq_traits = "x"] struct S(u8);)");
    // The explicit path has to be turned from a literal into an identifier, and that is the step
    // that asks the host.
    Call refused(zero, input, &with_reason);
    EXPECT_EQ(refused.result.status, ABAQ_ABORT);
    EXPECT_EQ(refused.message(), reason);
    EXPECT_EQ(refused.result.tokens.record_count, 0u);

    const abaq_host silent{nullptr, &refuse};
    Call no_reason(zero, input, &silent);
    EXPECT_EQ(no_reason.result.status, ABAQ_ABORT);
    // With no reason from the host, the core must supply a message of its own.
    EXPECT_GT(no_reason.message().size(), 0u);

    // The default path never asks the host.
    Call unasked(zero, records_of("struct S(u8);"), &with_reason);
    EXPECT_EQ(unasked.result.status, ABAQ_OK) << unasked.message();
}

TEST(Boundary, FreeIsSafeOnZeroedAndFreedResults) {
    abaq_result result{};
    abaq_derive_free(&result);
    abaq_derive_free(nullptr);
    Call call(zero, records_of("struct S(u8);"));
    abaq_derive_free(&call.result);
    // Freeing resets the result as well as releasing it, which is what makes a repeated free
    // harmless.
    EXPECT_EQ(call.result.internal, nullptr);
    EXPECT_EQ(call.result.tokens.record_count, 0u);
    abaq_derive_free(&call.result);  // and once more by the destructor
}

}  // namespace
}  // namespace abaq
