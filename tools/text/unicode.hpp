// Identifier character classes (XID_Start, XID_Continue) and Rust's identifier rule.
#pragma once

#include <string_view>

namespace abaq::unicode {

bool is_xid_start(char32_t c) noexcept;
bool is_xid_continue(char32_t c) noexcept;

// Decodes one UTF-8 code point at `pos`, advancing it; yields U+FFFD and
// advances one byte on malformed input.
char32_t decode(std::string_view s, std::size_t& pos) noexcept;
bool valid_utf8(std::string_view s) noexcept;

// `text` is one Rust identifier: (XID_Start | `_`) XID_Continue*, `_` alone included.
bool is_identifier(std::string_view text) noexcept;

}  // namespace abaq::unicode
