// `AbaqOps`: the five arithmetic operators of the core library for a newtype,
// each forwarded to the field. The traits are named by their absolute paths,
// so no trait-crate path is read and nothing is wrapped.
#include <string_view>

#include "entry.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq_oracle::derives {
namespace {

struct Operator {
    std::string_view trait;
    std::string_view method;
};

constexpr Operator operators[] = {
    {"Add", "add"}, {"Sub", "sub"}, {"Mul", "mul"}, {"Div", "div"}, {"Rem", "rem"},
};

}  // namespace

TokenStream abaq_ops(const DeriveInput& item, const Host&) {
    static const Template impl{R"(
        impl ::core::ops::#Trait for #Name {
            type Output = Self;
            #[inline]
            fn #method(self, other: Self) -> Self {
                #Name(<#Inner as ::core::ops::#Trait>::#method(self.0, other.0))
            }
        }
    )"};

    const Type inner = require_newtype(item.data);
    TokenStream out;
    for (const Operator& op : operators) {
        impl.expand(out, {{"Trait", TokenTree::ident(op.trait)},
                          {"Name", item.ident},
                          {"method", TokenTree::ident(op.method)},
                          {"Inner", inner.tokens}});
    }
    return out;
}

}  // namespace abaq_oracle::derives
