#include "road.hpp"

namespace abaq {

Road::Checked Road::check(const Item& item, const Host& host, RoadKind kind) {
    Checked c;
    c.kind = kind;
    switch (kind) {
        case RoadKind::PathThenShape:
            c.traits = AbaqTraits::new_(item, host);
            c.newtype = newtype_inner(item, c.inner);
            break;
        case RoadKind::ShapeThenPath:
            c.inner = require_newtype(item);
            c.newtype = true;
            c.traits = AbaqTraits::new_(item, host);
            break;
        case RoadKind::ShapeOnly:
            c.inner = require_newtype(item);
            c.newtype = true;
            break;
        case RoadKind::PathOnly:
            c.traits = AbaqTraits::new_(item, host);
            c.newtype = is_newtype(item, c.inner);
            break;
    }
    return c;
}

// An argument that the road does not have keeps its place with an empty
// name, which no placeholder has.
Road::Road(const Item& item, const Host& host, const Impls& impls)
    : item_(item),
      checked_(check(item, host, road_of(impls.derive))),
      borrows_(impls.borrows_field && checked_.newtype),
      field_(borrows_ ? FieldRead(item) : FieldRead()),
      bound_(impls.bound),
      generics_(item, checked_.newtype ? Value::writer(&write_bound, this) : Value::none()),
      // The arguments of the methods first, those of the header after them:
      // a template's arguments are looked up in this order.
      shared_{{has_path() ? Str("P") : Str(), checked_.traits},
              {"Name", item.name()},
              {checked_.newtype ? Str("Inner") : Str(), checked_.inner},
              {borrows_ ? Str("self_field") : Str(), field_.of_self()},
              {borrows_ ? Str("other_field") : Str(), field_.of_other()},
              {"Trait", Ident{impls.trait}},
              {"Attrs", generics_.attrs()},
              {"Params", generics_.params()},
              {"Args", generics_.args()},
              {"Where", generics_.where()}} {}

void Road::set_trait(Str trait) noexcept {
    shared_[trait_slot] = {"Trait", Ident{trait}};
}

void Road::write_bound(const void* self, Out& out) {
    static const Template trait_bound{"#Inner: #P::#Trait"};
    static const Template copy{", #Inner: ::core::marker::Copy"};
    const auto& road = *static_cast<const Road*>(self);
    const Template& bound = road.bound_ != nullptr ? *road.bound_ : trait_bound;
    bound.expand(out, road.shared(), {});
    if (road.field_.copies) copy.expand(out, road.shared(), {});
}

}  // namespace abaq
