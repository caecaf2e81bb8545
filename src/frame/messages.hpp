// Every message the derives can give. Code and tests share these texts.
#pragma once

#include "frame/base.hpp"

namespace abaq::messages {

inline constexpr Str not_a_newtype = "This trait can only be derived for newtypes";

inline constexpr Str named_field_newtype =
    "abaq-derive doesn't know how to handle newtypes with named fields yet. Please use a "
    "tuple-style newtype, or submit a PR!";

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

// Item nesting beyond what the core accepts.
inline constexpr Str nesting_too_deep = "item is nested too deeply";

}  // namespace abaq::messages
