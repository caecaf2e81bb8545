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

void write_impl(const Road& road, Value methods, Out& out) {
    static const Template impl{R"(
        #Attrs impl #Params #P::#Trait for #Name #Args #Where {
            #methods
        }
    )"};
    impl.expand(out, road.shared(), {{"methods", methods}});
}

void newtype_form(const Road& road, const Template& method, Str Primitive::*name, Out& out) {
    auto methods = [&](Out& o) {
        method.reserve(o, sizeof primitives / sizeof primitives[0]);
        for (const Primitive& prim : primitives)
            method.expand(o, road.shared(),
                          {{"method", Ident{prim.*name}}, {"prim", Ident{prim.type}}});
    };
    write_impl(road, emit(methods), out);
}

void neither(const Item& item, Str trait) {
    Text name;
    display(name, *item.tape, item.ident);
    abort_with(messages::neither(trait, name.str()));
}

}  // namespace abaq::conversions
