// Outer attributes: `#[path]`, `#[path(…)]`, `#[path = value]`, anything
// else after a path, or no path at all.
#include "frame/messages.hpp"
#include "frame/syntax/grammar.hpp"

namespace abaq::syntax {
namespace {

// A segment of an attribute's path. Generic arguments, which the compiler
// does not allow here, are kept in the path (so that it is not mistaken for
// a plain one), walked by counting angle brackets.
void attribute_path_segment(Cursor& c) {
    c.next();
    if (c.peek_path_sep() && c.peek_punct('<', 2)) c.eat_path_sep();
    if (!c.peek_punct('<')) return;
    int depth = 0;
    do {
        const std::uint32_t i = c.next();
        if (c.tape().is_punct(i, '<')) ++depth;
        if (c.tape().is_punct(i, '>')) --depth;
    } while (depth > 0 && !c.at_end());
}

void attribute_body(Cursor& outer, Attribute& attr, std::uint32_t group) {
    const Tape& t = outer.tape();
    // A `#[$m]` with a `$m:meta` fragment may arrive as an invisible group.
    Range inner = t.inner(group);
    if (!inner.empty() && t.after(inner.begin) == inner.end && t.is_group(inner.begin, ABAQ_NONE))
        inner = fragment_contents(t, inner.begin);
    Cursor c(outer.walk(), inner, t.span(group));
    if (c.peek_fragment()) {
        // `#[$p = …]`, `#[$p(…)]`: a `$p:path` fragment, whose contents are the path.
        attr.path = fragment_contents(t, c.next());
    } else {
        const std::uint32_t start = c.position();
        c.eat_path_sep();
        if (!c.peek_any_ident()) {
            attr.path = Range{};
            attr.form = Attribute::Form::Other;
            attr.args = inner;
            return;
        }
        // The path: `::`? segment (`::` segment)*, any identifier as a segment.
        attribute_path_segment(c);
        while (c.peek_path_sep() && c.peek_any_ident(2)) {
            c.eat_path_sep();
            attribute_path_segment(c);
        }
        attr.path = c.slice(start);
    }
    const std::uint32_t rest = c.position();
    const std::uint32_t first = c.peek();
    if (c.at_end()) {
        attr.form = Attribute::Form::Path;
    } else if (t.is_group(first) && t.delimiter(first) != ABAQ_NONE && c.peek(1) == no_token) {
        attr.form = Attribute::Form::List;
        c.next();
        attr.args = c.slice(rest);
    } else if (c.peek_punct('=') && c.peek(1) != no_token) {
        attr.form = Attribute::Form::NameValue;
        c.next();
        const std::uint32_t value = c.position();
        c.skip_rest();
        attr.args = c.slice(value);
    } else {
        attr.form = Attribute::Form::Other;
        c.skip_rest();
        attr.args = c.slice(rest);
    }
}

}  // namespace

Run attributes(Cursor& c) {
    Buf<Attribute>& all = c.item().attributes;
    Run attrs;
    attrs.begin = attrs.end = static_cast<std::uint32_t>(all.size());
    while (c.peek_punct('#')) {
        if (c.peek_punct('!', 1)) c.fail(messages::inner_attribute);
        if (!c.peek_group(ABAQ_BRACKET, 1)) c.fail(messages::expected_attribute);
        Attribute attr;
        attr.pound = c.next();
        attribute_body(c, attr, c.next());
        all.push(attr);
        ++attrs.end;
    }
    return attrs;
}

}  // namespace abaq::syntax
