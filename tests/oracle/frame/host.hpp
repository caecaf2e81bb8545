// What the core asks of its host during an invocation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/token.hpp"
#include "oracle.h"

namespace abaq_oracle {

class Host {
  public:
    explicit Host(const abaq_host* host) noexcept : host_(host) {}

    // Asks the host to make an identifier from `text` at the span of input
    // tree `span`: nothing when it accepts, else the host's reason.
    std::optional<std::string> make_ident(std::string_view text, SpanId span) const;

  private:
    const abaq_host* host_;
};

// A host of the core's own: it accepts exactly the texts that are Rust
// identifiers (keywords included, raw identifiers not) and otherwise answers
// with `messages::invalid_identifier`. Used by the expander, tests and fuzzer.
const abaq_host* text_host() noexcept;

}  // namespace abaq_oracle
