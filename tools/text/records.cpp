/*
 * Turns token trees into the flat records the C entry reads and its answer back into trees. In
 * `expand`, the input is flattened, the derive runs on a view of those records, `expansion_of`
 * copies the answer out (through `rebuild` unless it aborted), and only then is the result freed.
 * `parse_item` flattens the same way but feeds the records to the tape reader and the item parser,
 * then reports where the name, fields and variants lie. Both paths rest on one numbering: tree k
 * is kept at index k - 1 of `InputRecords::trees`, so a number in the answer leads back to the
 * caller's tree and span.
 */
#include "text/records.hpp"

#include <utility>

#include "frame/item.hpp"
#include "frame/tape.hpp"

namespace abaq {
namespace {

void flatten_into(InputRecords& in, const TokenStream& tokens) {
    for (const TokenTree& t : tokens) {
        // The number is taken and the tree stored before any recursion, which keeps `trees[id -
        // 1]` right for nested trees too. For `a ( b ) c` the numbers are a = 1, the group = 2, b
        // = 3, c = 4; the group gives two records, both with span 2.
        const std::uint32_t id = ++in.count;
        in.trees.push_back(t);
        switch (t.kind) {
            case TokenTree::Kind::Ident:
                in.put(t.raw ? ABAQ_RAW_IDENT : ABAQ_IDENT, 0, id, t.text);
                break;
            case TokenTree::Kind::Punct:
                in.put(ABAQ_PUNCT, t.spacing == Spacing::Joint ? ABAQ_JOINT : ABAQ_ALONE, id,
                       t.text);
                break;
            case TokenTree::Kind::Literal: in.put(ABAQ_LITERAL, 0, id, t.text); break;
            case TokenTree::Kind::Group:
                in.put(ABAQ_GROUP_OPEN, static_cast<std::uint8_t>(t.delimiter), id, {});
                flatten_into(in, t.inner);
                in.put(ABAQ_GROUP_CLOSE, 0, id, {});
                break;
        }
    }
}

// The last tree of the non-empty run `r`.
std::uint32_t last_tree(const Tape& tape, Range r) {
    // `after` steps over a whole group at once, so `last` stops on a sibling in the run and not on
    // a token inside a group. An empty run would give `r.begin`, which lies outside it.
    std::uint32_t last = r.begin;
    for (std::uint32_t i = r.begin; i < r.end; i = tape.after(i)) last = i;
    return last;
}

// The first tree of a field or variant: its first attribute, its visibility,
// or what follows them (`after`).
template <class Part>
std::uint32_t first_tree(const Item& item, const Part& part, std::uint32_t after) {
    // The order of the tests is the order in the source: attributes, then visibility, then the
    // rest.
    if (part.attrs.size() != 0) return item.attrs_of(part)[0].pound;
    return part.vis.empty() ? after : part.vis.begin;
}

template <class SpanOf>
void fields_into(const Tape& tape, const Item& item, const Fields& fields,
                 std::vector<ParsedPart>& out, const SpanOf& span_of) {
    for (const Field& f : item.fields_of(fields)) {
        // A tuple field has no name, so without attributes or visibility it starts at its type.
        const std::uint32_t first = first_tree(item, f, f.ident != no_token ? f.ident : f.ty.begin);
        out.push_back({span_of(tape.span(first)), span_of(tape.span(last_tree(tape, f.ty)))});
    }
}

template <class SpanOf>
void parts_of(const Tape& tape, const Item& item, std::vector<ParsedPart>& out,
              const SpanOf& span_of) {
    if (item.data.kind != Data::Kind::Enum) {
        fields_into(tape, item, item.data.fields, out, span_of);
        return;
    }
    for (const Variant& v : item.variants_of(item.data)) {
        // The end of a variant depends on its form: `A` ends at its name, `B(u8)` at the group,
        // and `C(u8) = 3` at the `3`. The discriminant is tested first because it follows the
        // fields when both are there.
        std::uint32_t last = v.ident;
        if (v.has_discriminant) {
            last = last_tree(tape, v.discriminant);
        } else if (v.fields.kind != Fields::Kind::Unit) {
            last = tape.after(v.ident);  // the fields' group
        }
        // The variant goes in before its own fields; callers rely on this order, as a part does
        // not say which of the two it is.
        out.push_back({span_of(tape.span(first_tree(item, v, v.ident))), span_of(tape.span(last))});
        fields_into(tape, item, v.fields, out, span_of);
    }
}

}  // namespace

void InputRecords::put(std::uint8_t kind, std::uint8_t aux, std::uint32_t span,
                       std::string_view s) {
    abaq_record r{};
    r.kind = kind;
    r.aux = aux;
    r.span = span;
    // The offset must be read before the append, while the size of `text` is still where `s` will
    // begin.
    r.text_offset = static_cast<std::uint32_t>(text.size());
    r.text_len = static_cast<std::uint32_t>(s.size());
    text.append(s);
    records.push_back(r);
}

InputRecords flatten(const TokenStream& tokens) {
    InputRecords in;
    flatten_into(in, tokens);
    return in;
}

TokenStream rebuild(const abaq_result& result, const InputRecords& in) {
    // `stack[0]` collects the top level and each open group adds one stream, so `stack` stays one
    // longer than `opens`.
    std::vector<TokenStream> stack(1);
    std::vector<const abaq_record*> opens;
    const abaq_stream& out = result.tokens;
    for (std::size_t i = 0; i < out.record_count; ++i) {
        const abaq_record& r = out.records[i];
        // With no text the offset is not applied, so `out.text` is not touched for such records.
        std::string_view text(r.text_len != 0 ? out.text + r.text_offset : "", r.text_len);
        TokenTree t;
        switch (r.kind) {
            case ABAQ_IDENT:
            case ABAQ_RAW_IDENT:
                t = TokenTree::ident(text, r.span);
                t.raw = r.kind == ABAQ_RAW_IDENT;
                break;
            case ABAQ_PUNCT:
                t = TokenTree::punct(text.empty() ? '?' : text[0],
                                     r.aux == ABAQ_JOINT ? Spacing::Joint : Spacing::Alone, r.span);
                break;
            case ABAQ_LITERAL: t = TokenTree::literal(text, r.span); break;
            case ABAQ_GROUP_OPEN:
                opens.push_back(&r);
                stack.emplace_back();
                continue;
            case ABAQ_GROUP_CLOSE: {
                // The contents are moved out before the pop destroys their slot; the finished
                // group then lands in the enclosing stream, which is on top again.
                TokenStream inner = std::move(stack.back());
                stack.pop_back();
                // Delimiter and span come from the opening record; those of the closing one are
                // not read.
                t = TokenTree::group(static_cast<Delimiter>(opens.back()->aux), std::move(inner),
                                     opens.back()->span);
                if (t.span != call_site && t.span - 1 < in.trees.size())
                    t.span = in.trees[t.span - 1].span;
                opens.pop_back();
                break;
            }
            default:  // ABAQ_INPUT_TREE
                if (r.span - 1 < in.trees.size()) {
                    // One record brings back a whole subtree, since the stored copy of a group
                    // holds its contents.
                    t = in.trees[r.span - 1];
                } else {  // written without trees: a stand-in that names the tree
                    t = TokenTree::ident("input_tree_" + std::to_string(r.span), r.span);
                }
                t.from_input = true;
                break;
        }
        if (!t.from_input && t.span != call_site && t.span - 1 < in.trees.size())
            t.span = in.trees[t.span - 1].span;
        stack.back().push_back(std::move(t));
    }
    // `front()` is an element and not a local variable, so without the move the whole stream would
    // be copied.
    return std::move(stack.front());
}

ParsedItem parse_item(const TokenStream& tokens) {
    const InputRecords in = flatten(tokens);
    const abaq_stream stream = in.stream();
    // Maps a number given by `flatten` to the span the caller's tree carries. With trees whose
    // spans are 10, 11 and 12, number 3 reads `trees[2]` and gives 12; a number with no stored
    // tree is returned unchanged.
    auto span_of = [&in](SpanId id) {
        return id != call_site && id - 1 < in.trees.size() ? in.trees[id - 1].span : id;
    };
    ParsedItem parsed;
    Tape tape;
    Item item;
    ParseError error;
    // The parser runs only on a tape that was read in full; both steps get the same `error`, which
    // the else branch reports.
    if (read_tape(stream, tape, error) == TapeStatus::Ok && abaq::parse_item(tape, item, error)) {
        Text name;
        display(name, tape, item.ident);
        parsed.ok = true;
        parsed.name = name;
        parsed.name_span = span_of(tape.span(item.ident));
        parts_of(tape, item, parsed.parts, span_of);
    } else {
        parsed.error = error.message;
        parsed.error_span = span_of(error.span);
    }
    return parsed;
}

Expansion expansion_of(const abaq_result& result, const InputRecords& in) {
    Expansion e;
    // Any status but an abort is rebuilt, so a parse failure arrives as ordinary tokens with
    // `aborted` false.
    if (result.status == ABAQ_ABORT) {
        e.aborted = true;
        e.message.assign(result.message, result.message_len);
    } else {
        e.tokens = rebuild(result, in);
    }
    return e;
}

Expansion expand(std::uint32_t derive, const TokenStream& input, const abaq_host* host) {
    const InputRecords in = flatten(input);
    const abaq_stream stream = in.stream();
    abaq_result result;
    abaq_derive_expand(derive, &stream, host, &result);
    // Must come before the free: it copies message and texts into strings of its own, and it still
    // needs `in` to look up input trees.
    Expansion e = expansion_of(result, in);
    abaq_derive_free(&result);
    return e;
}

}  // namespace abaq
