// Renderings of token streams.
#pragma once

#include <string>

#include "text/tree.hpp"

namespace abaq {

// Canonical one-line rendering for tests: tokens separated by one space,
// except that a joint punctuation is followed by `~` (so `::` reads `:~:`);
// groups as `( … )`, `{ … }`, `[ … ]`, invisible ones as `« … »`, empty ones
// as `()`, `{}`, `[]`.
std::string render(const TokenStream& tokens);

// The same with spans: a token taken from input tree k is suffixed `@k`; a
// created token with the span of input tree k is suffixed `^k` (a group's
// suffix follows its opening delimiter: `(@3 … )`); call-site tokens carry
// no suffix.
std::string render_spans(const TokenStream& tokens);

// Rust source text: tokens separated by spaces, joint punctuation glued to
// what follows, so that lexing the text gives the same tokens back.
std::string to_source(const TokenStream& tokens);

}  // namespace abaq
