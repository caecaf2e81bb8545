// What the core asks of its host during an invocation.
#pragma once

#include "abaq_derive.h"
#include "frame/base.hpp"
#include "frame/token.hpp"

namespace abaq {

class Host {
  public:
    explicit Host(const abaq_host* host) noexcept : host_(host) {}

    // Asks the host to make an identifier from `text` at the span of input
    // tree `span`. True when it accepts; otherwise false, with the host's
    // reason in `reason` (owned by the host until its next callback).
    bool make_ident(Str text, SpanId span, Str& reason) const;

  private:
    const abaq_host* host_;
};

}  // namespace abaq
