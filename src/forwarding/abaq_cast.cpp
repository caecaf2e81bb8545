// `AbaqCast`: a newtype built from any value convertible to a primitive
// number, by the field type's own cast.
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq::derives {

void abaq_cast(const Item& item, const Host& host, Out& out) {
    static const Template impl{R"(
        impl #P::AbaqCast for #Name {
            #[inline]
            fn from<T: #P::ToPrimitive>(n: T) -> ::core::option::Option<Self> {
                <#Inner as #P::AbaqCast>::from(n).map(#Name)
            }
        }
    )"};

    const Trees inner = require_newtype(item);
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    traits.wrap(out, emit([&](Out& o) {
                    impl.expand(o, {{"P", traits}, {"Name", item.name()}, {"Inner", inner}});
                }));
}

}  // namespace abaq::derives
