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

Road::Road(const Item& item, const Host& host, const Impls& impls)
    : item_(item),
      checked_(check(item, host, road_of(impls.derive))),
      field_(impls.borrows_field && checked_.newtype ? FieldRead(item) : FieldRead()),
      bound_(impls.bound),
      generics_(item, checked_.newtype ? Value::writer(&write_bound, this) : Value::none()) {
    // The arguments of the methods first, those of the header after them:
    // a template's arguments are looked up in this order.
    if (has_path()) shared_[shared_count_++] = {"P", checked_.traits};
    shared_[shared_count_++] = {"Name", item.name()};
    if (checked_.newtype) shared_[shared_count_++] = {"Inner", checked_.inner};
    if (impls.borrows_field && checked_.newtype) {
        shared_[shared_count_++] = {"self_field", field_.of_self()};
        shared_[shared_count_++] = {"other_field", field_.of_other()};
    }
    trait_slot_ = shared_count_;
    shared_[shared_count_++] = {"Trait", Ident{impls.trait}};
    shared_[shared_count_++] = {"Attrs", generics_.attrs()};
    shared_[shared_count_++] = {"Params", generics_.params()};
    shared_[shared_count_++] = {"Args", generics_.args()};
    shared_[shared_count_++] = {"Where", generics_.where()};
}

void Road::set_trait(Str trait) noexcept {
    shared_[trait_slot_] = {"Trait", Ident{trait}};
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
