// `AbaqOps`: the five arithmetic operators of the core library for a newtype,
// each forwarded to the field. The traits are named by their absolute paths,
// so no trait-crate path is read and nothing is wrapped.
#include "entry.hpp"
#include "frame/generics.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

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

void abaq_ops(const Item& item, const Host&, Out& out) {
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

    const Trees inner = require_newtype(item);
    for (const Operator& op : operators) {
        auto needs = [&](Out& o) {
            bound.expand(o, {{"Inner", inner}, {"Trait", Ident{op.trait}}});
        };
        const ImplGenerics generics(item, emit(needs));
        impl.expand(out, generics.header(),
                    {{"Trait", Ident{op.trait}}, {"method", Ident{op.method}}, {"Inner", inner}});
    }
}

}  // namespace abaq::derives
