// `AbaqCast`: a newtype built from any value convertible to a primitive
// number, by the field type's own cast.
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq_oracle::derives {

TokenStream abaq_cast(const DeriveInput& item, const Host& host) {
    static const Template impl{R"(
        impl #P::AbaqCast for #Name {
            #[inline]
            fn from<T: #P::ToPrimitive>(n: T) -> ::core::option::Option<Self> {
                <#Inner as #P::AbaqCast>::from(n).map(#Name)
            }
        }
    )"};

    const Type inner = require_newtype(item.data);
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    return traits.wrap(impl({{"P", traits}, {"Name", item.ident}, {"Inner", inner.tokens}}));
}

}  // namespace abaq_oracle::derives
