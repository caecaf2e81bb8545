// `ToPrimitive`: a newtype forwards the fourteen conversions to its field;
// a unit-only enum maps each variant to its value.
#include "conversions/primitives.hpp"
#include "forwarding/table.hpp"
#include "frame/quote.hpp"
#include "impl_context.hpp"

namespace abaq::derives {
namespace {

// A method that gives the variant's value as a `#prim`: `#body`.
const Template& value_method() {
    static const StaticTemplate method{R"(
        #[inline]
        fn #method(&self) -> ::core::option::Option<#prim> {
            #body
        }
    )"};
    return method.get();
}

void to_enum_form_128(const ImplContext& context, Str repr, Out& out);

void to_enum_form(const ImplContext& context, Out& out) {
    const Item& item = context.item();
    if (conversions::past_chain_limit(item)) {
        to_enum_form_128(context, "i128", out);  // its match is written once
        return;
    }
    static const StaticTemplate arm{"#Name::#Variant => #Cast::#Variant as i128,"};
    // Every variant's value fits in i128 (for the 64-bit and narrower
    // representations); the checked conversion turns a value outside the
    // target type into `None` instead of a wrapped number.
    static const StaticTemplate checked{R"(
        <#prim as ::core::convert::TryFrom<i128>>::try_from(match *self {
            #arms
        }).ok()
    )"};
    static const StaticTemplate empty_match{"match *self {}"};

    // The arms, written once: they stand in both methods.
    const Value cast = conversions::cast_path(item);
    Out arms;
    arm.reserve(arms, item.data.variants.size());
    for (const Variant& v : item.variants_of(item.data)) {
        arm.expand(arms, {{"Name", item.name()},
                          {"Variant", item.trees({v.ident, v.ident + 1})},
                          {"Cast", cast}});
    }
    out.reserve_more(2 * arms.size() + 128, 2 * arms.text().size() + 512);  // and the methods
    auto methods = [&](Out& o) {
        for (const conversions::Primitive* prim : conversions::required_primitives) {
            const Ident type{prim->type};
            // An enum without variants has no value: the empty match is the body.
            auto body = [&](Out& b) {
                if (item.data.variants.size() == 0) {
                    empty_match.expand(b, {});
                } else {
                    checked.expand(b, {{"prim", type}, {"arms", arms}});
                }
            };
            value_method().expand(
                o, {{"method", Ident{prim->to}}, {"prim", type}, {"body", emit(body)}});
        }
    };
    conversions::write_impl(context, emit(methods), out);
}

// A 128-bit representation holds values that no other type holds all of:
// its own `to_*` method gives the variant's value in the representation's
// type, and every other method converts that value, `None` where the target
// cannot hold it. The floats go through the representation type's own
// conversion, rounding as it does. An enum past `max_chain_variants` takes
// it with `i128`, so that its long match is written once, not in both of the
// required methods.
void to_enum_form_128(const ImplContext& context, Str repr, Out& out) {
    const Item& item = context.item();
    static const StaticTemplate arm{"#Name::#Variant => #Cast::#Variant as #repr,"};
    static const StaticTemplate value{R"(
        ::core::option::Option::Some(match *self {
            #arms
        })
    )"};
    static const StaticTemplate empty_match{"match *self {}"};
    static const StaticTemplate convert{R"(
        #[inline]
        fn #method(&self) -> ::core::option::Option<#prim> {
            <Self as #TraitCrate::ToPrimitive>::#own(self).and_then(|#n| <#prim as ::core::convert::TryFrom<#repr>>::try_from(#n).ok())
        }
    )"};
    static const StaticTemplate to_float{R"(
        #[inline]
        fn #method(&self) -> ::core::option::Option<#prim> {
            <Self as #TraitCrate::ToPrimitive>::#own(self).and_then(|#n| <#repr as #TraitCrate::ToPrimitive>::#method(&#n))
        }
    )"};

    const Ident repr_type{repr};
    const Ident own_method{conversions::primitive(repr).to};
    const Value cast = conversions::past_chain_limit(item) ? conversions::wide_cast_path(context)
                                                           : conversions::cast_path(item);
    auto body = [&](Out& b) {
        if (item.data.variants.size() == 0) {
            empty_match.expand(b, {});
            return;
        }
        auto arms = [&](Out& a) {
            arm.reserve(a, item.data.variants.size());
            for (const Variant& v : item.variants_of(item.data)) {
                arm.expand(a, {{"Name", item.name()},
                               {"Variant", item.trees({v.ident, v.ident + 1})},
                               {"Cast", cast},
                               {"repr", repr_type}});
            }
        };
        value.expand(b, {{"arms", emit(arms)}});
    };
    auto methods = [&](Out& o) {
        for (const conversions::Primitive* prim : conversions::primitives_128) {
            const Ident method{prim->to};
            const Ident type{prim->type};
            if (prim->type == repr) {
                value_method().expand(
                    o, {{"method", method}, {"prim", repr_type}, {"body", emit(body)}});
            } else if (prim->is_float()) {
                to_float.expand(o, context.shared(),
                                {{"method", method},
                                 {"prim", type},
                                 {"own", own_method},
                                 {"repr", repr_type},
                                 {"n", context.local("n")}});
            } else {
                convert.expand(o, context.shared(),
                               {{"method", method},
                                {"prim", type},
                                {"own", own_method},
                                {"repr", repr_type},
                                {"n", context.local("n")}});
            }
        }
    };
    conversions::write_impl(context, emit(methods), out);
}

}  // namespace

// The trait-crate path first, then the shape: a newtype forwards, an enum of
// unit variants maps each variant to its value.
void to_primitive(const Item& item, const Host& host, Out& out) {
    // Read once; the newtype's templates are lexed only for a newtype.
    static const ImplOptions options = forwarding::options_of(forwarding::to_primitive_newtype);
    ImplContext context(item, host, options);
    if (context.newtype()) {
        forwarding::write(context, forwarding::to_primitive_newtype, out);
        return;
    }
    const Repr repr = conversions::unit_enum_repr(item, "ToPrimitive");
    context.write(out, [&](Out& o) {
        if (repr.is_128()) {
            to_enum_form_128(context, repr.int_type, o);
        } else {
            to_enum_form(context, o);
        }
    });
}

}  // namespace abaq::derives
