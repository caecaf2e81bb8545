// libFuzzer target: arbitrary input through the lexer, the item parser and
// every derive, by the C entry with the text host.
//
// The first byte picks what the rest means (inputs.hpp reads them):
//   0x01       a generated item: the bytes choose attributes (helper ones
//              included), visibility, generics, field types and variants;
//   0x02       raw boundary records, as a faulty host could send them;
//   otherwise  the whole input is item source text.
//
// Beyond crashes, hangs and sanitizer reports, it stops on a broken
// invariant: lexer ids and offsets, source text that does not lex back to
// the same tokens, an answer of the C entry that the adapter could not
// rebuild, generated code whose source rendering does not lex back, or a
// generated item built of macro fragments that a derive answers otherwise
// than the same item written by hand.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "abaq_derive.h"
#include "entry.hpp"
#include "fragment_support.hpp"
#include "frame/messages.hpp"
#include "inputs.hpp"
#include "records_support.hpp"
#include "text/host.hpp"
#include "text/lexer.hpp"
#include "text/records.hpp"
#include "text/render.hpp"
#include "text/unicode.hpp"

namespace {

using namespace abaq;

[[noreturn]] void fail(const std::string& what, std::string_view context = {}) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    if (!context.empty())
        std::fprintf(stderr, "context: %.*s\n", static_cast<int>(context.size()), context.data());
    std::abort();
}

// ---- lexer invariants ----------------------------------------------------

struct TreeCheck {
    SpanId next = 1;
    std::string problem;
};

void check_trees(const TokenStream& tokens, TreeCheck& check) {
    for (const TokenTree& t : tokens) {
        if (!check.problem.empty()) return;
        if (!t.from_input) check.problem = "a lexed tree is not marked as input";
        if (t.span != check.next)
            check.problem = "tree numbered " + std::to_string(t.span) + ", expected " +
                            std::to_string(check.next);
        ++check.next;
        switch (t.kind) {
            case TokenTree::Kind::Ident:
                if (!unicode::is_identifier(t.text)) check.problem = "invalid identifier " + t.text;
                if (t.raw && (t.text == "_" || t.text == "self" || t.text == "super" ||
                              t.text == "crate" || t.text == "Self"))
                    check.problem = "invalid raw identifier " + t.text;
                break;
            case TokenTree::Kind::Punct:
                if (t.text.size() != 1 || !test::is_punct_char(t.text[0]))
                    check.problem = "invalid punctuation " + t.text;
                break;
            case TokenTree::Kind::Literal:
                if (t.text.empty()) check.problem = "empty literal";
                break;
            case TokenTree::Kind::Group:
                if (t.delimiter == Delimiter::None) check.problem = "invisible group from source";
                check_trees(t.inner, check);
                break;
        }
    }
}

// Spacing that cannot be seen in text: a joint punctuation that no
// punctuation follows behaves as alone.
void normalize(TokenStream& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        TokenTree& t = tokens[i];
        if (t.is_punct() && (i + 1 == tokens.size() || !tokens[i + 1].is_punct()))
            t.spacing = Spacing::Alone;
        if (t.is_group()) normalize(t.inner);
    }
}

bool has_invisible_group(const TokenStream& tokens) {
    for (const TokenTree& t : tokens)
        if (t.is_group() && (t.delimiter == Delimiter::None || has_invisible_group(t.inner)))
            return true;
    return false;
}

std::size_t depth_of(const TokenStream& tokens) {
    std::size_t depth = 0;
    for (const TokenTree& t : tokens)
        if (t.is_group()) depth = std::max(depth, 1 + depth_of(t.inner));
    return depth;
}

// `to_source` must give text that lexes back to the same tokens. (Output
// may nest a little deeper than the lexer accepts: the impl's braces around
// a field type from the input.)
void check_round_trip(const TokenStream& tokens, std::string_view what) {
    if (has_invisible_group(tokens)) return;
    const std::string text = to_source(tokens);
    LexResult again = lex(text, LexMode::Source);
    if (!again.ok && again.error == messages::nesting_too_deep &&
        depth_of(tokens) > max_group_depth)
        return;
    if (!again.ok)
        fail(std::string(what) + ": source rendering does not lex: " + again.error, text);
    TokenStream a = tokens;
    normalize(a);
    normalize(again.tokens);
    if (render(a) != render(again.tokens))
        fail(std::string(what) + ": source rendering lexes differently:\n  " + render(a) + "\n  " +
                 render(again.tokens),
             text);
}

// ---- the derives on a token stream ------------------------------------------

// Every derive through the C entry: the answer must be well-formed (the
// adapter could rebuild it). The costlier check, the output's source
// rendering, takes three derives of the list, in turn by input, so that most of
// the time goes to the core.
void run_derives(const TokenStream& tokens, bool utf8, std::string_view context) {
    const InputRecords in = flatten(tokens);
    const test::InputIds ids = test::ids_of(in);
    const abaq_stream stream = in.stream();
    const std::size_t turn = context.size();
    for (std::uint32_t derive = 1; derive <= derive_count; ++derive) {
        const bool deep = (derive + turn) % derive_count < 3;
        abaq_result result;
        abaq_derive_expand(derive, &stream, text_host(), &result);
        if (std::string problem = test::check_result(result, ids, utf8); !problem.empty())
            fail(std::string(derive_name(derive)) + ": " + problem, context);
        if (deep && result.status == ABAQ_OK)
            check_round_trip(rebuild(result, in), derive_name(derive));
        abaq_derive_free(&result);
        if (result.internal != nullptr || result.tokens.record_count != 0)
            fail("abaq_derive_free left the result filled");
        abaq_derive_free(&result);  // safe on a released result
    }
}

void run_source(std::string_view source) {
    LexResult lexed = lex(source, LexMode::Source);
    if (!lexed.ok) {
        if (lexed.error.empty()) fail("lexer error without a message", source);
        if (lexed.offset > source.size()) fail("lexer error offset past the end", source);
        return;
    }
    TreeCheck check;
    check_trees(lexed.tokens, check);
    if (!check.problem.empty()) fail("lexer: " + check.problem, source);
    if (lexed.next_id != check.next) fail("lexer: next_id is not the first unused id", source);
    if (lexed.offsets.size() != check.next - 1) fail("lexer: one offset per tree expected", source);
    for (std::size_t i = 0; i < lexed.offsets.size(); ++i) {
        if (lexed.offsets[i] >= source.size()) fail("lexer: offset past the end", source);
        if (i > 0 && lexed.offsets[i] < lexed.offsets[i - 1])
            fail("lexer: offsets out of order", source);
    }
    check_round_trip(lexed.tokens, "input");

    const ParsedItem parsed = parse_item(lexed.tokens);
    if (parsed.ok) {
        if (parsed.name.empty() || parsed.name_span == call_site ||
            parsed.name_span >= lexed.next_id)
            fail("the item's name is not an input tree", source);
    } else if (parsed.error.empty()) {
        fail("parse error without a message", source);
    } else if (parsed.error_span >= lexed.next_id) {
        fail("parse error at a span that names no input tree", source);
    }
    run_derives(lexed.tokens, unicode::valid_utf8(source), source);
}

// ---- structure-aware mode -------------------------------------------------------

// Tokens as the derives' answers are compared across fragments: invisible
// groups dissolved, every punctuation alone.
TokenStream loose(const TokenStream& tokens) {
    TokenStream out = test::dissolved(tokens);
    for (TokenTree& t : out) {
        if (t.is_punct()) t.spacing = Spacing::Alone;
        if (t.is_group()) t.inner = loose(t.inner);
    }
    return out;
}

// An item built of macro fragments must give every derive's answer that the
// same item written by hand gives, when that one parses: the fragments stand
// for their nodes.
void compare_fragments(const fuzz::GeneratedItem& item) {
    const LexResult plain = lex(item.source, LexMode::Source);
    if (!plain.ok || !parse_item(plain.tokens).ok) return;
    for (std::uint32_t derive = 1; derive <= derive_count; ++derive) {
        const Expansion by_hand = expand(derive, plain.tokens);
        const Expansion fragments = expand(derive, item.tokens);
        if (by_hand.aborted != fragments.aborted || by_hand.message != fragments.message ||
            render(loose(by_hand.tokens)) != render(loose(fragments.tokens)))
            fail(std::string(derive_name(derive)) + ": fragments answer otherwise:\n  " +
                     render(fragments.tokens) + " " + fragments.message + "\n  " +
                     render(by_hand.tokens) + " " + by_hand.message,
                 item.source);
    }
}

void run_structured(const std::uint8_t* data, std::size_t size) {
    const fuzz::GeneratedItem item = fuzz::generated_item(data, size);
    // ABAQ_FUZZ_PRINT=1 shows the generated items (run on a corpus with -runs=0).
    static const bool print = std::getenv("ABAQ_FUZZ_PRINT") != nullptr;
    if (print) std::fprintf(stderr, "item: %s\n", item.source.c_str());
    if (!item.invisible) return run_source(item.source);
    if (!item.lexed) return;
    run_derives(item.tokens, unicode::valid_utf8(item.source), item.source);
    if (item.fragments) compare_fragments(item);
}

// ---- raw records ------------------------------------------------------------------

// Records of any shape (inputs.hpp): the C entry must answer with an abort
// naming the fault, or with well-formed output.
void run_records(const std::uint8_t* data, std::size_t size) {
    fuzz::RawRecords raw = fuzz::raw_records(data, size, derive_count);
    const std::vector<abaq_record>& records = raw.records;
    const std::string& text = raw.text;
    const abaq_stream* input = raw.input();
    const abaq_host* host = raw.host();
    std::uint32_t derive = raw.derive;

    // Every span of an input tree may be named in the output.
    test::InputIds ids;
    for (const abaq_record& r : records)
        if (r.kind != ABAQ_GROUP_CLOSE) ids.sparse.push_back(r.span);
    std::sort(ids.sparse.begin(), ids.sparse.end());

    // The adapter's records hold UTF-8 texts; only then must the answer's be.
    bool utf8 = true;
    for (const abaq_record& r : records) {
        if (static_cast<std::size_t>(r.text_offset) + r.text_len <= text.size())
            utf8 = utf8 &&
                   unicode::valid_utf8(std::string_view(text).substr(r.text_offset, r.text_len));
    }
    for (int round = 0; round < 2; ++round, derive = derive % derive_count + 1) {
        abaq_result result;
        abaq_derive_expand(derive, input, host, &result);
        if (std::string problem = test::check_result(result, ids, utf8); !problem.empty())
            fail("records: " + problem);
        abaq_derive_free(&result);
    }
    abaq_derive_expand(1, input, host, nullptr);  // no result: nothing happens
    abaq_derive_free(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 0x01) {
        run_structured(data + 1, size - 1);
    } else if (size > 0 && data[0] == 0x02) {
        run_records(data + 1, size - 1);
    } else {
        run_source(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    return 0;
}
