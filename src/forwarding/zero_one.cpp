// `Zero` and `One`: the additive and the multiplicative identity of a newtype,
// forwarded to its field. One generator; the two traits differ only in names.
#include "frame/quote.hpp"
#include "road.hpp"

namespace abaq::derives {
namespace {

struct Identity {
    Derive derive = Derive::Zero;
    Str trait;        // `Zero`
    Str constructor;  // `zero`
    Str predicate;    // `is_zero`
};

enum class Which { Zero, One };

constexpr Identity identities[] = {
    {Derive::Zero, "Zero", "zero", "is_zero"},
    {Derive::One, "One", "one", "is_one"},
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

    const Identity& names = identities[static_cast<int>(which)];
    Road(item, host, {names.derive, names.trait, true})
        .write(out, impl,
               {{"constructor", Ident{names.constructor}}, {"predicate", Ident{names.predicate}}});
}

}  // namespace

void zero(const Item& item, const Host& host, Out& out) {
    identity(item, host, Which::Zero, out);
}

void one(const Item& item, const Host& host, Out& out) {
    identity(item, host, Which::One, out);
}

}  // namespace abaq::derives
