/*
 * Checks an item's shape for the conversion derives, looks up primitive rows and wraps finished
 * methods in an impl. A rejected item ends in abort_with, so unit_enum_repr returns only for an
 * enum of unit variants. write_impl fills in the methods and takes the other placeholders from the
 * context.
 */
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
    // Reached only by a type outside the table: the caller then gets the `i64` row, with no error.
    return primitives[0];
}

void write_impl(const ImplContext& context, Value methods, Out& out) {
    static const StaticTemplate impl{R"(
        #Attrs impl #Params #TraitCrate::#Trait for #Name #Args #Where {
            #methods
        }
    )"};
    impl.expand(out, context.shared(), {{"methods", methods}});
}

namespace {

void write_turbofish(const void* context, Out& out) {
    static const StaticTemplate turbofish{"#Name::#Args"};
    turbofish.expand(out, static_cast<const ImplContext*>(context)->shared(), {});
}

}  // namespace

Repr unit_enum_repr(const Item& item, Str trait) {
    if (item.data.kind != Data::Kind::Enum) neither(item, trait);
    require_unit_variants(item, trait);
    return read_repr(item);
}

Value wide_cast_path(const ImplContext& context) noexcept {
    const Item& item = context.item();
    // The generic case keeps the context's address, which write_turbofish casts back, so the
    // context must outlive the expansion of this value.
    return item.is_generic() ? Value::writer(&write_turbofish, &context) : Value(item.name());
}

void neither(const Item& item, Str trait) {
    Text name;
    display(name, *item.tape, item.ident);
    abort_with(messages::neither(trait, name.str()));
}

}  // namespace abaq::conversions
