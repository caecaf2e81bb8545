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

namespace {

void write_turbofish(const void* road, Out& out) {
    static const Template turbofish{"#Name::#Args"};
    turbofish.expand(out, static_cast<const Road*>(road)->shared(), {});
}

void newtype_form(const Road& road, const Forms& forms, Out& out) {
    const Template& method = *forms.newtype_method;
    auto methods = [&](Out& o) {
        method.reserve(o, sizeof primitives / sizeof primitives[0]);
        for (const Primitive& prim : primitives)
            method.expand(o, road.shared(),
                          {{"method", Ident{prim.*forms.name}}, {"prim", Ident{prim.type}}});
    };
    write_impl(road, emit(methods), out);
}

}  // namespace

void derive(const Item& item, const Host& host, const Forms& forms, Out& out) {
    const Road road(item, host, {forms.derive, forms.trait, forms.borrows_field});
    if (road.newtype()) {
        road.write(out, [&](Out& o) { newtype_form(road, forms, o); });
    } else if (item.data.kind == Data::Kind::Enum) {
        require_unit_variants(item, forms.trait);
        const Repr repr = read_repr(item);
        if (repr.is_128()) {
            road.write(out, [&](Out& o) { forms.form_128(road, repr.int_type, o); });
        } else {
            road.write(out, [&](Out& o) { forms.enum_form(road, o); });
        }
    } else {
        neither(item, forms.trait);
    }
}

Value wide_cast_path(const Road& road) noexcept {
    const Item& item = road.item();
    return item.is_generic() ? Value::writer(&write_turbofish, &road) : Value(item.name());
}

void neither(const Item& item, Str trait) {
    Text name;
    display(name, *item.tape, item.ident);
    abort_with(messages::neither(trait, name.str()));
}

}  // namespace abaq::conversions
