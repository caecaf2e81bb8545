// `Abaq`: the base numeric trait of a newtype; parsing by radix is forwarded
// to the field's type, whose error type the newtype shares.
#include "frame/quote.hpp"
#include "road.hpp"

namespace abaq::derives {

void abaq(const Item& item, const Host& host, Out& out) {
    static const Template impl{R"(
        #Attrs impl #Params #P::Abaq for #Name #Args #Where {
            type FromStrRadixErr = <#Inner as #P::Abaq>::FromStrRadixErr;
            #[inline]
            fn from_str_radix(s: &str, radix: u32) -> ::core::result::Result<Self, Self::FromStrRadixErr> {
                <#Inner as #P::Abaq>::from_str_radix(s, radix).map(#Name)
            }
        }
    )"};

    Road(item, host, {Derive::Abaq, "Abaq"}).write(out, impl);
}

}  // namespace abaq::derives
