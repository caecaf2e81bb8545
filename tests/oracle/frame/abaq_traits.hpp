// The identifier through which generated code names the trait library, and
// the anonymous-const wrapper that makes the default one resolve.
#pragma once

#include "frame/host.hpp"
#include "frame/item.hpp"
#include "frame/token.hpp"

namespace abaq_oracle {

struct AbaqTraits {
    TokenTree ident;         // the path identifier
    bool explicit_ = false;  // set when `ident` came from `#[abaq_traits = "..."]`

    // Reads the item's outer attributes: the first `abaq_traits` attribute
    // decides. Aborts on a malformed one, or when the host rejects its value
    // as an identifier.
    static AbaqTraits new_(const DeriveInput& item, const Host& host);

    // The emission of the path identifier into a template.
    const TokenTree& to_tokens() const noexcept { return ident; }

    // Default path: `anon_const_trick(output)`; explicit path: `output` as is.
    TokenStream wrap(TokenStream output) const;
};

// `#[allow(...)] const _: () = { extern crate abaq_traits as _abaq_traits; «output» };`
TokenStream anon_const_trick(TokenStream output);

}  // namespace abaq_oracle
