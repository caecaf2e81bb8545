// `AbaqOps`: the five arithmetic operators of the core library for a newtype,
// each forwarded to the field. The traits are named by their absolute paths,
// so no trait-crate path is read and nothing is wrapped.
#include "entry.hpp"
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
        impl ::core::ops::#Trait for #Name {
            type Output = Self;
            #[inline]
            fn #method(self, other: Self) -> Self {
                #Name(<#Inner as ::core::ops::#Trait>::#method(self.0, other.0))
            }
        }
    )"};

    const Trees inner = require_newtype(item);
    for (const Operator& op : operators) {
        impl.expand(out, {{"Trait", Ident{op.trait}},
                          {"Name", item.name()},
                          {"method", Ident{op.method}},
                          {"Inner", inner}});
    }
}

}  // namespace abaq::derives
