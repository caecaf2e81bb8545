// Rust lexer: source text to token trees.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/tree.hpp"

namespace abaq {

enum class LexMode {
    // Input as the compiler would hand it over: every tree gets the next span
    // id (depth-first from `first_id`) and is marked as taken from the input;
    // a punctuation is joint when another punctuation follows directly.
    Source,
    // Generator templates: every token at the call site; joint spacing only on
    // the first character of `::`, `->`, `=>` and `==`.
    Template,
};

struct LexResult {
    bool ok = false;
    TokenStream tokens;
    std::string error;       // when !ok
    std::size_t offset = 0;  // byte offset of the error
    SpanId next_id = 1;      // first id not used (Source mode)
    // Source mode: byte offset of input tree `first_id + i` at index i.
    std::vector<std::size_t> offsets;
};

LexResult lex(std::string_view source, LexMode mode = LexMode::Source, SpanId first_id = 1);

// Value of a string literal token (plain, raw, with escapes resolved), or
// nothing when `literal` is not a string literal without suffix.
bool string_literal_value(std::string_view literal, std::string& value);

}  // namespace abaq
