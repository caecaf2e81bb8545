// Token trees for the text side (the lexer, the expander, tests and the
// fuzzer): identifiers, punctuation, literals and delimited groups, each with
// an opaque span id, held in standard containers. The core itself never uses
// them; `records.hpp` converts between these trees and the boundary's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/token.hpp"

namespace abaq {

enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };
enum class Spacing : std::uint8_t { Alone, Joint };

struct TokenTree;
using TokenStream = std::vector<TokenTree>;

struct TokenTree {
    enum class Kind : std::uint8_t { Ident, Punct, Literal, Group };

    Kind kind = Kind::Ident;
    // A raw identifier (`r#type`); `text` holds it without the prefix.
    bool raw = false;
    // A tree taken from the input: it goes back to the host as a clone of
    // input tree `span`, so it keeps its exact span and contents.
    bool from_input = false;
    Spacing spacing = Spacing::Alone;
    Delimiter delimiter = Delimiter::Parenthesis;
    SpanId span = call_site;
    // Identifier text, the punctuation character, or the literal as written.
    std::string text;
    // Contents of a group.
    TokenStream inner;

    static TokenTree ident(std::string_view text, SpanId span = call_site);
    static TokenTree punct(char c, Spacing spacing = Spacing::Alone, SpanId span = call_site);
    static TokenTree literal(std::string_view text, SpanId span = call_site);
    static TokenTree group(Delimiter delimiter, TokenStream inner, SpanId span = call_site);

    bool is_ident() const noexcept { return kind == Kind::Ident; }
    bool is_ident(std::string_view s) const noexcept {
        return kind == Kind::Ident && !raw && text == s;
    }
    bool is_punct() const noexcept { return kind == Kind::Punct; }
    bool is_punct(char c) const noexcept {
        return kind == Kind::Punct && text.size() == 1 && text[0] == c;
    }
    bool is_literal() const noexcept { return kind == Kind::Literal; }
    bool is_group() const noexcept { return kind == Kind::Group; }
    bool is_group(Delimiter d) const noexcept { return kind == Kind::Group && delimiter == d; }
    char punct_char() const noexcept { return text.empty() ? '\0' : text[0]; }
    // The identifier as Rust displays it: `r#` prefixed when raw.
    std::string display() const;
};

// Appends the trees of `tokens` to `out`.
void extend(TokenStream& out, const TokenStream& tokens);

}  // namespace abaq
