/*
 * Lexes a template once into a token tree with marked placeholders, then builds each expansion by
 * walking that tree, copying ordinary tokens and splicing in argument trees where placeholders
 * stand. The constructor fills `tokens_` and `names_`, and expansion only reads them, so one
 * template can be expanded repeatedly. `names_` holds one entry per placeholder occurrence, which
 * serves both to reject arguments that no placeholder uses and to decide whether an argument's
 * stream may be moved.
 */
#include "frame/quote.hpp"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frame/lexer.hpp"

namespace abaq_oracle {
namespace {

// Turns `#` + identifier into a placeholder (an identifier marked
// `from_input`, which no lexed template token otherwise is).
TokenStream mark_placeholders(TokenStream tokens) {
    TokenStream out;
    out.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        TokenTree& t = tokens[i];
        // The `#` is dropped and the identifier takes its place. In `##x` the first `#` is
        // followed by punctuation, so it stays literal and the second one forms the placeholder.
        if (t.is_punct('#') && i + 1 < tokens.size() && tokens[i + 1].is_ident()) {
            TokenTree placeholder = std::move(tokens[i + 1]);
            placeholder.from_input = true;
            out.push_back(std::move(placeholder));
            ++i;
            continue;
        }
        if (t.is_group()) t.inner = mark_placeholders(std::move(t.inner));
        out.push_back(std::move(t));
    }
    return out;
}

std::size_t occurrences(const std::vector<std::string>& names, std::string_view name) {
    std::size_t count = 0;
    for (const std::string& n : names) count += n == name ? 1 : 0;
    return count;
}

// Makes room for `extra` more trees, growing geometrically: a stream that
// many expansions append to is not reallocated by each of them.
void grow(TokenStream& out, std::size_t extra) {
    if (out.capacity() - out.size() >= extra) return;
    const std::size_t doubled = out.capacity() * 2;
    const std::size_t needed = out.size() + extra;
    // With capacity 8, size 7 and `extra` 3, 16 is reserved rather than 10; with `extra` 20 it is
    // 27.
    out.reserve(doubled > needed ? doubled : needed);
}

// The first argument of a given name wins; null lets the caller report the missing one.
const Fragment* find(std::initializer_list<Arg> args, std::string_view name) {
    for (const Arg& a : args)
        if (a.name == name) return &a.value;
    return nullptr;
}

void expand_into(TokenStream& out, const TokenStream& tmpl, std::initializer_list<Arg> args,
                 const std::vector<std::string>& names) {
    for (const TokenTree& t : tmpl) {
        if (t.from_input) {
            const Fragment* value = find(args, t.text);
            if (value == nullptr)
                throw std::logic_error("template placeholder without argument: #" + t.text);
            TokenStream* movable = value->movable();
            // `names` covers the whole template, nested groups included. A name that stands twice
            // must be copied, since moving at the first place would leave nothing for the second.
            if (movable != nullptr && occurrences(names, t.text) == 1) {
                if (out.empty()) {
                    // The stream becomes the start of `out`: its buffer is taken over.
                    out = std::move(*movable);
                } else {
                    grow(out, movable->size());
                    for (TokenTree& moved : *movable) out.push_back(std::move(moved));
                }
                // Leaves the caller's stream empty instead of full of moved-from trees. The
                // fragment still holds its old pointer and size, so it must not be read again.
                movable->clear();
            } else {
                out.insert(out.end(), value->begin(), value->end());
            }
        } else if (t.is_group()) {
            // Starts from an empty group with the template's delimiter and span, so that the inner
            // trees are not copied only to be replaced.
            TokenTree group = TokenTree::group(t.delimiter, {}, t.span);
            group.inner.reserve(t.inner.size());
            expand_into(group.inner, t.inner, args, names);
            out.push_back(std::move(group));
        } else {
            out.push_back(t);
        }
    }
}

}  // namespace

Template::Template(std::string_view text) {
    LexResult lexed = lex(text, LexMode::Template);
    if (!lexed.ok) throw std::logic_error("template does not lex: " + lexed.error);
    tokens_ = mark_placeholders(std::move(lexed.tokens));
    // A work list instead of recursion. Names are therefore not gathered in source order, which is
    // harmless because they are only counted. The pointers hold because `tokens_` does not change
    // during the walk.
    std::vector<const TokenStream*> pending{&tokens_};
    while (!pending.empty()) {
        const TokenStream* stream = pending.back();
        pending.pop_back();
        for (const TokenTree& t : *stream) {
            if (t.from_input) names_.push_back(t.text);
            if (t.is_group()) pending.push_back(&t.inner);
        }
    }
}

void Template::expand(TokenStream& out, std::initializer_list<Arg> args) const {
    // Runs before anything is appended, so a surplus argument leaves `out` untouched. A missing
    // argument is noticed only during the walk, when `out` may already hold part of the expansion.
    for (const Arg& a : args) {
        if (occurrences(names_, a.name) == 0)
            throw std::logic_error("template argument without placeholder: " + std::string(a.name));
    }
    grow(out, tokens_.size());
    expand_into(out, tokens_, args, names_);
}

TokenStream Template::operator()(std::initializer_list<Arg> args) const {
    TokenStream out;
    expand(out, args);
    return out;
}

}  // namespace abaq_oracle
