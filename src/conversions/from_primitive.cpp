// `FromPrimitive`: a newtype forwards the fourteen conversions to its field;
// a unit-only enum matches the number against each variant's value.
#include "conversions/primitives.hpp"
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/generics.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq::derives {
namespace {

constexpr Str trait_name = "FromPrimitive";

void newtype_form(const Item& item, const AbaqTraits& traits, Trees inner, Out& out) {
    static const Template method{R"(
        #[inline]
        fn #method(n: #prim) -> ::core::option::Option<Self> {
            <#Inner as #P::FromPrimitive>::#method(n).map(#Name)
        }
    )"};
    static const Template impl{R"(
        #Attrs impl #Params #P::FromPrimitive for #Name #Args #Where {
            #methods
        }
    )"};

    const TraitBound bound{inner, traits.ident, trait_name};
    const ImplGenerics generics(item, bound.value());
    auto methods = [&](Out& o) {
        method.reserve(o, sizeof conversions::primitives / sizeof conversions::primitives[0]);
        for (const conversions::Primitive& prim : conversions::primitives) {
            method.expand(o, {{"method", Ident{prim.from}},
                              {"prim", Ident{prim.type}},
                              {"Inner", inner},
                              {"P", traits},
                              {"Name", item.name()}});
        }
    };
    impl.expand(out, generics.header(), {{"P", traits}, {"methods", emit(methods)}});
}

void enum_form(const Item& item, const AbaqTraits& traits, Out& out) {
    // The comparison is made in i128, which holds every value of both
    // parameter types and of every 64-bit representation, so a number never
    // matches a variant whose value it only equals after wrapping.
    static const Template clause{R"(
        if n as i128 == #Cast::#Variant as i128 {
            ::core::option::Option::Some(#Name::#Variant)
        } else
    )"};
    static const Template method{R"(
        #[allow(trivial_numeric_casts)]
        #[inline]
        fn #method(#param: #prim) -> ::core::option::Option<Self> {
            #chain {
                ::core::option::Option::None
            }
        }
    )"};
    static const Template impl{R"(
        #Attrs impl #Params #P::FromPrimitive for #Name #Args #Where {
            #methods
        }
    )"};

    // `if … else if … else`, one clause per variant, written once: it stands
    // in both methods.
    const Value cast = conversions::cast_path(item);
    const std::uint32_t variants = item.data.variants.size();
    Out chain;
    clause.reserve(chain, variants);
    for (std::uint32_t v = item.data.variants.begin; v < item.data.variants.end; ++v) {
        const std::uint32_t variant = item.variants[v].ident;
        clause.expand(chain, {{"Cast", cast},
                              {"Variant", item.trees({variant, variant + 1})},
                              {"Name", item.name()}});
    }
    out.reserve_more(2 * chain.size() + 128, 2 * chain.text().size() + 512);  // and the methods
    // With no clause the parameter is never read.
    const Ident param{variants == 0 ? Str("_") : Str("n")};
    auto methods = [&](Out& o) {
        for (const conversions::Primitive* prim : conversions::required_primitives) {
            method.expand(o, {{"method", Ident{prim->from}},
                              {"param", param},
                              {"prim", Ident{prim->type}},
                              {"chain", chain}});
        }
    };
    const ImplGenerics generics(item, Value::none());
    impl.expand(out, generics.header(), {{"P", traits}, {"methods", emit(methods)}});
}

}  // namespace

void from_primitive(const Item& item, const Host& host, Out& out) {
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    Trees inner;
    if (newtype_inner(item, inner)) {
        traits.wrap(out, emit([&](Out& o) { newtype_form(item, traits, inner, o); }));
    } else if (item.data.kind == Data::Kind::Enum) {
        conversions::require_unit_variants(item, trait_name);
        traits.wrap(out, emit([&](Out& o) { enum_form(item, traits, o); }));
    } else {
        conversions::neither(item, trait_name);
    }
}

}  // namespace abaq::derives
