// Rust's rules for words that the core needs beyond the host's: which words
// may be raw identifiers. The comparison of an input identifier with a word
// is `Tape::is_word` (token.hpp), with a keyword `Tape::is_keyword`.
#pragma once

#include "frame/base.hpp"

namespace abaq {

// Whether `r#word` is an identifier: every word but `_` and the path
// keywords `crate`, `self`, `super` and `Self`.
inline bool may_be_raw(Str word) noexcept {
    return word != Str("_") && word != Str("crate") && word != Str("self") &&
           word != Str("super") && word != Str("Self");
}

}  // namespace abaq
