// Every message the derives can give. Code and tests share these texts.
#pragma once

#include "frame/base.hpp"

namespace abaq::messages {

inline constexpr Str not_a_newtype = "This trait can only be derived for newtypes";

inline constexpr Str attribute_not_a_str = "#[abaq_traits] attribute value must be a str";

// "`FromPrimitive` can be applied only to enums and newtypes, {} is neither"
inline Text neither(Str derive, Str name) {
    Text m;
    m << '`' << derive << "` can be applied only to enums and newtypes, " << name << " is neither";
    return m;
}

// "`FromPrimitive` can be applied only to unitary enums and newtypes, {}::{} is either
// struct or tuple"
inline Text not_unitary(Str derive, Str name, Str variant) {
    Text m;
    m << '`' << derive << "` can be applied only to unitary enums and newtypes, " << name
      << "::" << variant << " is either struct or tuple";
    return m;
}

// What the text host says of a text that is not an identifier (the compiler's
// own host gives its own wording).
// What the core says of a value that the host refused as an identifier
// without giving a reason of its own.
inline constexpr Str host_refused_identifier = "invalid identifier";

inline Text invalid_identifier(Str text) {
    Text m;
    m << "`\"";
    for (char c : text) {
        if (c == '"' || c == '\\') m << '\\';
        m << c;
    }
    m << "\"` is not a valid identifier";
    return m;
}

// "`\"struct\"` is not a valid identifier: `struct` is a keyword": a value of
// `#[abaq_traits = "…"]` that the host takes as an identifier but that names
// no crate at the start of a path. Worded like `invalid_identifier`.
inline Text keyword_value(Str text) {
    Text m = invalid_identifier(text);
    m << ": `" << text << "` is a keyword";
    return m;
}

// "#[abaq_traits] belongs on the item, not on variant `A`": the helper
// attribute on a part of the item, which it does not configure. `part` is
// built from the words below: "field 0", "field `x` of variant `A`",
// "generic parameter `T`"; `inside` stands for any other place in the item
// (a `for<…>` in a field's type).
inline Text misplaced_attribute(Str part) {
    Text m;
    m << "#[abaq_traits] belongs on the item, not on " << part;
    return m;
}
namespace part {
inline constexpr Str field = "field ";
inline constexpr Str variant = "variant ";
inline constexpr Str of_variant = " of variant ";
inline constexpr Str generic_parameter = "generic parameter ";
inline constexpr Str inside = "anything inside it";
}  // namespace part

// Item nesting beyond what the core accepts.
inline constexpr Str nesting_too_deep = "item is nested too deeply";

// Generated code whose text passes the 4 GiB that the output records can
// address.
inline constexpr Str output_too_large = "the generated code is too large (over 4 GiB of text)";

// ---- the item parser --------------------------------------------------------
// A failure at a token goes on with `, found` and the token (`found`); at the
// end of a group or of the input it stands alone.

// "expected `;`": a punctuation, or the opening delimiter of a group.
inline Text expected(char c) {
    Text m;
    m << "expected `" << c << '`';
    return m;
}

inline constexpr Str found = ", found ";
inline constexpr Str a_group = "a group";  // an invisible group, as found

inline constexpr Str unexpected_end = "unexpected end of input";
inline constexpr Str unexpected_after_item = "unexpected token after the item";
inline constexpr Str unexpected_after_fields = "unexpected token after the fields";
inline constexpr Str unexpected_after_variants = "unexpected token after the variants";

inline constexpr Str expected_identifier = "expected identifier";
inline constexpr Str expected_item = "expected `struct`, `enum` or `union`";
inline constexpr Str expected_struct_body = "expected `{`, `(` or `;` after struct name";
inline constexpr Str inner_attribute = "an inner attribute is not permitted here";
inline constexpr Str expected_attribute = "expected `[` after `#`";
inline constexpr Str expected_restriction =
    "expected `crate`, `self`, `super` or `in path` in visibility";
inline constexpr Str expected_generic_param = "expected generic parameter";
inline constexpr Str expected_lifetime = "expected lifetime";
inline constexpr Str expected_for_params = "expected `<` after `for`";
inline constexpr Str expected_type = "expected type";
inline constexpr Str expected_pointer_kind = "expected `mut` or `const` after `*`";
inline constexpr Str expected_qualified_segment = "expected `::` after qualified type";
inline constexpr Str expected_fn = "expected `fn`";
inline constexpr Str expected_negated_literal = "expected literal after `-`";
inline constexpr Str expected_expression = "expected expression";

// ---- the tape ----------------------------------------------------------------
// Records that break the format of abaq_derive.h: the host's fault, not the
// item's.

inline Text malformed_records(Str what) {
    Text m;
    m << "malformed token records from the host: " << what;
    return m;
}
namespace records {
inline constexpr Str missing = "no records";
inline constexpr Str too_many = "too many records";
inline constexpr Str text_out_of_bounds = "text out of bounds";
inline constexpr Str empty_identifier = "empty identifier";
inline constexpr Str long_punct = "punctuation must be one character";
inline constexpr Str empty_literal = "empty literal";
inline constexpr Str unknown_delimiter = "unknown delimiter";
inline constexpr Str unbalanced_close = "unbalanced group close";
inline constexpr Str unknown_kind = "unknown record kind";
inline constexpr Str unclosed_group = "unclosed group";
}  // namespace records

// ---- the entry --------------------------------------------------------------
// How an invocation ends when the fault is not the item's. The adapter
// (src/bridge/) ends its own faults with the same internal-error wording
// (src/shared.rs, whose test compares the two).

inline Text unknown_derive(std::uint32_t number) {
    Text m;
    m << "unknown derive number " << number;
    return m;
}

// A fault of abaq-derive itself; the text alone where no memory is left for
// more, else followed by `: ` and what went wrong (`internal_error`).
inline constexpr Str internal_error_text = "internal error in abaq-derive";
inline Text internal_error(Str what) {
    Text m;
    m << internal_error_text << ": " << what;
    return m;
}

inline constexpr Str out_of_memory = "abaq-derive ran out of memory";

}  // namespace abaq::messages
