/*
 * Converts between the spelling of a string literal and the bytes it stands for. Reading branches
 * on the first character: after `r` the text is taken verbatim, while a quoted literal is decoded
 * byte by byte, its one-letter escapes through a table and the longer ones through a switch. Bytes
 * are appended as they are decoded, so a false result can leave part of the value in the caller's
 * text. Writing uses the same table in the other direction.
 */
#include "frame/literal.hpp"

namespace abaq {
namespace {

// The escapes that stand for one byte: the letter after the `\` and the
// byte. Writing a literal escapes every byte here but the `'`, which a string
// literal needs no escape for.
struct Escape {
    char letter;
    char byte;
    bool written;
};
constexpr Escape escapes[] = {
    {'"', '"', true},  {'\\', '\\', true}, {'n', '\n', true},   {'r', '\r', true},
    {'t', '\t', true}, {'0', '\0', true},  {'\'', '\'', false},
};

bool hex_value(char c, unsigned& v) noexcept {
    if (c >= '0' && c <= '9')
        v = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        v = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        v = static_cast<unsigned>(c - 'A' + 10);
    else
        return false;
    return true;
}

void append_utf8(Text& out, char32_t c) {
    if (c < 0x80) {
        out << static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 takes this branch: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give
        // 0xA9.
        out << static_cast<char>(0xC0 | (c >> 6)) << static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out << static_cast<char>(0xE0 | (c >> 12)) << static_cast<char>(0x80 | ((c >> 6) & 0x3F))
            << static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out << static_cast<char>(0xF0 | (c >> 18)) << static_cast<char>(0x80 | ((c >> 12) & 0x3F))
            << static_cast<char>(0x80 | ((c >> 6) & 0x3F)) << static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A raw string `r#"…"#`: the text between the quotes as it stands.
bool raw_string_value(Str lit, Text& value) {
    // Counting starts past the `r`, so the index ends one above the number of hashes: `r##"a"##`
    // stops at 3, leaving 2 hashes and the opening quote at 3.
    std::size_t hashes = 1;
    while (hashes < lit.size() && lit[hashes] == '#') ++hashes;
    hashes -= 1;
    const std::size_t open = 1 + hashes;
    if (open >= lit.size() || lit[open] != '"') return false;
    const std::size_t close_len = 1 + hashes;
    // Without this, the single quote of `r"` would serve as both the opening and the closing one.
    if (lit.size() < open + 1 + close_len) return false;
    const Str tail = lit.from(lit.size() - close_len);
    if (tail[0] != '"') return false;
    for (std::size_t i = 1; i < tail.size(); ++i)
        if (tail[i] != '#') return false;
    // For `r#"ab"#`, 7 bytes long, `open` and `close_len` are both 2, which leaves 7 - 2 - 2 - 1 =
    // 2 bytes.
    value << lit.sub(open + 1, lit.size() - close_len - open - 1);
    return true;
}

}  // namespace

bool string_literal_value(Str lit, Text& value) {
    if (lit.empty()) return false;
    if (lit[0] == 'r') return raw_string_value(lit, value);
    // A lone `"` is its own first and last character, hence the length check.
    if (lit[0] != '"' || lit.size() < 2 || lit.back() != '"') return false;
    const Str body = lit.sub(1, lit.size() - 2);
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '"') return false;  // a suffix or a malformed literal
        if (c != '\\') {
            value << c;
            continue;
        }
        // A backslash at the end of the body means that the last quote was itself escaped, as in
        // `"a\"`, so the literal is not closed.
        if (++i >= body.size()) return false;
        const Escape* escape = nullptr;
        for (const Escape& e : escapes)
            if (e.letter == body[i]) escape = &e;
        if (escape != nullptr) {
            value << escape->byte;
            continue;
        }
        switch (body[i]) {
            case 'x': {
                unsigned hi = 0;
                unsigned lo = 0;
                if (i + 2 >= body.size()) return false;
                if (!hex_value(body[i + 1], hi) || !hex_value(body[i + 2], lo)) return false;
                const unsigned v = hi * 16 + lo;
                // `\x` stops at ASCII, so the byte is a whole UTF-8 character by itself; `\x41`
                // gives 4 * 16 + 1 = 65, an `A`.
                if (v > 0x7F) return false;
                value << static_cast<char>(v);
                // Stops on the last digit, since the loop's own increment steps past it.
                i += 2;
                break;
            }
            case 'u': {
                if (i + 1 >= body.size() || body[i + 1] != '{') return false;
                std::size_t j = i + 2;
                char32_t cp = 0;
                std::size_t digits = 0;
                for (; j < body.size() && body[j] != '}'; ++j) {
                    // Underscores do not count as digits, and one before the first digit falls
                    // through to `hex_value`, which refuses it.
                    if (body[j] == '_' && digits > 0) continue;
                    unsigned v = 0;
                    // At most six digits keep `cp` within 0xFFFFFF, so it cannot overflow before
                    // the range check below.
                    if (!hex_value(body[j], v) || ++digits > 6) return false;
                    cp = cp * 16 + v;
                }
                if (j >= body.size() || digits == 0) return false;
                if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
                append_utf8(value, cp);
                i = j;
                break;
            }
            case '\n':
            case '\r': {
                // Line continuation: skip the newline and the whitespace after it.
                std::size_t j = i;
                while (j < body.size() &&
                       (body[j] == ' ' || body[j] == '\t' || body[j] == '\n' || body[j] == '\r'))
                    ++j;
                // The character at `i` is itself a newline or carriage return, so `j` has moved at
                // least once and `i` never goes back.
                i = j - 1;
                break;
            }
            default: return false;
        }
    }
    return true;
}

void string_literal(Text& out, Str value) {
    out << '"';
    for (char c : value) {
        const Escape* escape = nullptr;
        for (const Escape& e : escapes)
            if (e.written && e.byte == c) escape = &e;
        if (escape != nullptr)
            out << '\\' << escape->letter;
        else
            out << c;
    }
    out << '"';
}

}  // namespace abaq
