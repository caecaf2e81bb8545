/*
 * Turns token streams into text through one recursive walk that serves three styles, so the
 * spacing and grouping rules live in a single place. The walk keeps a flag telling whether the
 * next token follows without a space, and hands down whether an enclosing group came from the
 * input. The public functions differ just in the style they pass.
 */
#include "text/render.hpp"

#include <string>

namespace abaq {
namespace {

enum class Style { Canonical, Spans, Source };

const char* open_of(Delimiter d) {
    switch (d) {
        case Delimiter::Parenthesis: return "(";
        case Delimiter::Brace: return "{";
        case Delimiter::Bracket: return "[";
        case Delimiter::None: return "\xC2\xAB";  // «
    }
    return "";
}

const char* close_of(Delimiter d) {
    switch (d) {
        case Delimiter::Parenthesis: return ")";
        case Delimiter::Brace: return "}";
        case Delimiter::Bracket: return "]";
        case Delimiter::None: return "\xC2\xBB";  // »
    }
    return "";
}

void span_suffix(std::string& out, const TokenTree& t, bool input_context) {
    if (t.span == call_site) return;
    // Trees inside an input group came from the input as well.
    out += (t.from_input || input_context) ? '@' : '^';
    out += std::to_string(t.span);
}

void render_into(std::string& out, const TokenStream& tokens, Style style, bool input_context) {
    bool glue = true;  // no separator before the first token
    for (const TokenTree& t : tokens) {
        // As source, an empty invisible group is nothing at all.
        if (style == Style::Source && t.is_group(Delimiter::None) && t.inner.empty()) continue;
        if (!glue) out += ' ';
        glue = false;
        switch (t.kind) {
            case TokenTree::Kind::Ident: out += t.display(); break;
            case TokenTree::Kind::Literal:
            case TokenTree::Kind::Punct: out += t.text; break;
            case TokenTree::Kind::Group: {
                // As source, an invisible group has no delimiters, so its contents are written in
                // place; the nested call starts glued, which avoids a second space after the one
                // written above.
                if (style == Style::Source && t.delimiter == Delimiter::None) {
                    render_into(out, t.inner, style, input_context || t.from_input);
                    break;
                }
                out += open_of(t.delimiter);
                if (style == Style::Spans) span_suffix(out, t, input_context);
                if (!t.inner.empty()) {
                    out += ' ';
                    render_into(out, t.inner, style, input_context || t.from_input);
                    out += ' ';
                }
                out += close_of(t.delimiter);
                // The suffix already went after the opening delimiter and a group is never joint,
                // so the rest of the loop is skipped.
                continue;
            }
        }
        if (style == Style::Spans) span_suffix(out, t, input_context);
        // A joint `:` before an alone `:` gives `::` as source. With spans the mark comes after
        // the suffix, so the same pair taken from input trees 1 and 2 reads `:@1~:@2`.
        if (t.is_punct() && t.spacing == Spacing::Joint) {
            if (style != Style::Source) out += '~';
            glue = true;
        }
    }
}

}  // namespace

std::string render(const TokenStream& tokens) {
    std::string out;
    render_into(out, tokens, Style::Canonical, false);
    return out;
}

std::string render_spans(const TokenStream& tokens) {
    std::string out;
    render_into(out, tokens, Style::Spans, false);
    return out;
}

std::string to_source(const TokenStream& tokens) {
    std::string out;
    render_into(out, tokens, Style::Source, false);
    return out;
}

}  // namespace abaq
