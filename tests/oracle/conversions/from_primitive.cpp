// `FromPrimitive`: a newtype forwards the fourteen conversions to its field;
// a unit-only enum matches the number against each variant's value.
#include <optional>
#include <string>
#include <utility>

#include "conversions/primitives.hpp"
#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/abort.hpp"
#include "frame/messages.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq_oracle::derives {
namespace {

constexpr std::string_view trait_name = "FromPrimitive";

TokenStream newtype_form(const DeriveInput& item, const AbaqTraits& traits, const Type& inner) {
    static const Template method{R"(
        #[inline]
        fn #method(n: #prim) -> ::core::option::Option<Self> {
            <#Inner as #P::FromPrimitive>::#method(n).map(#Name)
        }
    )"};
    static const Template impl{R"(
        impl #P::FromPrimitive for #Name {
            #methods
        }
    )"};

    TokenStream methods;
    for (std::string_view prim : conversions::primitives) {
        method.expand(methods, {{"method", TokenTree::ident("from_" + std::string(prim))},
                                {"prim", TokenTree::ident(prim)},
                                {"Inner", inner.tokens},
                                {"P", traits},
                                {"Name", item.ident}});
    }
    return impl({{"P", traits}, {"Name", item.ident}, {"methods", std::move(methods)}});
}

TokenStream enum_form(const DeriveInput& item, const AbaqTraits& traits) {
    // The comparison is made in i128, which holds every value of both
    // parameter types and of every 64-bit representation, so a number never
    // matches a variant whose value it only equals after wrapping.
    static const Template clause{R"(
        if n as i128 == #Name::#Variant as i128 {
            ::core::option::Option::Some(#Name::#Variant)
        }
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
        impl #P::FromPrimitive for #Name {
            #methods
        }
    )"};

    TokenStream chain;  // `if … else if … else`, one clause per variant
    for (const Variant& variant : item.data.variants) {
        if (variant.fields.kind != Fields::Kind::Unit) {
            abort_with(
                messages::not_unitary(trait_name, item.ident.display(), variant.ident.display()));
        }
        clause.expand(chain, {{"Name", item.ident}, {"Variant", variant.ident}});
        chain.push_back(TokenTree::ident("else"));
    }
    // With no clause the parameter is never read.
    const TokenTree param = TokenTree::ident(chain.empty() ? "_" : "n");

    TokenStream methods;
    for (std::string_view prim : conversions::required_primitives) {
        method.expand(methods, {{"method", TokenTree::ident("from_" + std::string(prim))},
                                {"param", param},
                                {"prim", TokenTree::ident(prim)},
                                {"chain", chain}});
    }
    return impl({{"P", traits}, {"Name", item.ident}, {"methods", std::move(methods)}});
}

}  // namespace

TokenStream from_primitive(const DeriveInput& item, const Host& host) {
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    if (std::optional<Type> inner = newtype_inner(item.data)) {
        return traits.wrap(newtype_form(item, traits, *inner));
    }
    if (item.data.kind == Data::Kind::Enum) {
        return traits.wrap(enum_form(item, traits));
    }
    abort_with(messages::neither(trait_name, item.ident.display()));
}

}  // namespace abaq_oracle::derives
