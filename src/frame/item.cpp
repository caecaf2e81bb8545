/*
 * Answers questions about a parsed item's attributes and turns failures into something the user or
 * the core can report. Attribute paths are compared as whole trees, which is how `repr` options
 * are found and gathered into one record. A parse error becomes tokens that make the compiler
 * print its message.
 */
#include "frame/item.hpp"

#include "frame/abort.hpp"
#include "frame/literal.hpp"

namespace abaq {

bool path_is(const Tape& tape, const Attribute& attr, Str name) noexcept {
    return !attr.path.empty() && tape.after(attr.path.begin) == attr.path.end &&
           tape.is_word(attr.path.begin, name);
}

void view_out_of_bounds(std::uint32_t at, std::uint32_t size) {
    Text message;
    message << "item view used out of bounds: " << at << " of " << size;
    internal_error(static_cast<Text&&>(message));
}

// When several integer types are named, the last one wins. `int_type` views the static table, not
// the tape.
Repr read_repr(const Item& item) {
    static constexpr Str int_types[] = {"u8", "u16", "u32", "u64", "u128", "usize",
                                        "i8", "i16", "i32", "i64", "i128", "isize"};
    const Tape& tape = *item.tape;
    Repr repr;
    for (const Attribute& attr : item.attrs_of(item)) {
        if (!path_is(tape, attr, "repr") || attr.form != Attribute::Form::List) continue;
        // `repr(C, packed(2))`: identifiers, each maybe with its group, and
        // commas. `repr(r#u8)` is `repr(u8)`.
        const Range args = tape.inner(attr.args.begin);
        // `tape.after` passes the `(2)` of `packed(2)` as one tree, so nothing inside it is taken
        // for an option.
        for (std::uint32_t i = args.begin; i < args.end; i = tape.after(i)) {
            if (tape.is_word(i, "packed")) {
                repr.packed = true;
                continue;
            }
            for (Str type : int_types)
                if (tape.is_word(i, type)) repr.int_type = type;
        }
    }
    return repr;
}

void display(Text& out, const Tape& tape, std::uint32_t i) {
    if (tape.is_raw(i)) out << "r#";
    out << tape.text(i);
}

void compile_error(Out& out, const ParseError& error) {
    Text literal;
    string_literal(literal, error.message.str());
    const SpanId at = error.span;
    out.punct(':', true, at);
    out.punct(':', false, at);
    out.ident("core", at);
    out.punct(':', true, at);
    out.punct(':', false, at);
    out.ident("compile_error", at);
    out.punct('!', false, at);
    // With braces the macro call can stand as an item without a semicolon after it.
    out.open(ABAQ_BRACE, at);
    out.literal(literal.str(), at);
    out.close(at);
}

}  // namespace abaq
