// The host's side of the C boundary for the text side (expander, tests,
// fuzzer): flattening trees into input records the way the Rust adapter
// does, and rebuilding the core's answer into trees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "abaq_derive.h"
#include "text/host.hpp"
#include "text/tree.hpp"

namespace abaq {

// An input stream in record form, with every input tree kept under its id
// (tree k at index k - 1), as the adapter keeps its `TokenTree`s. Records
// written directly (tests' RecordWriter) keep no trees.
struct InputRecords {
    std::vector<abaq_record> records;
    std::string text;
    std::uint32_t count = 0;  // input trees, numbered 1..count
    std::vector<TokenTree> trees;

    abaq_stream stream() const {
        return abaq_stream{records.data(), records.size(), text.data(), text.size()};
    }
    // Appends one record whose text is `s`.
    void put(std::uint8_t kind, std::uint8_t aux, std::uint32_t span, std::string_view s);
};

// Flattens `tokens` depth-first, numbering the trees from 1 in that order
// (the numbering of the adapter, and of the lexer's Source mode).
InputRecords flatten(const TokenStream& tokens);

// Rebuilds the trees of a successful result, an input tree k becoming a copy
// of `in.trees[k - 1]` marked `from_input`, as the adapter does, and a created
// token with the span of input tree k taking that tree's own span. The result
// must be well-formed (balanced groups, texts inside the buffer).
TokenStream rebuild(const abaq_result& result, const InputRecords& in);

struct Expansion {
    bool aborted = false;
    TokenStream tokens;   // output; for a parse failure the compile-error tokens
    std::string message;  // when aborted
};

// A field or a variant of a parsed item, as the spans of its first tree (its
// first attribute's `#` when it has attributes) and its last one, both in the
// group that holds it; the comma after it is not part of it.
struct ParsedPart {
    SpanId first = call_site;
    SpanId last = call_site;
};

// What the core's parser makes of `tokens`, for tools that look for items:
// the item's name and its span, its fields and variants (those of each
// variant after it) in source order, or the parser's message and the span of
// the token where it failed. Spans are those of `tokens`.
struct ParsedItem {
    bool ok = false;
    std::string name;  // as Rust displays it (`r#` prefixed when raw)
    SpanId name_span = call_site;
    std::vector<ParsedPart> parts;
    std::string error;
    SpanId error_span = call_site;
};
ParsedItem parse_item(const TokenStream& tokens);

// The answer in `result` as an expansion: the abort's message, or the output
// rebuilt into trees (see `rebuild`).
Expansion expansion_of(const abaq_result& result, const InputRecords& in);

// Runs derive `derive` through the C entry on `input`, as the compiler's
// adapter would. Spans in the answer are those of `input`.
Expansion expand(std::uint32_t derive, const TokenStream& input,
                 const abaq_host* host = text_host());

}  // namespace abaq
