/*
 * Turns a failure at the cursor into a thrown Failure: fail adds a description of the current
 * token, if there is one, and hands the text to stop, which attaches the span and throws.
 */
#include "frame/syntax/cursor.hpp"

#include "frame/messages.hpp"

namespace abaq::syntax {

// A token as a message names it: `x`, or a group by its delimiter.
void Cursor::describe(Text& out, std::uint32_t i) const {
    if (t_.is_group(i)) {
        switch (t_.delimiter(i)) {
            case ABAQ_PARENTHESIS: out << "`(`"; return;
            case ABAQ_BRACKET: out << "`[`"; return;
            case ABAQ_BRACE: out << "`{`"; return;
            default: out << messages::a_group; return;
        }
    }
    out << '`';
    display(out, t_, i);
    out << '`';
}

void Cursor::fail(Text&& message) const {
    const std::uint32_t i = peek();
    if (i != no_token) {
        message << messages::found;
        describe(message, i);
    }
    stop(static_cast<Text&&>(message));
}

void Cursor::stop(Text&& message) const {
    const std::uint32_t i = peek();
    // With nothing left in the range there is no token to point at, so the error takes the span
    // given when the cursor was made.
    throw Failure{ParseError{static_cast<Text&&>(message), i != no_token ? t_.span(i) : end_span_}};
}

}  // namespace abaq::syntax
