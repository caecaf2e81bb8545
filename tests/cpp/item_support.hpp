// The item model for tests: parsing an item's text through the core's
// parser, the model's ranges turned back into the input's trees, and a
// compact dump of the model (`enum Color { Red, Blue, Green = 42 }`,
// `struct S(pub f64);`): its parts in source order, each run of tokens as
// `to_source` writes it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "frame/abort.hpp"
#include "frame/item.hpp"
#include "frame/tape.hpp"
#include "str_support.hpp"
#include "text/lexer.hpp"
#include "text/records.hpp"
#include "text/render.hpp"

namespace abaq::test {

// The message of the internal error that `f` raises, or "" when none.
template <class F>
std::string internal_error_of(const F& f) {
    try {
        f();
    } catch (const InternalError& e) {
        return str(e.message);
    }
    return "";
}

// An item's records, its tape and what the parser made of them. Not movable:
// the tape views the records and the item the tape.
struct Parsed {
    InputRecords in;
    Tape tape;
    Item item;
    ParseError error;
    bool ok = false;

    // The input trees of `r`, as the lexer made them.
    TokenStream trees(Range r) const {
        TokenStream out;
        for (std::uint32_t i = r.begin; i < r.end; i = tape.after(i))
            out.push_back(in.trees[tape.span(i) - 1]);
        return out;
    }
    TokenStream tree(std::uint32_t i) const { return trees(Range{i, i + 1}); }
    std::string text(std::uint32_t i) const {
        Text t;
        display(t, tape, i);
        return std::string(t.str().data(), t.size());
    }
    std::string message() const {
        return std::string(error.message.str().data(), error.message.size());
    }
    const Attribute& attr(Run owner, std::uint32_t k) const {
        return View<Attribute>(item.attributes, owner)[k];
    }
    const Field& field(const Fields& fields, std::uint32_t k) const {
        return item.fields_of(fields)[k];
    }
    const Variant& variant(std::uint32_t k) const { return item.variants_of(item.data)[k]; }
};

// `tokens` on a tape as the core would receive them, not parsed.
inline std::unique_ptr<Parsed> taped(const TokenStream& tokens) {
    auto p = std::make_unique<Parsed>();
    p->in = flatten(tokens);
    const abaq_stream stream = p->in.stream();
    p->ok = read_tape(stream, p->tape, p->error) == TapeStatus::Ok;
    return p;
}

// Parses `tokens` as the core would receive them.
inline std::unique_ptr<Parsed> parse(const TokenStream& tokens) {
    auto p = taped(tokens);
    if (p->ok) p->ok = parse_item(p->tape, p->item, p->error);
    return p;
}

// The trees that `write(out)` writes, input trees taken from `p`'s input.
template <class F>
TokenStream written(const Parsed& p, const F& write) {
    Out out;
    write(out);
    abaq_result result{};
    result.tokens =
        abaq_stream{out.records().data(), out.size(), out.text().data(), out.text().size()};
    return rebuild(result, p.in);
}

inline std::unique_ptr<Parsed> parse(std::string_view source) {
    LexResult lexed = lex(source, LexMode::Source);
    return parse(lexed.tokens);
}

namespace detail {

inline void dump_attrs(std::string& out, const Parsed& p, Run attrs) {
    for (const Attribute& attr : View<Attribute>(p.item.attributes, attrs)) {
        out += "#[";
        out += to_source(p.trees(attr.path));
        switch (attr.form) {
            case Attribute::Form::Path: break;
            case Attribute::Form::List: out += to_source(p.trees(attr.args)); break;
            case Attribute::Form::NameValue: out += " = " + to_source(p.trees(attr.args)); break;
            case Attribute::Form::Other: out += " ?" + to_source(p.trees(attr.args)); break;
        }
        out += "] ";
    }
}

// A visibility and a space, unless it writes nothing (none, or an empty
// `$v:vis` fragment).
inline void dump_vis(std::string& out, const Parsed& p, Range vis) {
    const std::string text = to_source(p.trees(vis));
    if (!text.empty()) out += text + " ";
}

inline void dump_fields(std::string& out, const Parsed& p, const Fields& fields) {
    if (fields.kind == Fields::Kind::Unit) return;
    const bool named = fields.kind == Fields::Kind::Named;
    out += named ? " {" : "(";
    for (std::uint32_t k = 0; k < fields.size(); ++k) {
        const Field& f = p.field(fields, k);
        out += k == 0 ? (named ? " " : "") : ", ";
        dump_attrs(out, p, f.attrs);
        dump_vis(out, p, f.vis);
        if (f.ident != no_token) out += p.text(f.ident) + ": ";
        out += to_source(p.trees(f.ty));
    }
    out += named ? (fields.size() == 0 ? "}" : " }") : ")";
}

}  // namespace detail

inline std::string dump(const Parsed& p) {
    const Item& item = p.item;
    std::string out;
    detail::dump_attrs(out, p, item.attrs);
    detail::dump_vis(out, p, item.vis);
    out += p.text(item.keyword) + " " + p.text(item.ident);
    if (!item.generics.params.empty()) out += "<" + to_source(p.trees(item.generics.params)) + ">";
    // The where clause stands where the source writes it: after the fields
    // of a tuple struct, before the body otherwise.
    const bool tuple =
        item.data.kind == Data::Kind::Struct && item.data.fields.kind == Fields::Kind::Unnamed;
    std::string where;
    if (!item.generics.where_clause.empty())
        where = " where " + to_source(p.trees(item.generics.where_clause));
    if (!tuple) out += where;
    if (item.data.kind == Data::Kind::Enum) {
        out += " {";
        for (std::uint32_t k = 0; k < item.data.variants.size(); ++k) {
            const Variant& v = p.variant(k);
            out += k == 0 ? " " : ", ";
            detail::dump_attrs(out, p, v.attrs);
            out += p.text(v.ident);
            detail::dump_fields(out, p, v.fields);
            if (v.has_discriminant) out += " = " + to_source(p.trees(v.discriminant));
        }
        out += item.data.variants.size() == 0 ? "}" : " }";
    } else {
        detail::dump_fields(out, p, item.data.fields);
        if (tuple) out += where;
        if (item.data.fields.kind != Fields::Kind::Named) out += ";";
    }
    return out;
}

}  // namespace abaq::test
