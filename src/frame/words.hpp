// Rust's rules for words that the core needs beyond the host's: which words
// may be raw identifiers, and which are keywords. The comparison of an input
// identifier with a word is `Tape::is_word` (token.hpp), of a keyword
// `Tape::is_keyword`.
#pragma once

#include "frame/base.hpp"

namespace abaq {

// Whether `r#word` is an identifier: every word but `_` and the path
// keywords `crate`, `self`, `super` and `Self`.
inline bool may_be_raw(Str word) noexcept {
    return word != Str("_") && word != Str("crate") && word != Str("self") &&
           word != Str("super") && word != Str("Self");
}

// Whether `word` is a keyword of Rust, strict or reserved, in any edition
// from 2018 on (`async`, `await`, `dyn` and `try` since 2018, `gen` since
// 2024): a word that no plain identifier may be. The path keywords `crate`,
// `self`, `super` and `Self` are among them; `_` and the weak keywords
// (`union`, `macro_rules`, `raw`, `safe`, `default`, `auto`), which are
// identifiers where a path may stand, are not.
bool is_keyword(Str word) noexcept;

// Whether `word` is a keyword of some supported editions and a plain
// identifier in earlier ones (`gen`, reserved from 2024 on): a crate may be
// named so, and `r#word` names it in every edition.
inline bool is_later_keyword(Str word) noexcept {
    return word == Str("gen");
}

}  // namespace abaq
