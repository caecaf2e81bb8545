// `Signed` forwards the five sign operations of a newtype to its field.
// `Unsigned` is a marker: an empty implementation for any item.
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/generics.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq::derives {

void signed_(const Item& item, const Host& host, Out& out) {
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

    const Trees inner = require_newtype(item);
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    const FieldRead field(item);
    const TraitBound bound{inner, traits.ident, "Signed", field.copies};
    const ImplGenerics generics(item, bound.value());
    traits.wrap(out, emit([&](Out& o) {
                    impl.expand(o, generics.header(),
                                {{"P", traits},
                                 {"Inner", inner},
                                 {"self_field", field.of_self()},
                                 {"other_field", field.of_other()}});
                }));
}

void unsigned_(const Item& item, const Host& host, Out& out) {
    static const Template impl{"#Attrs impl #Params #P::Unsigned for #Name #Args #Where {}"};

    // No shape check: every item can carry the marker. A newtype's field
    // must be unsigned too; other items add no bound.
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    const Fields& fields = item.data.fields;
    const bool newtype = item.data.kind == Data::Kind::Struct &&
                         fields.kind == Fields::Kind::Unnamed && fields.size() == 1;
    const TraitBound bound{newtype ? item.trees(item.fields[fields.fields.begin].ty) : Trees{},
                           traits.ident, "Unsigned"};
    const ImplGenerics generics(item, newtype ? bound.value() : Value::none());
    traits.wrap(out, emit([&](Out& o) { impl.expand(o, generics.header(), {{"P", traits}}); }));
}

}  // namespace abaq::derives
