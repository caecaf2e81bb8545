// `AbaqCast`: a newtype built from any value convertible to a primitive
// number, by the field type's own cast.
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/generics.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq::derives {

void abaq_cast(const Item& item, const Host& host, Out& out) {
    static const Template impl{R"(
        #Attrs impl #Params #P::AbaqCast for #Name #Args #Where {
            #[inline]
            fn from<#T: #P::ToPrimitive>(n: #T) -> ::core::option::Option<Self> {
                <#Inner as #P::AbaqCast>::from(n).map(#Name)
            }
        }
    )"};

    const Trees inner = require_newtype(item);
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    const TraitBound bound{inner, traits.ident, "AbaqCast"};
    const ImplGenerics generics(item, bound.value());
    // The method's own type parameter must not be one of the item's.
    Text storage;
    const Ident param = fresh_type_param(item, "T", storage);
    traits.wrap(
        out, emit([&](Out& o) {
            impl.expand(o, generics.header(), {{"P", traits}, {"T", param}, {"Inner", inner}});
        }));
}

}  // namespace abaq::derives
