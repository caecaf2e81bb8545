// `AbaqCast`: a newtype built from any value convertible to a primitive
// number, by the field type's own cast.
#include "frame/quote.hpp"
#include "road.hpp"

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

    const Road road(item, host, {Derive::AbaqCast, "AbaqCast"});
    // The method's own type parameter must not be one of the item's.
    Text storage;
    road.write(out, impl, {{"T", fresh_type_param(item, "T", storage)}});
}

}  // namespace abaq::derives
