// `AbaqOps`: the five arithmetic operators of the core library for a newtype,
// each forwarded to the field. The traits are named by their absolute paths,
// so no trait-crate path is read and nothing is wrapped.
#include "frame/quote.hpp"
#include "road.hpp"

namespace abaq::derives {
namespace {

struct Operator {
    Str trait;
    Str method;
};

constexpr Operator operators[] = {
    {"Add", "add"}, {"Sub", "sub"}, {"Mul", "mul"}, {"Div", "div"}, {"Rem", "rem"},
};

}  // namespace

void abaq_ops(const Item& item, const Host& host, Out& out) {
    static const Template impl{R"(
        #Attrs impl #Params ::core::ops::#Trait for #Name #Args #Where {
            type Output = Self;
            #[inline]
            fn #method(self, other: Self) -> Self {
                #Name(<#Inner as ::core::ops::#Trait>::#method(self.0, other.0))
            }
        }
    )"};

    // The field's own operator, with the field's type as its output.
    static const Template bound{"#Inner: ::core::ops::#Trait<Output = #Inner>"};

    Road road(item, host, {Derive::AbaqOps, operators[0].trait, false, &bound, SelfSize::Sized});
    for (const Operator& op : operators) {
        road.set_trait(op.trait);
        road.write(out, impl, {{"method", Ident{op.method}}});
    }
}

}  // namespace abaq::derives
