// Paths: `::`? segment (`::` segment)*, a segment with its generic arguments
// (`<…>` or `::<…>`) or `Fn` sugar `(…) -> T`; qualified paths
// `<T as Trait>::Assoc…`; the arguments themselves, const ones included.
#include "frame/messages.hpp"
#include "frame/syntax/grammar.hpp"

namespace abaq::syntax {
namespace {

// `<…>` (not `<=`) or `::<…>` after a segment's identifier, if either.
bool segment_arguments(Cursor& c) {
    if (c.peek_punct('<') && !c.peek_punct('=', 1)) {
        generic_arguments(c);
        return true;
    }
    return turbofish(c);
}

void path_segment(Cursor& c) {
    c.expect_ident();
    if (!segment_arguments(c) && c.peek_group(ABAQ_PARENTHESIS)) {
        c.next();
        return_type(c);
    }
}

// The start of a const argument that could not be a type.
bool const_argument_start(const Cursor& c) {
    const std::uint32_t i = c.peek();
    const Tape& t = c.tape();
    return i != no_token && (t.is_literal(i) || t.is_group(i, ABAQ_BRACE) || t.is_punct(i, '-') ||
                             t.is_keyword(i, "true") || t.is_keyword(i, "false"));
}

// One argument of `<…>`: a lifetime, `Item = T`, `Item: Bound`,
// `Item<'a> = T`, a const argument or a type.
void generic_argument(Cursor& c) {
    if (c.peek_lifetime()) {
        lifetime(c);
    } else if (c.peek_any_ident() && (c.peek_punct('=', 1) && !c.peek_punct('=', 2))) {
        c.next();  // associated type binding `Item = T`
        c.next();
        type(c, true);
    } else if (c.peek_any_ident() && c.peek_punct(':', 1) && !c.peek_path_sep(1)) {
        c.next();  // associated type bound `Item: Bound`
        c.next();
        bounds(c, true);
    } else if (c.peek_any_ident() && c.peek_punct('<', 1) && !c.peek_keyword("for")) {
        // `Item<'a> = T`, `Item<T>: Bound`, or a type whose path starts
        // with this segment: the segment is walked once, whichever it is.
        c.next();
        generic_arguments(c);
        if (c.peek_punct('=') && !c.peek_punct('=', 1)) {
            c.next();
            type(c, true);
        } else if (c.peek_punct(':') && !c.peek_path_sep()) {
            c.next();
            bounds(c, true);
        } else {
            path(c, true);
            type_after_path(c, true);
        }
    } else if (const_argument_start(c)) {
        const_argument(c);
    } else {
        type(c, true);
    }
}

}  // namespace

// With `first_done` the first segment has been walked already. A fragment
// (`$p:path`, or a `$t:ty` where the compiler takes one) is the whole path:
// the compiler continues none with `::`.
void path(Cursor& c, bool first_done) {
    Nested guard(c);
    if (!first_done) {
        if (c.peek_fragment() && !c.peek_any_ident()) {
            c.next();
            return;
        }
        c.eat_path_sep();
        path_segment(c);
    }
    while (c.peek_path_sep() && c.peek_any_ident(2)) {
        c.eat_path_sep();
        path_segment(c);
    }
}

void generic_arguments(Cursor& c) {
    Nested guard(c);
    c.expect_punct('<');
    while (!c.peek_punct('>')) {
        generic_argument(c);
        if (!c.eat_punct(',')) break;
    }
    c.expect_punct('>');
}

// `::<…>`, if it follows.
bool turbofish(Cursor& c) {
    if (!c.peek_path_sep() || !c.peek_punct('<', 2)) return false;
    c.eat_path_sep();
    generic_arguments(c);
    return true;
}

// `<T as Trait>::Assoc…` or `<T>::Assoc…`
void qualified_path(Cursor& c) {
    c.expect_punct('<');
    type(c, false);
    if (c.eat_keyword("as")) path(c);
    c.expect_punct('>');
    if (!c.peek_path_sep()) c.fail(messages::expected_qualified_segment);
    while (c.peek_path_sep()) {
        c.eat_path_sep();
        c.expect_ident();
        segment_arguments(c);
    }
}

// A const generic argument or default: a literal, `-literal`, a block, a
// path, or a fragment of any of these or of an expression.
void const_argument(Cursor& c) {
    if (c.eat_punct('-')) {
        if (!c.peek_literal()) c.fail(messages::expected_negated_literal);
        c.next();
    } else if (c.peek_literal() || c.peek_group(ABAQ_BRACE) || c.peek_fragment()) {
        c.next();
    } else {
        path(c);
    }
}

}  // namespace abaq::syntax
