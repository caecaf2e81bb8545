// Items as `macro_rules!` hands them to a derive, written as text for tests
// and the fuzzer: `«` and `»` around tokens mark a macro fragment, which
// becomes an invisible group around them, as the compiler makes of `$t:ty`,
// `$p:path`, `$lt:lifetime`, `$e:expr`, … (`««u8»»`: a fragment handed on
// through two macros). No GoogleTest here, so that the fuzz target can use it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/lexer.hpp"
#include "text/tree.hpp"

namespace abaq::test {

inline constexpr std::string_view fragment_open = "«";
inline constexpr std::string_view fragment_close = "»";

// The item's text without the marks: the same item written by hand.
inline std::string unmarked(std::string_view marked) {
    std::string out;
    for (std::size_t i = 0; i < marked.size();) {
        if (marked.substr(i, fragment_open.size()) == fragment_open) {
            i += fragment_open.size();
        } else if (marked.substr(i, fragment_close.size()) == fragment_close) {
            i += fragment_close.size();
        } else {
            out += marked[i++];
        }
    }
    return out;
}

namespace detail {

inline constexpr std::string_view open_word = "__abaq_fragment_open__";
inline constexpr std::string_view close_word = "__abaq_fragment_close__";

// Turns each marked run of `tokens`, and of the groups inside them, into an
// invisible group, in place; false when a mark has no partner in the same
// group.
inline bool group_fragments(TokenStream& tokens) {
    TokenStream out;
    std::vector<TokenStream> open;  // the runs of the fragments open here
    for (TokenTree& t : tokens) {
        if (t.is_group() && !group_fragments(t.inner)) return false;
        if (t.is_ident(open_word)) {
            open.emplace_back();
        } else if (t.is_ident(close_word)) {
            if (open.empty()) return false;
            TokenTree group = TokenTree::group(Delimiter::None, std::move(open.back()));
            open.pop_back();
            (open.empty() ? out : open.back()).push_back(std::move(group));
        } else {
            (open.empty() ? out : open.back()).push_back(std::move(t));
        }
    }
    if (!open.empty()) return false;
    tokens = std::move(out);
    return true;
}

}  // namespace detail

// The item's tokens, each marked fragment an invisible group. False when the
// text does not lex or a mark has no partner inside the same group. The
// trees' spans are the lexer's: renumber them where that matters (flattening
// numbers the records itself).
inline bool lex_fragments(std::string_view marked, TokenStream& tokens) {
    std::string text;
    for (std::size_t i = 0; i < marked.size();) {
        if (marked.substr(i, fragment_open.size()) == fragment_open) {
            text += ' ';
            text += detail::open_word;
            text += ' ';
            i += fragment_open.size();
        } else if (marked.substr(i, fragment_close.size()) == fragment_close) {
            text += ' ';
            text += detail::close_word;
            text += ' ';
            i += fragment_close.size();
        } else {
            text += marked[i++];
        }
    }
    LexResult lexed = lex(text, LexMode::Source);
    if (!lexed.ok || !detail::group_fragments(lexed.tokens)) return false;
    tokens = std::move(lexed.tokens);
    return true;
}

// `tokens` with every invisible group replaced by its contents.
inline TokenStream dissolved(const TokenStream& tokens) {
    TokenStream out;
    for (const TokenTree& t : tokens) {
        if (!t.is_group()) {
            out.push_back(t);
        } else if (t.delimiter == Delimiter::None) {
            for (TokenTree& inner : dissolved(t.inner)) out.push_back(std::move(inner));
        } else {
            out.push_back(t);
            out.back().inner = dissolved(t.inner);
        }
    }
    return out;
}

}  // namespace abaq::test
