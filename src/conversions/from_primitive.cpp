// `FromPrimitive`: a newtype forwards the fourteen conversions to its field;
// a unit-only enum matches the number against each variant's value.
#include "conversions/primitives.hpp"
#include "forwarding/table.hpp"
#include "frame/quote.hpp"
#include "impl_context.hpp"

namespace abaq::derives {
namespace {

// The comparisons of `n` (of type `cmp`) with every variant's value, giving
// the first variant that matches and `None` after the last. Up to
// `max_chain_variants` they are one `if … else if …` chain. Past it the
// chain's nesting would overflow the compiler's stack, so they are a flat
// `match` over one constant per variant's value, or, for a generic item
// (whose `Self` a constant cannot name), a scan of the values for the first
// that equals `n` and a match from its index to the variant. The values
// are a promoted constant, made at compile time, not in every call. (Flat
// early returns, one per variant, would do the same, but rustc 1.63 takes
// memory in the square of their number for a generic item inside the
// anonymous constant: 6.8 GB at 20,000 variants.)
void comparisons(const ImplContext& context, Value n, Value cmp, Out& out) {
    static const StaticTemplate clause{R"(
        if #n == #Cast::#Variant as #cmp {
            ::core::option::Option::Some(#Name::#Variant)
        } else
    )"};
    static const StaticTemplate chain_end{R"({
        ::core::option::Option::None
    })"};
    static const StaticTemplate constant{"const #D: #cmp = #Name::#Variant as #cmp;"};
    static const StaticTemplate match{R"(
        match #n {
            #arms
            _ => ::core::option::Option::None,
        }
    )"};
    static const StaticTemplate arm{"#D => ::core::option::Option::Some(#Name::#Variant),"};
    static const StaticTemplate scan{R"(
        let #values: &[#cmp] = &[#list];
        let #index = ::core::iter::Iterator::position(&mut #values.iter(), |#value| *#value == #n);
        match ::core::option::Option::unwrap_or(#index, #values.len()) {
            #arms
            _ => ::core::option::Option::None,
        }
    )"};
    static const StaticTemplate value{"#Cast::#Variant as #cmp,"};

    const Item& item = context.item();
    const std::uint32_t variants = item.data.variants.size();
    // Calls `f(variant, number)` for every variant in declaration order.
    auto each = [&](const StaticTemplate& t, Out& o, auto f) {
        t.reserve(o, variants);
        const View<Variant> all = item.variants_of(item.data);
        for (const Variant& v : all) f(item.trees({v.ident, v.ident + 1}), all.position(v));
    };
    // `D0`, `D1`, …: the constants' names, which no other name in the
    // method's body can be.
    Text name;
    auto constant_name = [&](std::uint32_t i) {
        name.clear();
        name << 'D' << i;
        return Ident{name.str()};
    };
    if (variants <= conversions::max_chain_variants) {
        const Value cast = conversions::cast_path(item);
        each(clause, out, [&](Trees variant, std::uint32_t) {
            clause.expand(out, {{"n", n},
                                {"Cast", cast},
                                {"Variant", variant},
                                {"cmp", cmp},
                                {"Name", item.name()}});
        });
        chain_end.expand(out, {});
    } else if (!item.is_generic()) {
        each(constant, out, [&](Trees variant, std::uint32_t i) {
            constant.expand(out, {{"D", constant_name(i)},
                                  {"cmp", cmp},
                                  {"Name", item.name()},
                                  {"Variant", variant}});
        });
        const auto arms = [&](Out& o) {
            each(arm, o, [&](Trees variant, std::uint32_t i) {
                arm.expand(o,
                           {{"D", constant_name(i)}, {"Name", item.name()}, {"Variant", variant}});
            });
        };
        match.expand(out, {{"n", n}, {"arms", emit(arms)}});
    } else {
        const Value cast = conversions::wide_cast_path(context);
        const auto values = [&](Out& o) {
            each(value, o, [&](Trees variant, std::uint32_t) {
                value.expand(o, {{"Cast", cast}, {"Variant", variant}, {"cmp", cmp}});
            });
        };
        // `0 => Some(Name::V0),`, … : the index of each value.
        const auto arms = [&](Out& o) {
            each(arm, o, [&](Trees variant, std::uint32_t i) {
                name.clear();
                name << i;
                arm.expand(o, {{"D", emit([&](Out& d) { d.literal(name.str()); })},
                               {"Name", item.name()},
                               {"Variant", variant}});
            });
        };
        scan.expand(out, {{"cmp", cmp},
                          {"list", emit(values)},
                          {"n", n},
                          {"arms", emit(arms)},
                          {"values", context.local("values")},
                          {"index", context.local("index")},
                          {"value", context.local("value")}});
    }
}

void wide_form(const ImplContext& context, Str repr, Out& out);

// A method that compares its number with the variants' values: `#body`,
// with the parameter `#param` of type `#prim`.
const Template& comparing_method() {
    static const StaticTemplate method{R"(
        #[inline]
        fn #method(#param: #prim) -> ::core::option::Option<Self> {
            #body
        }
    )"};
    return method.get();
}

void enum_form(const ImplContext& context, Out& out) {
    const Item& item = context.item();
    if (conversions::past_chain_limit(item)) {
        wide_form(context, "i128", out);  // its comparisons are written once
        return;
    }
    // The comparison is made in i128, which holds every value of both
    // parameter types and of every 64-bit representation, so a number never
    // matches a variant whose value it only equals after wrapping.
    static const StaticTemplate widened{"n as i128"};
    static const StaticTemplate widened_renamed{"abaq_n as i128"};

    // The comparisons, written once: they stand in both methods.
    const std::uint32_t variants = item.data.variants.size();
    Out body;
    const Ident n = context.local("n");
    comparisons(context, (context.renames_locals() ? widened_renamed : widened).get(),
                Ident{"i128"}, body);
    out.reserve_more(2 * body.size() + 128, 2 * body.text().size() + 512);  // and the methods
    // With no clause the parameter is never read.
    const Ident param = variants == 0 ? Ident{"_"} : n;
    auto methods = [&](Out& o) {
        for (const conversions::Primitive* prim : conversions::required_primitives) {
            comparing_method().expand(o, {{"method", Ident{prim->from}},
                                          {"param", param},
                                          {"prim", Ident{prim->type}},
                                          {"body", body}});
        }
    };
    conversions::write_impl(context, emit(methods), out);
}

// The comparisons made once, in one method whose parameter type `repr`
// holds every variant's value, and every other method converting its number
// to that type first (a number it cannot hold matches no variant); the floats
// go through that type's own conversion, truncating as it does. A 128-bit
// representation needs it: its values are held by no other type. An enum
// past `max_chain_variants` takes it with `i128`, so that its long
// comparisons are written once, not in both of the required methods.
void wide_form(const ImplContext& context, Str repr, Out& out) {
    const Item& item = context.item();
    static const StaticTemplate convert{R"(
        #[inline]
        fn #method(#n: #prim) -> ::core::option::Option<Self> {
            <#repr as ::core::convert::TryFrom<#prim>>::try_from(#n).ok().and_then(<Self as #TraitCrate::FromPrimitive>::#compared)
        }
    )"};
    static const StaticTemplate from_float{R"(
        #[inline]
        fn #method(#n: #prim) -> ::core::option::Option<Self> {
            <#repr as #TraitCrate::FromPrimitive>::#method(#n).and_then(<Self as #TraitCrate::FromPrimitive>::#compared)
        }
    )"};

    const Ident repr_type{repr};
    const Ident compared{conversions::primitive(repr).from};
    const Ident n = context.local("n");
    const Ident param = item.data.variants.size() == 0 ? Ident{"_"} : n;
    auto methods = [&](Out& o) {
        for (const conversions::Primitive* prim : conversions::primitives_128) {
            const Ident method{prim->from};
            const Ident type{prim->type};
            if (prim->type == repr) {
                auto body = [&](Out& b) { comparisons(context, n, repr_type, b); };
                comparing_method().expand(o, {{"method", method},
                                              {"param", param},
                                              {"prim", repr_type},
                                              {"body", emit(body)}});
            } else if (prim->is_float()) {
                from_float.expand(o, context.shared(),
                                  {{"method", method},
                                   {"prim", type},
                                   {"repr", repr_type},
                                   {"compared", compared},
                                   {"n", n}});
            } else {
                convert.expand(o, context.shared(),
                               {{"method", method},
                                {"prim", type},
                                {"repr", repr_type},
                                {"compared", compared},
                                {"n", n}});
            }
        }
    };
    conversions::write_impl(context, emit(methods), out);
}

}  // namespace

// The trait-crate path first, then the shape: a newtype forwards, an enum of
// unit variants compares the number with its variants' values.
void from_primitive(const Item& item, const Host& host, Out& out) {
    // Read once; the newtype's templates are lexed only for a newtype.
    static const ImplOptions options = forwarding::options_of(forwarding::from_primitive_newtype);
    ImplContext context(item, host, options);
    if (context.newtype()) {
        forwarding::write(context, forwarding::from_primitive_newtype, out);
        return;
    }
    const Repr repr = conversions::unit_enum_repr(item, "FromPrimitive");
    context.write(out, [&](Out& o) {
        if (repr.is_128()) {
            wide_form(context, repr.int_type, o);
        } else {
            enum_form(context, o);
        }
    });
}

}  // namespace abaq::derives
