#include "conversions/primitives.hpp"

#include "frame/abort.hpp"
#include "frame/messages.hpp"

namespace abaq::conversions {

void require_unit_variants(const Item& item, Str trait) {
    for (const Variant& variant : item.variants_of(item.data)) {
        if (variant.fields.kind == Fields::Kind::Unit) continue;
        Text name;
        display(name, *item.tape, item.ident);
        Text variant_name;
        display(variant_name, *item.tape, variant.ident);
        abort_with(messages::not_unitary(trait, name.str(), variant_name.str()));
    }
}

const Primitive& primitive(Str type) noexcept {
    for (const Primitive& prim : primitives)
        if (prim.type == type) return prim;
    return primitives[0];
}

void neither(const Item& item, Str trait) {
    Text name;
    display(name, *item.tape, item.ident);
    abort_with(messages::neither(trait, name.str()));
}

}  // namespace abaq::conversions
