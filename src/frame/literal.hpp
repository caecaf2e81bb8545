// The value of a string literal as the compiler writes it.
#pragma once

#include "frame/base.hpp"

namespace abaq {

// Appends to `value` the value of `literal` (plain or raw, escapes resolved)
// and returns true; false when `literal` is not a string literal without
// suffix.
bool string_literal_value(Str literal, Text& value);

// Appends to `out` the plain string literal whose value is `value`: `"`, `\`,
// newline, carriage return, tab and NUL escaped, every other byte as it is.
void string_literal(Text& out, Str value);

}  // namespace abaq
