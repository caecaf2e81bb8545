// Expressions, as an enum's discriminants hold them: walked up to a `,`
// outside any group, or the end. `::<…>` and the type after `as` are taken
// whole, as is a closure's `|…|`.
#include "frame/syntax/grammar.hpp"

namespace abaq::syntax {
namespace {

bool one_of(Str set, char c) noexcept {
    for (char s : set)
        if (s == c) return true;
    return false;
}

// Whether `next` continues an operator whose last two characters are
// `before` (or nothing) and `last`.
bool operator_continues(char before, char last, char next) noexcept {
    if (next == '=') {  // `<=`, `==`, `+=`, `<<=`, `..=`, …, but not `<==`
        return before == '\0' ? one_of("<>=!+-*/%^&|", last)
                              : (before == last && (last == '<' || last == '>' || last == '.'));
    }
    if (before != '\0') return before == '.' && last == '.' && next == '.';  // `...`
    if (next == last) return one_of("<>&|.:", last);
    return next == '>' && (last == '-' || last == '=');  // `->`, `=>`
}

bool keyword_before_operand(const Tape& t, std::uint32_t i) noexcept {
    static constexpr Str words[] = {"return", "break", "in",    "if",    "else",  "match", "while",
                                    "for",    "let",   "move",  "box",   "mut",   "ref",   "unsafe",
                                    "async",  "await", "yield", "const", "static"};
    for (Str w : words)
        if (t.is_keyword(i, w)) return true;
    return false;
}

// `|params|` or `||`, and the return type if any.
void closure_head(Cursor& c, std::uint32_t bar) {
    c.next();
    if (c.tape().joint(bar) && c.peek_punct('|')) {
        c.next();  // `||`: a closure without parameters
    } else {
        while (!c.at_end() && !c.peek_punct('|')) c.next();
        c.expect_punct('|');
    }
    return_type(c);
}

// A multi-character operator (`<<`, `<=`, `||`, `..=`) is one step: its
// second `<` must not start a qualified path, nor its second `|` a closure.
// Other joint punctuation stays apart (`-<T as Tr>::N` negates a qualified
// path).
void rest_of_operator(Cursor& c, std::uint32_t first) {
    const Tape& t = c.tape();
    char before = '\0';
    std::uint32_t last = first;
    while (t.joint(last) && c.peek() != no_token && t.is_punct(c.peek()) &&
           operator_continues(before, t.punct_char(last), t.punct_char(c.peek()))) {
        before = t.punct_char(last);
        last = c.next();
    }
}

}  // namespace

void expression(Cursor& c) {
    Nested guard(c);
    const Tape& t = c.tape();
    bool operand = false;  // the last thing walked can end an operand
    while (!c.at_end() && !c.peek_punct(',')) {
        const std::uint32_t i = c.peek();
        if (turbofish(c)) {
            operand = true;
        } else if (t.is_keyword(i, "as")) {
            c.next();
            type(c, false);
            operand = true;
        } else if (!operand && t.is_punct(i, '<')) {
            qualified_path(c);
            operand = true;
        } else if (!operand && t.is_punct(i, '|')) {
            closure_head(c, i);
            operand = false;
        } else {
            c.next();
            if (t.is_punct(i)) rest_of_operator(c, i);
            operand = t.is_ident(i) || t.is_literal(i) || t.is_group(i) || t.is_punct(i, '?');
            if (t.is_ident(i) && keyword_before_operand(t, i)) operand = false;
        }
    }
}

}  // namespace abaq::syntax
