#include "impl_context.hpp"

namespace abaq {

// Each result is built in place, its checks in their order.
ImplContext::Checked ImplContext::check(const Item& item, const Host& host, CheckOrder kind) {
    switch (kind) {
        case CheckOrder::PathThenShape: {
            Checked c{kind, AbaqTraits::read(item, host), false, Trees{}};
            c.newtype = newtype_inner(item, c.inner);
            return c;
        }
        case CheckOrder::ShapeThenPath: {
            const Trees inner = require_newtype(item);
            return Checked{kind, AbaqTraits::read(item, host), true, inner};
        }
        case CheckOrder::ShapeOnly: return Checked{kind, AbaqTraits{}, true, require_newtype(item)};
        case CheckOrder::PathOnly: {
            Checked c{kind, AbaqTraits::read(item, host), false, Trees{}};
            c.newtype = is_newtype(item, c.inner);
            return c;
        }
    }
    return Checked{};
}

ImplContext::ImplContext(const Item& item, const Host& host, const ImplOptions& options)
    : item_(item),
      checked_(check(item, host, check_order_of(options.derive))),
      field_(options.borrows_field && checked_.newtype ? FieldRead(item) : FieldRead()),
      bound_sized_(options.self_size == SelfSize::Sized && relaxes_a_bound(item)),
      generics_(item, checked_.newtype ? Value(bound_) : Value::none()),
      // In the order of `Shared`; what the context does not have is not
      // given, so that no template can name it.
      shared_{{{has_path(), checked_.traits},
               {true, item.name()},
               {checked_.newtype, checked_.inner},
               {true, Ident{options.trait}},
               {true, generics_.attrs()},
               {true, generics_.params()},
               {true, generics_.args()},
               {true, generics_.where()},
               {true, generics_.lifetime()},
               {true, generics_.lifetime_params()}}} {}

void ImplContext::set_bound(const Template& bound) {
    static const Template copy{", #Inner: ::core::marker::Copy"};
    static const Template sized{", #Inner: ::core::marker::Sized"};
    // Only a generic item's impls have a where clause.
    if (!checked_.newtype || !item_.is_generic()) return;
    bound_.clear();
    bound.expand(bound_, shared_, {});
    if (field_.copies) copy.expand(bound_, shared_, {});
    if (bound_sized_) sized.expand(bound_, shared_, {});
}

}  // namespace abaq
