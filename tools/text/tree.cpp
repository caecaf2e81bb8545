/*
 * Builds token trees, each factory starting from a default tree and setting the fields its kind
 * uses, so `raw` and `from_input` stay false until a caller sets them.
 */
#include "text/tree.hpp"

#include <utility>

namespace abaq {

TokenTree TokenTree::ident(std::string_view text, SpanId span) {
    TokenTree t;
    t.kind = Kind::Ident;
    t.text = std::string(text);
    t.span = span;
    return t;
}

TokenTree TokenTree::punct(char c, Spacing spacing, SpanId span) {
    TokenTree t;
    t.kind = Kind::Punct;
    t.text = std::string(1, c);
    t.spacing = spacing;
    t.span = span;
    return t;
}

TokenTree TokenTree::literal(std::string_view text, SpanId span) {
    TokenTree t;
    t.kind = Kind::Literal;
    t.text = std::string(text);
    t.span = span;
    return t;
}

TokenTree TokenTree::group(Delimiter delimiter, TokenStream inner, SpanId span) {
    TokenTree t;
    t.kind = Kind::Group;
    t.delimiter = delimiter;
    t.inner = std::move(inner);
    t.span = span;
    return t;
}

std::string TokenTree::display() const {
    if (kind == Kind::Ident && raw) return "r#" + text;
    return text;
}

void extend(TokenStream& out, const TokenStream& tokens) {
    // `tokens` must not be `out` itself, since `insert` may not take iterators into its own
    // vector.
    out.insert(out.end(), tokens.begin(), tokens.end());
}

}  // namespace abaq
