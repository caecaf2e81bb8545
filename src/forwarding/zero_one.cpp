// `Zero` and `One`: the additive and the multiplicative identity of a newtype,
// forwarded to its field. One generator; the two traits differ only in names.
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/generics.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq::derives {
namespace {

struct Identity {
    Str trait;        // `Zero`
    Str constructor;  // `zero`
    Str predicate;    // `is_zero`
};

enum class Which { Zero, One };

constexpr Identity identities[] = {
    {"Zero", "zero", "is_zero"},
    {"One", "one", "is_one"},
};

void identity(const Item& item, const Host& host, Which which, Out& out) {
    static const Template impl{R"(
        #Attrs impl #Params #P::#Trait for #Name #Args #Where {
            #[inline]
            fn #constructor() -> Self {
                #Name(<#Inner as #P::#Trait>::#constructor())
            }
            #[inline]
            fn #predicate(&self) -> bool {
                <#Inner as #P::#Trait>::#predicate(&#self_field)
            }
        }
    )"};

    const Trees inner = require_newtype(item);
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    const Identity& names = identities[static_cast<int>(which)];
    const FieldRead field(item);
    const TraitBound bound{inner, traits.ident, names.trait, field.copies};
    const ImplGenerics generics(item, bound.value());
    traits.wrap(out, emit([&](Out& o) {
                    impl.expand(o, generics.header(),
                                {{"P", traits},
                                 {"Trait", Ident{names.trait}},
                                 {"constructor", Ident{names.constructor}},
                                 {"Inner", inner},
                                 {"predicate", Ident{names.predicate}},
                                 {"self_field", field.of_self()}});
                }));
}

}  // namespace

void zero(const Item& item, const Host& host, Out& out) {
    identity(item, host, Which::Zero, out);
}

void one(const Item& item, const Host& host, Out& out) {
    identity(item, host, Which::One, out);
}

}  // namespace abaq::derives
