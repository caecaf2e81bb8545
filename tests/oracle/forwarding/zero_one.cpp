// `Zero` and `One`: the additive and the multiplicative identity of a newtype,
// forwarded to its field. One generator; the two traits differ only in names.
#include <string_view>

#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq_oracle::derives {
namespace {

struct Identity {
    std::string_view trait;        // `Zero`
    std::string_view constructor;  // `zero`
    std::string_view predicate;    // `is_zero`
};

// The values index identities, so both must keep the same order.
enum class Which { Zero, One };

constexpr Identity identities[] = {
    {"Zero", "zero", "is_zero"},
    {"One", "one", "is_one"},
};

// Fills one template for either trait. For Which::One and a newtype N over f64, the constructor
// becomes one() returning N(<f64 as ...::One>::one()), and the predicate is_one passes &self.0 to
// the field's own is_one.
TokenStream identity(const DeriveInput& item, const Host& host, Which which) {
    static const Template impl{R"(
        impl #P::#Trait for #Name {
            #[inline]
            fn #constructor() -> Self {
                #Name(<#Inner as #P::#Trait>::#constructor())
            }
            #[inline]
            fn #predicate(&self) -> bool {
                <#Inner as #P::#Trait>::#predicate(&self.0)
            }
        }
    )"};

    // The shape is checked before the attribute is read, so an item wrong in both ways is refused
    // for its shape.
    const Type inner = require_newtype(item.data);
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    // The static template is shared by both traits, so everything that differs between them must
    // come in through these names.
    const Identity& names = identities[static_cast<int>(which)];
    return traits.wrap(impl({{"P", traits},
                             {"Trait", TokenTree::ident(names.trait)},
                             {"Name", item.ident},
                             {"constructor", TokenTree::ident(names.constructor)},
                             {"Inner", inner.tokens},
                             {"predicate", TokenTree::ident(names.predicate)}}));
}

}  // namespace

TokenStream zero(const DeriveInput& item, const Host& host) {
    return identity(item, host, Which::Zero);
}

TokenStream one(const DeriveInput& item, const Host& host) {
    return identity(item, host, Which::One);
}

}  // namespace abaq_oracle::derives
