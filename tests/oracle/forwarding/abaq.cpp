// `Abaq`: the base numeric trait of a newtype; parsing by radix is forwarded
// to the field's type, whose error type the newtype shares.
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq_oracle::derives {

TokenStream abaq(const DeriveInput& item, const Host& host) {
    static const Template impl{R"(
        impl #P::Abaq for #Name {
            type FromStrRadixErr = <#Inner as #P::Abaq>::FromStrRadixErr;
            #[inline]
            fn from_str_radix(s: &str, radix: u32) -> ::core::result::Result<Self, Self::FromStrRadixErr> {
                <#Inner as #P::Abaq>::from_str_radix(s, radix).map(#Name)
            }
        }
    )"};

    const Type inner = require_newtype(item.data);
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    return traits.wrap(impl({{"P", traits}, {"Name", item.ident}, {"Inner", inner.tokens}}));
}

}  // namespace abaq_oracle::derives
