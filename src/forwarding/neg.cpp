// `Neg`: the core library's negation for a newtype, forwarded to the field
// (read by value, so a packed item needs nothing more). The trait is named by
// its absolute path: no trait-crate path, no wrapper.
#include "frame/quote.hpp"
#include "road.hpp"

namespace abaq::derives {

void neg(const Item& item, const Host& host, Out& out) {
    static const Template impl{R"(
        #Attrs impl #Params ::core::ops::Neg for #Name #Args #Where {
            type Output = Self;
            #[inline]
            fn neg(self) -> Self {
                #Name(<#Inner as ::core::ops::Neg>::neg(self.0))
            }
        }
    )"};

    // The field's own negation, with the field's type as its output.
    static const Template bound{"#Inner: ::core::ops::Neg<Output = #Inner>"};

    Road(item, host, {Derive::Neg, "Neg", false, &bound, SelfSize::Sized}).write(out, impl);
}

}  // namespace abaq::derives
