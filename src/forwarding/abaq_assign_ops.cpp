// `AbaqAssignOps`: the five assigning operators of the core library for a
// newtype, each forwarded to the field. Like `AbaqOps`, the traits are named
// by their absolute paths, so no trait-crate path is read and nothing is
// wrapped.
#include "frame/quote.hpp"
#include "road.hpp"

namespace abaq::derives {
namespace {

struct AssignOperator {
    Str trait;
    Str method;
};

constexpr AssignOperator assign_operators[] = {
    {"AddAssign", "add_assign"}, {"SubAssign", "sub_assign"}, {"MulAssign", "mul_assign"},
    {"DivAssign", "div_assign"}, {"RemAssign", "rem_assign"},
};

}  // namespace

void abaq_assign_ops(const Item& item, const Host& host, Out& out) {
    static const Template impl{R"(
        #Attrs impl #Params ::core::ops::#Trait for #Name #Args #Where {
            #[inline]
            fn #method(&mut self, other: Self) {
                <#Inner as ::core::ops::#Trait>::#method(&mut self.0, other.0)
            }
        }
    )"};
    // The field of a packed item may be misaligned and takes no reference:
    // the operator works on a copy, which goes back into the field.
    static const Template packed{R"(
        #Attrs impl #Params ::core::ops::#Trait for #Name #Args #Where {
            #[inline]
            fn #method(&mut self, other: Self) {
                let mut field = self.0;
                <#Inner as ::core::ops::#Trait>::#method(&mut field, other.0);
                self.0 = field;
            }
        }
    )"};

    static const Template bound{"#Inner: ::core::ops::#Trait"};

    Road road(item, host,
              {Derive::AbaqAssignOps, assign_operators[0].trait, true, &bound, SelfSize::Sized});
    const Template& each = road.copies_field() ? packed : impl;
    for (const AssignOperator& op : assign_operators) {
        road.set_trait(op.trait);
        road.write(out, each, {{"method", Ident{op.method}}});
    }
}

}  // namespace abaq::derives
