// Types: groups (tuples, arrays, slices), `!`, `_`, pointers, references,
// qualified paths, fn pointers, `impl`/`dyn` bounds, paths and macros; the
// `-> Type` of fn pointers, `Fn` sugar and closures; bounds.
#include "frame/messages.hpp"
#include "frame/syntax/grammar.hpp"

namespace abaq::syntax {
namespace {

bool fn_pointer_start(const Cursor& c) {
    return c.peek_keyword("fn") || c.peek_keyword("unsafe") || c.peek_keyword("extern");
}

// `unsafe extern "C" fn(A, B) -> R`
void fn_pointer(Cursor& c) {
    c.eat_keyword("unsafe");
    if (c.eat_keyword("extern")) {
        if (c.peek_literal()) c.next();
    }
    if (!c.eat_keyword("fn")) c.fail(messages::expected_fn);
    if (!c.peek_group(ABAQ_PARENTHESIS)) c.fail(messages::expected('('));
    c.next();
    return_type(c);
}

bool bound_start(const Cursor& c) {
    return c.peek_any_ident() || c.peek_path_sep() || c.peek_punct('?') || c.peek_punct('~') ||
           c.peek_fragment();
}

}  // namespace

void type(Cursor& c, bool allow_plus) {
    Nested guard(c);
    const Tape& t = c.tape();
    const std::uint32_t i = c.peek();
    if (i == no_token) c.fail(messages::expected_type);
    if (t.is_group(i, ABAQ_NONE) && !c.peek_any_ident() && !c.peek_lifetime()) {
        c.next();  // a `$t:ty` or `$p:path` fragment, the path maybe `$p + Send`
        type_after_path(c, allow_plus);
        return;
    }
    if (t.is_group(i) && !t.is_group(i, ABAQ_NONE)) {
        if (t.delimiter(i) == ABAQ_BRACE) c.fail(messages::expected_type);
        c.next();
        return;
    }
    if (t.is_punct(i, '!') || t.is_keyword(i, "_")) {
        c.next();
        return;
    }
    if (t.is_punct(i, '*')) {
        c.next();
        if (!c.eat_keyword("const") && !c.eat_keyword("mut"))
            c.fail(messages::expected_pointer_kind);
        type(c, false);
        return;
    }
    if (t.is_punct(i, '&')) {
        c.next();
        if (c.peek_lifetime()) lifetime(c);
        c.eat_keyword("mut");
        type(c, false);
        return;
    }
    if (t.is_punct(i, '<')) {
        qualified_path(c);
        return;
    }
    if (fn_pointer_start(c)) {
        fn_pointer(c);
        return;
    }
    if (t.is_keyword(i, "for")) {
        higher_ranked(c);
        if (fn_pointer_start(c)) {
            fn_pointer(c);
        } else {
            bounds(c, allow_plus);
        }
        return;
    }
    if ((t.is_keyword(i, "impl") || t.is_keyword(i, "dyn")) && !c.peek_path_sep(1)) {
        c.next();
        bounds(c, allow_plus);
        return;
    }
    if (t.is_punct(i, '?')) {  // a bare trait object starting with `?Sized`
        bounds(c, allow_plus);
        return;
    }
    if (c.peek_any_ident() || c.peek_path_sep()) {
        path(c);
        type_after_path(c, allow_plus);
        return;
    }
    c.fail(messages::expected_type);
}

// After a type's path: a macro's arguments (`m!(…)`), or more bounds of a
// bare trait object (`Tr + Send`).
void type_after_path(Cursor& c, bool allow_plus) {
    const Tape& t = c.tape();
    const std::uint32_t args = c.peek(1);
    if (c.peek_punct('!') && args != no_token && t.is_group(args) &&
        t.delimiter(args) != ABAQ_NONE) {
        c.next();  // a macro in type position
        c.next();
        return;
    }
    if (allow_plus && c.eat_punct('+')) bounds(c, true);
}

// `-> Type`, if it follows.
void return_type(Cursor& c) {
    if (!c.peek_arrow()) return;
    c.next();
    c.next();
    type(c, false);
}

// Bounds: `'a`, `?Sized`, `~const Tr`, `for<'a> Fn(&'a T) -> U`, `(Tr)`,
// `use<'a, T>`, a fragment (`$lt`, `$p`, `?$p`), joined by `+`; an empty list
// is allowed.
void bounds(Cursor& c, bool allow_plus) {
    Nested guard(c);
    while (true) {
        if (c.peek_lifetime()) {
            lifetime(c);
        } else if (c.peek_group(ABAQ_PARENTHESIS)) {
            c.next();
        } else if (c.peek_keyword("use") && c.peek_punct('<', 1)) {
            c.next();
            generic_arguments(c);
        } else if (bound_start(c)) {
            while (c.eat_punct('?') || c.eat_punct('~') || c.eat_keyword("const") ||
                   c.eat_keyword("async")) {
            }
            if (c.peek_keyword("for")) higher_ranked(c);
            path(c);
        } else {
            return;
        }
        if (!allow_plus || !c.eat_punct('+')) return;
    }
}

}  // namespace abaq::syntax
