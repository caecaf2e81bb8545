/*
 * Turns the parsed item model back into output: one path builds the tokens that make the compiler
 * report a parse failure, the other prints the model as text. The printing walks from the item
 * downwards, and an enum variant's fields go through the same helper as a struct's own. The
 * helpers append to one shared string and write their own separators, so the order of the calls is
 * the layout of the text.
 */
#include "frame/item.hpp"

#include <string>

#include "frame/render.hpp"

namespace abaq_oracle {

// The size test comes first because an attribute body that starts with no path leaves `path`
// empty, and `path[0]` must not be read then.
bool Attribute::path_is(std::string_view name) const noexcept {
    return path.size() == 1 && path[0].is_ident(name);
}

// The message becomes the source text of a Rust string literal, so quotes, backslashes and the
// listed control characters are escaped; other bytes, UTF-8 sequences included, pass through
// unchanged.
TokenStream compile_error(const ParseError& error) {
    std::string literal = "\"";
    for (char c : error.message) {
        switch (c) {
            case '"': literal += "\\\""; break;
            case '\\': literal += "\\\\"; break;
            case '\n': literal += "\\n"; break;
            case '\r': literal += "\\r"; break;
            case '\t': literal += "\\t"; break;
            case '\0': literal += "\\0"; break;
            default: literal += c;
        }
    }
    literal += '"';
    const SpanId at = error.span;
    TokenStream body;
    body.push_back(TokenTree::literal(literal, at));
    TokenStream out;
    // Joint spacing on the first colon is what makes the pair read as `::` instead of two separate
    // colons.
    out.push_back(TokenTree::punct(':', Spacing::Joint, at));
    out.push_back(TokenTree::punct(':', Spacing::Alone, at));
    out.push_back(TokenTree::ident("core", at));
    out.push_back(TokenTree::punct(':', Spacing::Joint, at));
    out.push_back(TokenTree::punct(':', Spacing::Alone, at));
    out.push_back(TokenTree::ident("compile_error", at));
    out.push_back(TokenTree::punct('!', Spacing::Alone, at));
    // With braces the macro call stands as an item without a trailing `;`.
    out.push_back(TokenTree::group(Delimiter::Brace, std::move(body), at));
    return out;
}

namespace {

void dump_attrs(std::string& out, const std::vector<Attribute>& attrs) {
    for (const Attribute& a : attrs) {
        out += "#[";
        out += to_source(a.path);
        switch (a.form) {
            case Attribute::Form::Path: break;
            case Attribute::Form::List: out += to_source(a.args); break;
            case Attribute::Form::NameValue: out += " = " + to_source(a.args); break;
            // The `?` marks tokens that fit none of the regular attribute forms.
            case Attribute::Form::Other: out += " ?" + to_source(a.args); break;
        }
        out += "] ";
    }
}

void dump_fields(std::string& out, const Fields& fields) {
    if (fields.kind == Fields::Kind::Unit) return;
    bool named = fields.kind == Fields::Kind::Named;
    out += named ? " {" : "(";
    bool first = true;
    for (const Field& f : fields.fields) {
        out += first ? (named ? " " : "") : ", ";
        first = false;
        dump_attrs(out, f.attrs);
        if (!f.vis.empty()) out += to_source(f.vis) + " ";
        if (f.ident) out += f.ident->display() + ": ";
        out += to_source(f.ty.tokens);
    }
    // An empty named list closes directly, giving `S {}`, while `S { a: u8 }` gets a space before
    // the brace.
    out += named ? (fields.fields.empty() ? "}" : " }") : ")";
}

}  // namespace

std::string dump(const DeriveInput& item) {
    std::string out;
    dump_attrs(out, item.attrs);
    if (!item.vis.empty()) out += to_source(item.vis) + " ";
    out += item.keyword.text + " " + item.ident.display();
    if (!item.generics.params.empty()) out += "<" + to_source(item.generics.params) + ">";
    // The where clause stands where the source writes it: after the fields
    // of a tuple struct, before the body otherwise.
    const bool tuple =
        item.data.kind == Data::Kind::Struct && item.data.fields.kind == Fields::Kind::Unnamed;
    std::string where;
    if (!item.generics.where_clause.empty())
        where = " where " + to_source(item.generics.where_clause);
    if (!tuple) out += where;
    if (item.data.kind == Data::Kind::Enum) {
        out += " {";
        bool first = true;
        for (const Variant& v : item.data.variants) {
            out += first ? " " : ", ";
            first = false;
            dump_attrs(out, v.attrs);
            out += v.ident.display();
            dump_fields(out, v.fields);
            if (v.discriminant) out += " = " + to_source(*v.discriminant);
        }
        out += item.data.variants.empty() ? "}" : " }";
    } else {
        dump_fields(out, item.data.fields);
        if (tuple) out += where;
        // Tuple and unit structs end in `;`; a braced body ends the item by itself.
        if (item.data.fields.kind != Fields::Kind::Named) out += ";";
    }
    return out;
}

}  // namespace abaq_oracle
