// Visibility: `pub`, `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`,
// or what a `$vis:vis` fragment brings.
#include "frame/messages.hpp"
#include "frame/syntax/grammar.hpp"

namespace abaq::syntax {
namespace {

// An invisible group from a `$vis:vis` fragment: empty, or a visibility.
bool invisible_visibility(const Tape& t, std::uint32_t group) noexcept {
    const Range inner = t.inner(group);
    return inner.empty() || t.is_keyword(inner.begin, "pub");
}

// `(crate)`, `(self)`, `(super)` or `(in …)` after `pub`.
bool restriction(const Tape& t, std::uint32_t group) noexcept {
    const Range inner = t.inner(group);
    const bool one = !inner.empty() && t.after(inner.begin) == inner.end;
    return (one && (t.is_keyword(inner.begin, "crate") || t.is_keyword(inner.begin, "self") ||
                    t.is_keyword(inner.begin, "super"))) ||
           (!inner.empty() && t.is_keyword(inner.begin, "in"));
}

}  // namespace

// In a tuple field, `pub (T)` is `pub` and a parenthesised type unless the
// group holds one of the restrictions.
Range visibility(Cursor& c, bool tuple_field) {
    const std::uint32_t start = c.position();
    if (c.peek_group(ABAQ_NONE) && invisible_visibility(c.tape(), c.peek())) {
        c.next();
        return c.slice(start);
    }
    if (!c.eat_keyword("pub")) return Range{start, start};
    if (c.peek_group(ABAQ_PARENTHESIS)) {
        if (restriction(c.tape(), c.peek())) {
            c.next();
        } else if (!tuple_field) {
            c.fail(messages::expected_restriction);
        }
    }
    return c.slice(start);
}

}  // namespace abaq::syntax
