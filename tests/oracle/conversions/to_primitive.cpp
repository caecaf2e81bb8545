// `ToPrimitive`: a newtype forwards the fourteen conversions to its field;
// a unit-only enum maps each variant to its value.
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

// Used only in the abort messages; the templates below spell the trait's name themselves.
constexpr std::string_view to_trait_name = "ToPrimitive";

// Forwards all fourteen methods, not just the required two, so the field type's own versions run
// instead of the trait's defaults. For `u8` the result is a `to_u8` that calls the field's
// `to_u8`.
TokenStream to_newtype_form(const DeriveInput& item, const AbaqTraits& traits, const Type& inner) {
    static const Template method{R"(
        #[inline]
        fn #method(&self) -> ::core::option::Option<#prim> {
            <#Inner as #P::ToPrimitive>::#method(&self.0)
        }
    )"};
    static const Template impl{R"(
        impl #P::ToPrimitive for #Name {
            #methods
        }
    )"};

    TokenStream methods;
    for (std::string_view prim : conversions::primitives) {
        method.expand(methods, {{"method", TokenTree::ident("to_" + std::string(prim))},
                                {"prim", TokenTree::ident(prim)},
                                {"Inner", inner.tokens},
                                {"P", traits}});
    }
    return impl({{"P", traits}, {"Name", item.ident}, {"methods", std::move(methods)}});
}

TokenStream to_enum_form(const DeriveInput& item, const AbaqTraits& traits) {
    // The cast is applied to the named variant, not to `*self`, because casting `*self` would move
    // the enum out of the reference unless it is `Copy`.
    static const Template arm{"#Name::#Variant => #Name::#Variant as i128,"};
    // Every variant's value fits in i128 (for the 64-bit and narrower
    // representations); the checked conversion turns a value outside the
    // target type into `None` instead of a wrapped number.
    static const Template checked{R"(
        <#prim as ::core::convert::TryFrom<i128>>::try_from(match *self {
            #arms
        }).ok()
    )"};
    // A match without arms never yields a value, so it fits the `Option` return type. It has to
    // match on `*self`, since Rust rejects an empty match on a reference.
    static const Template empty_match{"match *self {}"};
    static const Template method{R"(
        #[inline]
        #[allow(trivial_numeric_casts)]
        fn #method(&self) -> ::core::option::Option<#prim> {
            #body
        }
    )"};
    static const Template impl{R"(
        impl #P::ToPrimitive for #Name {
            #methods
        }
    )"};

    TokenStream arms;
    for (const Variant& variant : item.data.variants) {
        if (variant.fields.kind != Fields::Kind::Unit) {
            abort_with(messages::not_unitary(to_trait_name, item.ident.display(),
                                             variant.ident.display()));
        }
        arm.expand(arms, {{"Name", item.ident}, {"Variant", variant.ident}});
    }

    TokenStream methods;
    // `arms` is copied into both bodies, so the two methods differ only in the target of the
    // checked conversion. A variant of value -1 gives `Some(-1)` from `to_i64` and `None` from
    // `to_u64`.
    for (std::string_view prim : conversions::required_primitives) {
        const TokenTree prim_ident = TokenTree::ident(prim);
        // An enum without variants has no value: the empty match is the body.
        TokenStream body =
            arms.empty() ? empty_match({}) : checked({{"prim", prim_ident}, {"arms", arms}});
        method.expand(methods, {{"method", TokenTree::ident("to_" + std::string(prim))},
                                {"prim", prim_ident},
                                {"body", std::move(body)}});
    }
    return impl({{"P", traits}, {"Name", item.ident}, {"methods", std::move(methods)}});
}

}  // namespace

// The traits path is resolved before the item's shape is examined, so anything `new_` refuses is
// reported ahead of an unsuitable shape.
TokenStream to_primitive(const DeriveInput& item, const Host& host) {
    const AbaqTraits traits = AbaqTraits::new_(item, host);
    if (std::optional<Type> inner = newtype_inner(item.data)) {
        return traits.wrap(to_newtype_form(item, traits, *inner));
    }
    if (item.data.kind == Data::Kind::Enum) {
        return traits.wrap(to_enum_form(item, traits));
    }
    // No return follows, so this function relies on `abort_with` not coming back.
    abort_with(messages::neither(to_trait_name, item.ident.display()));
}

}  // namespace abaq_oracle::derives
