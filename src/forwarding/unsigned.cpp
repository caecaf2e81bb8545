// `Unsigned` is a marker: an empty implementation for any item. A newtype's
// field type must be unsigned too; other items add no bound.
#include "frame/quote.hpp"
#include "road.hpp"

namespace abaq::derives {

void unsigned_(const Item& item, const Host& host, Out& out) {
    static const Template impl{"#Attrs impl #Params #P::Unsigned for #Name #Args #Where {}"};

    Road(item, host, {Derive::Unsigned, "Unsigned"}).write(out, impl);
}

}  // namespace abaq::derives
