// `Abaq`: the base numeric trait of a newtype; parsing by radix is forwarded
// to the field's type, whose error type the newtype shares.
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/generics.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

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

    const Trees inner = require_newtype(item);
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    const TraitBound bound{inner, traits.ident, "Abaq"};
    const ImplGenerics generics(item, bound.value());
    traits.wrap(out, emit([&](Out& o) {
                    impl.expand(o, generics.header(), {{"P", traits}, {"Inner", inner}});
                }));
}

}  // namespace abaq::derives
