// The item itself: attributes, visibility, `struct`, `enum` or `union`, its
// name, generics and where clause, and its data (fields, variants).
#include "frame/messages.hpp"
#include "frame/syntax/grammar.hpp"

namespace abaq::syntax {
namespace {

// Appends `list` to the item's array `all`; the run it takes there.
template <class T>
Run store(Buf<T>& all, const Buf<T>& list) {
    // The whole list lands in one go, so the run is contiguous: two items appended to an array of
    // five give 5 to 7, and an empty list gives an empty run at the end.
    Run out;
    out.begin = static_cast<std::uint32_t>(all.size());
    all.append(list.data(), list.size());
    out.end = static_cast<std::uint32_t>(all.size());
    return out;
}

// `{ a: A, … }` (Named) or `(A, …)` (Unnamed).
Fields fields(Cursor& outer, std::uint32_t group, Fields::Kind kind) {
    const bool named = kind == Fields::Kind::Named;
    Cursor c = outer.inside(group);
    Buf<Field> list;  // pushed in order once complete: nested attributes come first
    while (!c.at_end()) {
        Field field;
        field.attrs = attributes(c);
        field.vis = visibility(c, !named);
        if (named) {
            field.ident = c.expect_ident();
            c.expect_punct(':');
        }
        const std::uint32_t start = c.position();
        type(c, true);
        field.ty = c.slice(start);
        list.push(field);
        // A comma may end the list: in `(A, B,)` the loop finds the end and stops. Without a comma
        // the loop is left, and whatever still stands in the group fails below.
        if (!c.eat_punct(',')) break;
    }
    c.expect_end(messages::unexpected_after_fields);
    Fields out;
    out.kind = kind;
    out.fields = store(c.item().fields, list);
    return out;
}

// The fields after a variant's name, if any.
Fields variant_fields(Cursor& c) {
    if (c.peek_group(ABAQ_PARENTHESIS)) return fields(c, c.next(), Fields::Kind::Unnamed);
    if (c.peek_group(ABAQ_BRACE)) return fields(c, c.next(), Fields::Kind::Named);
    Fields unit;
    unit.kind = Fields::Kind::Unit;
    return unit;
}

// Variants gather in a local list and reach the item as one run. The fields of each are stored as
// soon as `fields` has walked them, so a variant already holds its own run of the item's fields
// when it is pushed.
Run variants(Cursor& outer, std::uint32_t group) {
    Cursor c = outer.inside(group);
    Buf<Variant> list;
    while (!c.at_end()) {
        Variant v;
        v.attrs = attributes(c);
        v.vis = visibility(c, false);
        v.ident = c.expect_ident();
        v.fields = variant_fields(c);
        if (c.eat_punct('=')) {
            const std::uint32_t start = c.position();
            // `expression` walks nothing and reports no error when a comma or the end comes first,
            // so `A = ,` has to be refused here.
            if (c.at_end() || c.peek_punct(',')) c.fail(messages::expected_expression);
            expression(c);
            v.has_discriminant = true;
            v.discriminant = c.slice(start);
        }
        list.push(v);
        if (!c.eat_punct(',')) break;
    }
    c.expect_end(messages::unexpected_after_variants);
    return store(c.item().variants, list);
}

// A struct's fields and where clause: a tuple struct's where clause follows
// its fields, a braced struct's comes before them.
void struct_data(Cursor& c, Item& item) {
    if (c.peek_group(ABAQ_PARENTHESIS)) {
        item.data.fields = fields(c, c.next(), Fields::Kind::Unnamed);
        item.generics.where_clause = where_clause(c);
        c.expect_punct(';');
        return;
    }
    // A where clause ends before `{` or `;` without taking it, so the token that picks the body is
    // still at the cursor. Without a `where` nothing is taken.
    item.generics.where_clause = where_clause(c);
    if (c.peek_group(ABAQ_BRACE)) {
        item.data.fields = fields(c, c.next(), Fields::Kind::Named);
    } else if (c.eat_punct(';')) {
        item.data.fields.kind = Fields::Kind::Unit;
    } else {
        c.fail(messages::expected_struct_body);
    }
}

void derive_input(Cursor& c, Item& item) {
    item.attrs = attributes(c);
    item.vis = visibility(c, false);
    // `union` is an ordinary identifier elsewhere in Rust, so it counts as the keyword only with a
    // name after it; `struct` and `enum` are reserved.
    if (c.peek_keyword("struct") || c.peek_keyword("enum") ||
        (c.peek_keyword("union") && c.peek_any_ident(1))) {
        item.keyword = c.next();
    } else {
        c.fail(messages::expected_item);
    }
    item.ident = c.expect_ident();
    item.generics.params = generic_params(c, &item.generics.list);
    const Tape& t = c.tape();
    if (t.is_keyword(item.keyword, "struct")) {
        item.data.kind = Data::Kind::Struct;
        struct_data(c, item);
    } else {
        item.data.kind = t.is_keyword(item.keyword, "enum") ? Data::Kind::Enum : Data::Kind::Union;
        item.generics.where_clause = where_clause(c);
        if (!c.peek_group(ABAQ_BRACE)) c.fail(messages::expected('{'));
        const std::uint32_t body = c.next();
        if (item.data.kind == Data::Kind::Enum)
            item.data.variants = variants(c, body);
        else
            item.data.fields = fields(c, body, Fields::Kind::Named);
    }
    c.expect_end(messages::unexpected_after_item);
}

}  // namespace
}  // namespace abaq::syntax

namespace abaq {

// Runs the whole parse and turns a `Failure` into a false result with `error` filled in; other
// exceptions pass through. The tape must be set first, since the `Cursor` constructor reads it
// through the walk's item. After a failure the item keeps whatever parts were already written, so
// it is complete only when this returns true.
bool parse_item(const Tape& tape, Item& item, ParseError& error) {
    item.tape = &tape;
    try {
        syntax::Walk walk{item};
        syntax::Cursor c(walk, tape.all(), call_site);
        syntax::derive_input(c, item);
    } catch (syntax::Failure& failure) {
        error = static_cast<ParseError&&>(failure.error);
        return false;
    }
    return true;
}

}  // namespace abaq
