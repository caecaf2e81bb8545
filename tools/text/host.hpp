// A host of the core's own for the text side: it accepts exactly the texts
// that are Rust identifiers (keywords included, raw identifiers not) and
// otherwise answers with `messages::invalid_identifier`. Used by the
// expander, tests and fuzzer; the compiler's adapter is the other host.
#pragma once

#include "abaq_derive.h"

namespace abaq {

const abaq_host* text_host() noexcept;

}  // namespace abaq
