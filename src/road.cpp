/*
 * Turns an item and a derive's options into the arguments that all its templates share. The
 * constructor checks the item in the derive's order, then derives the field reads, generics and
 * shared arguments from the results. The field type's bound is left to a callback, `write_bound`,
 * which expands its templates with those same arguments.
 */
#include "road.hpp"

namespace abaq {

// Each result is built in place, its checks in the road's order.
Road::Checked Road::check(const Item& item, const Host& host, RoadKind kind) {
    switch (kind) {
        case RoadKind::PathThenShape: {
            Checked c{kind, AbaqTraits::new_(item, host), false, Trees{}};
            c.newtype = newtype_inner(item, c.inner);
            return c;
        }
        case RoadKind::ShapeThenPath: {
            // A statement of its own, since braces evaluate left to right and would read the path
            // first: `#[abaq_traits = 5] enum E { A(i32) }` is refused here for its shape.
            const Trees inner = require_newtype(item);
            return Checked{kind, AbaqTraits::new_(item, host), true, inner};
        }
        case RoadKind::ShapeOnly: return Checked{kind, AbaqTraits{}, true, require_newtype(item)};
        case RoadKind::PathOnly: {
            Checked c{kind, AbaqTraits::new_(item, host), false, Trees{}};
            c.newtype = is_newtype(item, c.inner);
            return c;
        }
    }
    return Checked{};
}

// `generics_` takes `this` before `shared_` is built, and `write_bound` reads `shared_`, so the
// writer may run only after construction.
Road::Road(const Item& item, const Host& host, const Impls& impls)
    : item_(item),
      checked_(check(item, host, road_of(impls.derive))),
      borrows_(impls.borrows_field && checked_.newtype),
      field_(borrows_ ? FieldRead(item) : FieldRead()),
      bound_(impls.bound),
      bound_sized_(impls.self_size == SelfSize::Sized && relaxes_a_bound(item)),
      generics_(item, checked_.newtype ? Value::writer(&write_bound, this) : Value::none()),
      // In the order of `Shared`; what the road does not have is not given,
      // so that no template can name it.
      shared_{{{has_path(), checked_.traits},
               {true, item.name()},
               {checked_.newtype, checked_.inner},
               {borrows_, borrows_ ? field_.of_self() : Value::none()},
               {borrows_, borrows_ ? field_.of_other() : Value::none()},
               {true, Ident{impls.trait}},
               {true, generics_.attrs()},
               {true, generics_.params()},
               {true, generics_.args()},
               {true, generics_.where()}}} {}

void Road::write_bound(const void* self, Out& out) {
    static const Template trait_bound{"#Inner: #P::#Trait"};
    static const Template copy{", #Inner: ::core::marker::Copy"};
    static const Template sized{", #Inner: ::core::marker::Sized"};
    const auto& road = *static_cast<const Road*>(self);
    // The default names `#P`, which a `ShapeOnly` road does not give, so a derive on that road has
    // to supply its own bound.
    const Template& bound = road.bound_ != nullptr ? *road.bound_ : trait_bound;
    bound.expand(out, road.shared(), {});
    // The additions start with a comma, so a bound must end without one: trait `Zero` read through
    // a copy gives `#Inner: #P::Zero, #Inner: ::core::marker::Copy`.
    if (road.field_.copies) copy.expand(out, road.shared(), {});
    if (road.bound_sized_) sized.expand(out, road.shared(), {});
}

}  // namespace abaq
