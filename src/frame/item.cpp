#include "frame/item.hpp"

namespace abaq {

bool path_is(const Tape& tape, const Attribute& attr, Str name) noexcept {
    return !attr.path.empty() && tape.after(attr.path.begin) == attr.path.end &&
           tape.is_ident(attr.path.begin, name);
}

void display(Text& out, const Tape& tape, std::uint32_t i) {
    if (tape.is_raw(i)) out << "r#";
    out << tape.text(i);
}

void compile_error(Out& out, const ParseError& error) {
    Text literal;
    literal << '"';
    for (char c : error.message.str()) {
        switch (c) {
            case '"': literal << "\\\""; break;
            case '\\': literal << "\\\\"; break;
            case '\n': literal << "\\n"; break;
            case '\r': literal << "\\r"; break;
            case '\t': literal << "\\t"; break;
            case '\0': literal << "\\0"; break;
            default: literal << c;
        }
    }
    literal << '"';
    const SpanId at = error.span;
    out.punct(':', true, at);
    out.punct(':', false, at);
    out.ident("core", at);
    out.punct(':', true, at);
    out.punct(':', false, at);
    out.ident("compile_error", at);
    out.punct('!', false, at);
    out.open(ABAQ_BRACE, at);
    out.literal(literal.str(), at);
    out.close(at);
}

}  // namespace abaq
