// The identifier through which generated code names the trait library, and
// the anonymous-const wrapper that makes the default one resolve.
#pragma once

#include "frame/base.hpp"
#include "frame/host.hpp"
#include "frame/item.hpp"
#include "frame/quote.hpp"
#include "frame/token.hpp"

namespace abaq {

struct AbaqTraits {
    Ident ident{"_abaq_traits", call_site};  // the path identifier
    bool explicit_ = false;                  // set when `ident` came from `#[abaq_traits = "..."]`
    Text value;                              // the text of an explicit `ident`

    // Reads the item's outer attributes: the first `abaq_traits` attribute
    // decides. Aborts on a malformed one, or when the host rejects its value
    // as an identifier.
    static AbaqTraits new_(const Item& item, const Host& host);

    // The emission of the path identifier into a template.
    Ident to_tokens() const noexcept { return ident; }

    // Writes `output`: inside `anon_const_trick` for the default path, as it
    // is for an explicit one.
    void wrap(Out& out, Value output) const;
};

// `const _: () = { extern crate abaq_traits as _abaq_traits; «output» };`. No
// lint attribute: the code inside gives no lint anything to say, and an
// `allow` would break a crate that forbids the lint it names.
void anon_const_trick(Out& out, Value output);

}  // namespace abaq
