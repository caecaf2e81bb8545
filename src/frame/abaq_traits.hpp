// The identifier through which generated code names the trait library, and
// the anonymous-const wrapper that makes the default one resolve.
#pragma once

#include "frame/base.hpp"
#include "frame/host.hpp"
#include "frame/item.hpp"
#include "frame/quote.hpp"
#include "frame/token.hpp"

namespace abaq {

class AbaqTraits {
  public:
    // Reads the item's outer attributes: the first `abaq_traits` attribute
    // decides. Aborts on a malformed one, or when the host rejects its value
    // as an identifier.
    static AbaqTraits read(const Item& item, const Host& host);

    // The path identifier: `_abaq_traits` at the call site, or the helper
    // attribute's value with its literal's span. A value that only later
    // editions reserve (`gen`) is written raw, so that it names the same
    // crate in every edition.
    Ident ident() const noexcept {
        if (!explicit_) return Ident{"_abaq_traits", call_site};
        return Ident{value_.str(), span_, raw_};
    }
    // Whether the path came from `#[abaq_traits = "..."]`.
    bool is_explicit() const noexcept { return explicit_; }

    // The emission of the path identifier into a template.
    Ident to_tokens() const noexcept { return ident(); }

    // Writes `output`: inside `anon_const_trick` for the default path, as it
    // is for an explicit one.
    void wrap(Out& out, Value output) const;

  private:
    Text value_;  // an explicit path's text, which `ident()` views
    SpanId span_ = call_site;
    bool explicit_ = false;
    bool raw_ = false;
};

// `const _: () = { extern crate abaq_traits as _abaq_traits; «output» };`. No
// lint attribute: the code inside gives no lint anything to say, and an
// `allow` would break a crate that forbids the lint it names.
void anon_const_trick(Out& out, Value output);

}  // namespace abaq
