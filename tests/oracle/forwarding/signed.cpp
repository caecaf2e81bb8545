// `Signed` forwards the five sign operations of a newtype to its field.
// `Unsigned` is a marker: an empty implementation for any item.
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq_oracle::derives {

TokenStream signed_(const DeriveInput& item, const Host& host) {
    static const Template impl{R"(
        impl #P::Signed for #Name {
            #[inline]
            fn abs(&self) -> Self {
                #Name(<#Inner as #P::Signed>::abs(&self.0))
            }
            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                #Name(<#Inner as #P::Signed>::abs_sub(&self.0, &other.0))
            }
            #[inline]
            fn signum(&self) -> Self {
                #Name(<#Inner as #P::Signed>::signum(&self.0))
            }
            #[inline]
            fn is_positive(&self) -> bool {
                <#Inner as #P::Signed>::is_positive(&self.0)
            }
            #[inline]
            fn is_negative(&self) -> bool {
                <#Inner as #P::Signed>::is_negative(&self.0)
            }
        }
    )"};

    const Type inner = require_newtype(item.data);
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    return traits.wrap(impl({{"P", traits}, {"Name", item.ident}, {"Inner", inner.tokens}}));
}

TokenStream unsigned_(const DeriveInput& item, const Host& host) {
    static const Template impl{"impl #P::Unsigned for #Name {}"};

    // No shape check: every item can carry the marker.
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    return traits.wrap(impl({{"P", traits}, {"Name", item.ident}}));
}

}  // namespace abaq_oracle::derives
