// `Signed` forwards the five sign operations of a newtype to its field.
#include "frame/quote.hpp"
#include "road.hpp"

namespace abaq::derives {

void signed_(const Item& item, const Host& host, Out& out) {
    // The three methods that yield Self wrap the field's result in #Name again, while the two
    // predicates hand back the field's bool as it is. abs_sub reads a field on both sides, hence
    // #other_field.
    static const Template impl{R"(
        #Attrs impl #Params #P::Signed for #Name #Args #Where {
            #[inline]
            fn abs(&self) -> Self {
                #Name(<#Inner as #P::Signed>::abs(&#self_field))
            }
            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                #Name(<#Inner as #P::Signed>::abs_sub(&#self_field, &#other_field))
            }
            #[inline]
            fn signum(&self) -> Self {
                #Name(<#Inner as #P::Signed>::signum(&#self_field))
            }
            #[inline]
            fn is_positive(&self) -> bool {
                <#Inner as #P::Signed>::is_positive(&#self_field)
            }
            #[inline]
            fn is_negative(&self) -> bool {
                <#Inner as #P::Signed>::is_negative(&#self_field)
            }
        }
    )"};

    // Unlike a template with names of its own, this one passes no extra arguments, so every
    // placeholder in it must be one that Road binds.
    Road(item, host, {Derive::Signed, "Signed", true}).write(out, impl);
}

}  // namespace abaq::derives
