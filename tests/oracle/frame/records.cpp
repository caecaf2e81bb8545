/*
 * Converts between a flat list of records, where groups are an open and a close record, and nested
 * token trees. Reading keeps an explicit stack of open groups and hands its result over only if
 * the whole input is accepted. Writing measures first, then appends recursively into reserved
 * buffers. The `from_input` mark links the two directions: reading sets it on each tree, and
 * writing turns a marked tree into a single record that carries just its span.
 */
#include "frame/records.hpp"

#include <limits>
#include <utility>

#include "frame/messages.hpp"

namespace abaq_oracle {
namespace {

struct Open {
    TokenStream tokens;
    Delimiter delimiter = Delimiter::Parenthesis;
    SpanId span = call_site;
};

}  // namespace

RecordsStatus from_records(const abaq_stream& input, TokenStream& out, ParseError& error) {
    // The bottom entry is no group but collects the top-level trees, so the stack size is always
    // the number of open groups plus one.
    std::vector<Open> stack(1);
    auto malformed = [&](const char* what) {
        error.message = std::string("malformed token records from the host: ") + what;
        error.span = call_site;
        return RecordsStatus::Malformed;
    };
    if (input.record_count != 0 && input.records == nullptr) return malformed("no records");
    for (std::size_t i = 0; i < input.record_count; ++i) {
        const abaq_record& r = input.records[i];
        // Widened before adding: in 32 bits, offset 4294967295 plus length 2 would wrap to 1 and
        // pass the check.
        if (static_cast<std::size_t>(r.text_offset) + r.text_len > input.text_len ||
            (r.text_len != 0 && input.text == nullptr))
            return malformed("text out of bounds");
        // A null text gets here only with length 0, and the empty string then avoids pointer
        // arithmetic on null.
        std::string_view text(input.text == nullptr ? "" : input.text + r.text_offset, r.text_len);
        TokenTree t;
        switch (r.kind) {
            case ABAQ_IDENT:
            case ABAQ_RAW_IDENT:
                if (text.empty()) return malformed("empty identifier");
                t = TokenTree::ident(text, r.span);
                t.raw = r.kind == ABAQ_RAW_IDENT;
                break;
            case ABAQ_PUNCT:
                if (text.size() != 1) return malformed("punctuation must be one character");
                // An `aux` other than ABAQ_JOINT counts as Alone; it is not rejected.
                t = TokenTree::punct(text[0], r.aux == ABAQ_JOINT ? Spacing::Joint : Spacing::Alone,
                                     r.span);
                break;
            case ABAQ_LITERAL:
                if (text.empty()) return malformed("empty literal");
                t = TokenTree::literal(text, r.span);
                break;
            case ABAQ_GROUP_OPEN: {
                // Guards the cast below, which relies on the values of `Delimiter` agreeing with
                // the boundary's delimiter numbers.
                if (r.aux > ABAQ_NONE) return malformed("unknown delimiter");
                // The bottom entry makes this exact: if the limit were 2, two open groups would
                // give size 3, and a third open would be refused.
                if (stack.size() > max_group_depth) {
                    error.message = std::string(messages::nesting_too_deep);
                    error.span = r.span;
                    return RecordsStatus::TooDeep;
                }
                Open open;
                open.delimiter = static_cast<Delimiter>(r.aux);
                open.span = r.span;
                stack.push_back(std::move(open));
                // There is no tree to append yet; the group becomes one when its close record
                // arrives.
                continue;
            }
            case ABAQ_GROUP_CLOSE: {
                if (stack.size() == 1) return malformed("unbalanced group close");
                // Moved out before the pop destroys the entry. The group takes the span of its
                // open record; the span of the close record is not read.
                Open open = std::move(stack.back());
                stack.pop_back();
                t = TokenTree::group(open.delimiter, std::move(open.tokens), open.span);
                break;
            }
            default: return malformed("unknown record kind");
        }
        t.from_input = true;
        // For a closed group the pop has already made its parent the top entry. The records open,
        // `a`, close, `b` thus yield a group holding `a`, followed by `b`.
        stack.back().tokens.push_back(std::move(t));
    }
    if (stack.size() != 1) return malformed("unclosed group");
    // `out` is replaced only here, so a failed call leaves it as it was.
    out = std::move(stack.back().tokens);
    return RecordsStatus::Ok;
}

namespace {

// One record per tree and two per group; the text holds every token's text.
void measure(const TokenStream& tokens, std::size_t& records, std::size_t& text) {
    for (const TokenTree& t : tokens) {
        ++records;
        // An input tree costs one record and no text, whatever it contains. A created group
        // holding a created identifier `ab` and an input tree measures 4 records and 2 bytes.
        if (t.from_input) continue;
        if (t.kind == TokenTree::Kind::Group) {
            ++records;
            measure(t.inner, records, text);
        } else {
            text += t.text.size();
        }
    }
}

// Appends one record; the caller has reserved room for it and its text.
void put(std::vector<abaq_record>& records, std::string& text, std::uint8_t kind, std::uint8_t aux,
         SpanId span, std::string_view s) {
    abaq_record r{};
    r.kind = kind;
    r.aux = aux;
    r.span = span;
    // Taken before the append, so it points at where `s` will start. Offsets are 32 bits wide, and
    // the whole text has to fit that range.
    r.text_offset = static_cast<std::uint32_t>(text.size());
    r.text_len = static_cast<std::uint32_t>(s.size());
    if (!s.empty()) text.append(s);
    records.push_back(r);
}

// Has to emit exactly what `measure` counts, or the reservation no longer fits. It recurses only
// into created groups.
void append_records(const TokenStream& tokens, std::vector<abaq_record>& records,
                    std::string& text) {
    for (const TokenTree& t : tokens) {
        // Tested before the kind, because an input group still has kind Group and would otherwise
        // be written out with its contents.
        if (t.from_input) {
            put(records, text, ABAQ_INPUT_TREE, 0, t.span, {});
            continue;
        }
        switch (t.kind) {
            case TokenTree::Kind::Ident:
                put(records, text, t.raw ? ABAQ_RAW_IDENT : ABAQ_IDENT, 0, t.span, t.text);
                break;
            case TokenTree::Kind::Punct:
                put(records, text, ABAQ_PUNCT,
                    t.spacing == Spacing::Joint ? ABAQ_JOINT : ABAQ_ALONE, t.span, t.text);
                break;
            case TokenTree::Kind::Literal:
                put(records, text, ABAQ_LITERAL, 0, t.span, t.text);
                break;
            case TokenTree::Kind::Group:
                put(records, text, ABAQ_GROUP_OPEN, static_cast<std::uint8_t>(t.delimiter), t.span,
                    {});
                append_records(t.inner, records, text);
                // Repeats the span of the open record.
                put(records, text, ABAQ_GROUP_CLOSE, 0, t.span, {});
                break;
        }
    }
}

}  // namespace

// Appends to both buffers and keeps what they hold; offsets count from the start of `text`,
// earlier content included.
void to_records(const TokenStream& tokens, std::vector<abaq_record>& records, std::string& text) {
    std::size_t record_count = 0;
    std::size_t text_size = 0;
    measure(tokens, record_count, text_size);
    records.reserve(records.size() + record_count);
    text.reserve(text.size() + text_size);
    append_records(tokens, records, text);
}

}  // namespace abaq_oracle
