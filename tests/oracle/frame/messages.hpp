// Every message the derives can give. Code and tests share these texts.
#pragma once

#include <string>
#include <string_view>

namespace abaq_oracle::messages {

inline constexpr std::string_view not_a_newtype = "This trait can only be derived for newtypes";

inline constexpr std::string_view named_field_newtype =
    "abaq-derive doesn't know how to handle newtypes with named fields yet. Please use a "
    "tuple-style newtype, or submit a PR!";

inline constexpr std::string_view attribute_not_a_str =
    "#[abaq_traits] attribute value must be a str";

// "`FromPrimitive` can be applied only to enums and newtypes, {} is neither"
inline std::string neither(std::string_view derive, std::string_view name) {
    return "`" + std::string(derive) + "` can be applied only to enums and newtypes, " +
           std::string(name) + " is neither";
}

// "`FromPrimitive` can be applied only to unitary enums and newtypes, {}::{} is either
// struct or tuple"
inline std::string not_unitary(std::string_view derive, std::string_view name,
                               std::string_view variant) {
    return "`" + std::string(derive) + "` can be applied only to unitary enums and newtypes, " +
           std::string(name) + "::" + std::string(variant) + " is either struct or tuple";
}

// What the text host says of a text that is not an identifier (the compiler's
// own host gives its own wording).
inline std::string invalid_identifier(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return "`" + quoted + "` is not a valid identifier";
}

// Item nesting beyond what the core accepts.
inline constexpr std::string_view nesting_too_deep = "item is nested too deeply";

}  // namespace abaq_oracle::messages
