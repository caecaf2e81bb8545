/*
 * Decodes UTF-8 strictly and tests code points against range tables to decide what counts as a
 * Rust identifier. ASCII is answered by direct comparison, and the tables are searched just for
 * the rest. Malformed input shows up as U+FFFD, which the validity check tells apart from a
 * genuine U+FFFD by the bytes consumed.
 */
#include "text/unicode.hpp"

#include <cstdint>

namespace abaq::unicode {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

#include "text/unicode_tables.inc"

// Binary search over the indexes from `lo` up to but not including `hi`; it relies on `ranges`
// being sorted and not overlapping. Both ends of a range belong to it.
template <std::size_t N>
bool in_ranges(const Range (&ranges)[N], char32_t c) noexcept {
    std::size_t lo = 0, hi = N;
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (c < ranges[mid].first) {
            hi = mid;
        } else if (c > ranges[mid].last) {
            lo = mid + 1;
        } else {
            return true;
        }
    }
    return false;
}

}  // namespace

bool is_xid_start(char32_t c) noexcept {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return in_ranges(xid_start_ranges, c);
}

bool is_xid_continue(char32_t c) noexcept {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    return in_ranges(xid_continue_ranges, c);
}

// `pos` must be below `s.size()`, as the first byte is read unchecked. For bytes C3 A9 the lead
// gives 3, and 3 << 6 | 0x29 is U+00E9, with `pos` moved by 2.
char32_t decode(std::string_view s, std::size_t& pos) noexcept {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    std::uint8_t b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t len = 0;
    char32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i < len; ++i) {
        std::uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the Unicode limit: C0 80 decodes to 0,
    // below the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return cp;
}

bool valid_utf8(std::string_view s) noexcept {
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t before = pos;
        char32_t c = decode(s, pos);
        if (c == 0xFFFD && !(pos - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

bool is_identifier(std::string_view text) noexcept {
    if (text.empty() || !valid_utf8(text)) return false;
    std::size_t pos = 0;
    char32_t first = decode(text, pos);
    // `_` is not in XID_Start, so it is admitted separately.
    if (first != '_' && !is_xid_start(first)) return false;
    while (pos < text.size()) {
        if (!is_xid_continue(decode(text, pos))) return false;
    }
    return true;
}

}  // namespace abaq::unicode
