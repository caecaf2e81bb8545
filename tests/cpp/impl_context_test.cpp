// The checks of each derive: that they fit its table, which comes first, and
// what the impl context then shares with the derive's templates.
#include "impl_context.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "forwarding/table.hpp"
#include "fragment_support.hpp"
#include "frame/abort.hpp"
#include "frame/messages.hpp"
#include "item_support.hpp"
#include "support.hpp"

namespace abaq {
namespace {

// A derive's checks agree with what its table writes: one that names the
// trait crate reads its path (the checks of a derive of core traits alone
// never do), and one whose impls call the field's methods checks the shape
// (a marker, which reads no field, takes any item). A row of the derive list
// whose checks contradict its table fails here.
TEST(ImplContext, EachDerivesChecksFitItsTable) {
    for (Derive d : test::every_derive()) {
        const CheckOrder order = check_order_of(d);
        const Str name = derive_name(static_cast<std::uint32_t>(d));
        const forwarding::DeriveTable* table = forwarding::table_of(d);
        ASSERT_NE(table, nullptr) << name;
        bool trait_crate = false;
        bool methods = false;
        for (std::size_t i = 0; i < table->count; ++i) {
            trait_crate = trait_crate || table->impls[i].home == forwarding::TraitHome::TraitCrate;
            methods = methods || table->impls[i].method_count != 0;
        }
        EXPECT_EQ(order != CheckOrder::ShapeOnly, trait_crate) << name;
        EXPECT_EQ(order != CheckOrder::PathOnly, methods) << name;
    }
}

// Items with two faults, a malformed or misplaced `abaq_traits` attribute
// and a shape that is no newtype: the road's first check gives the message.
TEST(ImplContext, TheFirstCheckGivesTheMessage) {
    struct Fault {
        std::string_view source;
        std::string_view path;   // the message of the trait-crate path
        std::string_view shape;  // the message of the shape check
    };
    const std::string variant = messages::misplaced_attribute("variant `A`");
    const std::string field = messages::misplaced_attribute("field `x`");
    const Fault faults[] = {
        {"#[abaq_traits] enum E { A(u8) }", messages::attribute_not_a_str, ""},
        {"#[abaq_traits = 1] struct S(u8, u8);", messages::attribute_not_a_str, ""},
        {"#[abaq_traits] struct S { x: u8, y: u8 }", messages::attribute_not_a_str, ""},
        {"enum E { #[abaq_traits = \"t\"] A(u8) }", variant, ""},
        {"struct S { #[abaq_traits = \"t\"] x: u8, y: u8 }", field, ""},
    };
    for (const Fault& f : faults) {
        for (Derive d : test::every_derive()) {
            const Str name = derive_name(static_cast<std::uint32_t>(d));
            const CheckOrder kind = check_order_of(d);
            const bool path_first =
                kind == CheckOrder::PathThenShape || kind == CheckOrder::PathOnly;
            if (path_first) {
                EXPECT_EQ(test::abort_message(d, f.source), f.path) << name << ": " << f.source;
            } else {
                const std::string_view want =
                    f.shape.empty() ? std::string_view(messages::not_a_newtype) : f.shape;
                EXPECT_EQ(test::abort_message(d, f.source), want) << name << ": " << f.source;
            }
        }
    }
}

// A newtype with a malformed or misplaced attribute: only the derives that
// read no path succeed.
TEST(ImplContext, OnlyTheRoadWithoutPathIgnoresTheAttribute) {
    for (std::string_view source :
         {"#[abaq_traits] struct S(u8);", "struct S(#[abaq_traits = \"t\"] u8);",
          "struct S<#[abaq_traits = \"t\"] T>(T);"}) {
        for (Derive d : test::every_derive()) {
            const Expansion e = test::run(d, source);
            EXPECT_EQ(e.aborted, check_order_of(d) != CheckOrder::ShapeOnly)
                << derive_name(static_cast<std::uint32_t>(d)) << ": " << source;
        }
    }
}

// The names the context shares on `source`, rendered as `name=tokens` each,
// after it took `bound` for the field type.
std::string shared_of(std::string_view source, const ImplOptions& options, const Template& bound) {
    auto parsed = test::parse(source);
    EXPECT_TRUE(parsed->ok) << source;
    ImplContext context(parsed->item, Host(text_host()), options);
    context.set_bound(bound);
    std::string all;
    for (std::size_t i = 0; i < shared_count; ++i) {
        const SharedArg& a = context.shared().by_name[i];
        if (!a.given) continue;  // an argument this context does not have
        if (!all.empty()) all += "; ";
        all += str(shared_names[i]);
        all += '=';
        all += render(test::written(*parsed, [&](Out& o) { a.value.write(o); }));
    }
    return all;
}

TEST(ImplContext, SharesWhatItsChecksFound) {
    static const Template abaq{"#Inner: #TraitCrate::Abaq"};
    EXPECT_EQ(shared_of("struct S(f64);", {Derive::Abaq, "Abaq"}, abaq),
              "TraitCrate=_abaq_traits; Name=S; Inner=f64; Trait=Abaq; Attrs=; Params=; Args=; "
              "Where=; Field=0; Before=; After=; Wrap=S; Lifetime='~a; "
              "LifetimeParams=< '~a >");
    // No path where AbaqOps's checks read none.
    static const Template add{"#Inner: ::core::ops::Add<Output = #Inner>"};
    EXPECT_EQ(shared_of("struct S(f64);", {Derive::AbaqOps, "Add"}, add),
              "Name=S; Inner=f64; Trait=Add; Attrs=; Params=; Args=; Where=; Field=0; Before=; "
              "After=; Wrap=S; Lifetime='~a; LifetimeParams=< '~a >");
    // A derive that borrows the field reads it through a copy when packed,
    // which the bound then asks for, after the derive's own.
    static const Template signed_{"#Inner: #TraitCrate::Signed"};
    EXPECT_EQ(
        shared_of("#[repr(packed)] struct S<T>(T);", {Derive::Signed, "Signed", true}, signed_),
        "TraitCrate=_abaq_traits; Name=S; Inner=T; Trait=Signed; "
        "Attrs=# [ automatically_derived ]; Params=< T >; Args=< T >; "
        "Where=where T : _abaq_traits :~: Signed , T : :~: core :~: marker :~: Copy; "
        "Field=0; Before=; After=; Wrap=S; "
        "Lifetime='~a; LifetimeParams=< '~a , T >");
    static const Template assign{"#Inner: ::core::ops::AddAssign"};
    const ImplOptions assign_ops{Derive::AbaqAssignOps, "AddAssign", true};
    EXPECT_EQ(shared_of("#[repr(packed)] struct S<T>(T);", assign_ops, assign),
              "Name=S; Inner=T; Trait=AddAssign; Attrs=# [ automatically_derived ]; "
              "Params=< T >; Args=< T >; "
              "Where=where T : :~: core :~: ops :~: AddAssign , T : :~: core :~: marker :~: Copy; "
              "Field=0; Before=; After=; Wrap=S; "
              "Lifetime='~a; LifetimeParams=< '~a , T >");
    for (std::string_view source : {"struct S<T>(T);", "#[repr(packed)] struct S<T>(T);",
                                    "#[repr(packed(2))] struct S(u8);"}) {
        auto parsed = test::parse(source);
        const bool packed = source.find("packed") != std::string_view::npos;
        EXPECT_EQ(ImplContext(parsed->item, Host(text_host()), assign_ops).copies_field(), packed)
            << source;
        // A derive that reads the field by value never copies it.
        EXPECT_FALSE(
            ImplContext(parsed->item, Host(text_host()), {Derive::Neg, "Neg"}).copies_field())
            << source;
    }
    // Not a newtype: no field type and no bound.
    static const Template unused{"#Inner: #TraitCrate::ToPrimitive"};
    EXPECT_EQ(shared_of("enum E<T> { A }", {Derive::ToPrimitive, "ToPrimitive", true}, unused),
              "TraitCrate=_abaq_traits; Name=E; Trait=ToPrimitive; "
              "Attrs=# [ automatically_derived ]; Params=< T >; Args=< T >; Where=; Lifetime='~a; "
              "LifetimeParams=< '~a , T >");
    static const Template marker{"#Inner: #TraitCrate::Unsigned"};
    EXPECT_EQ(shared_of("struct S<T> { x: T }", {Derive::Unsigned, "Unsigned"}, marker),
              "TraitCrate=_abaq_traits; Name=S; Trait=Unsigned; Attrs=# [ automatically_derived ]; "
              "Params=< T >; Args=< T >; Where=; Lifetime='~a; LifetimeParams=< '~a , T >");
    EXPECT_EQ(
        shared_of("#[abaq_traits = \"n\"] struct S<T>(T) where T: Copy;",
                  {Derive::Unsigned, "Unsigned"}, marker),
        "TraitCrate=n; Name=S; Inner=T; Trait=Unsigned; Attrs=# [ automatically_derived ]; "
        "Params=< T >; Args=< T >; Where=where T : Copy , T : n :~: Unsigned; Field=0; Before=; "
        "After=; Wrap=S; Lifetime='~a; LifetimeParams=< '~a , T >");
    // Unsigned bounds a tuple of one field only.
    EXPECT_EQ(shared_of("struct S<U>(u8, PhantomData<U>);", {Derive::Unsigned, "Unsigned"}, marker),
              "TraitCrate=_abaq_traits; Name=S; Trait=Unsigned; Attrs=# [ automatically_derived ]; "
              "Params=< U >; Args=< U >; Where=; Lifetime='~a; LifetimeParams=< '~a , U >");
}

// The field's member and the constructor's parts, by the newtype's shape: the
// value named as the item names it, each marker built in its place.
TEST(ImplContext, ReadsAndBuildsEachShape) {
    struct Case {
        std::string_view source, shared;
    };
    static const Template zero{"#Inner: #TraitCrate::Zero"};
    const Case cases[] = {
        {"struct S { value: f64 }",
         "Field=value; Before=value :; After=; Wrap=| x | S { value : x }"},
        {"struct S<U>(f64, PhantomData<U>);",
         "Field=0; Before=; After=, :~: core :~: marker :~: PhantomData; "
         "Wrap=| x | S ( x , :~: core :~: marker :~: PhantomData )"},
        {"struct S<U>(PhantomData<U>, std::marker::PhantomData<U>, f64);",
         "Field=2; Before=:~: core :~: marker :~: PhantomData , :~: core :~: marker :~: "
         "PhantomData ,; After=; Wrap=| x | S ( :~: core :~: marker :~: PhantomData , :~: core "
         ":~: marker :~: PhantomData , x )"},
        {"struct S<U> { a: PhantomData<U>, value: f64, b: PhantomData<U> }",
         "Field=value; Before=a : :~: core :~: marker :~: PhantomData , value :; After=, b : :~: "
         "core :~: marker :~: PhantomData; Wrap=| x | S { a : :~: core :~: marker :~: "
         "PhantomData , value : x , b : :~: core :~: marker :~: PhantomData }"},
    };
    for (const Case& c : cases) {
        const std::string all = shared_of(c.source, {Derive::Zero, "Zero"}, zero);
        const std::size_t field = all.find("Field=");
        EXPECT_EQ(all.substr(field, all.find("; Lifetime=") - field), c.shared) << c.source;
        // The bound is the value field's type's alone.
        const bool generic = c.source.find('<') != std::string_view::npos;
        EXPECT_EQ(all.find(generic ? "Where=where f64 : _abaq_traits :~: Zero; " : "Where=; "),
                  all.find("Where="))
            << c.source << ": " << all;
    }
}

// The impl's own lifetime is one that the item's parameters leave free, and
// leads them: a lifetime named like a type parameter is no clash.
TEST(ImplContext, ALifetimeOfTheImplsOwn) {
    static const Template lifetime{"#Lifetime #LifetimeParams"};
    struct Case {
        std::string_view source, lifetime;
    };
    constexpr Case cases[] = {
        {"struct S(f64);", "'~a < '~a >"},
        {"struct S<a>(a);", "'~a < '~a , a >"},
        {"struct S<'a, T: 'a>(&'a T);", "'~a0 < '~a0 , '~a , T : '~a >"},
        {"struct S<'a0, 'b: 'a0, 'a>(f64);", "'~a1 < '~a1 , '~a0 , '~b : '~a0 , '~a >"},
    };
    // The item's lifetimes as fragments of `macro_rules!` (`$lt:lifetime`):
    // invisible groups around them, one inside another.
    for (std::string_view marked : {"struct S<«'a», ««'a0»»>(f64);", "struct S<«'a0», 'a>(f64);"}) {
        TokenStream tokens;
        ASSERT_TRUE(test::lex_fragments(marked, tokens)) << marked;
        auto parsed = test::parse(tokens);
        ASSERT_TRUE(parsed->ok) << marked;
        const ImplContext context(parsed->item, Host(text_host()), {Derive::Sum, "Sum"});
        const std::string out = render(
            test::written(*parsed, [&](Out& o) { lifetime.expand(o, context.shared(), {}); }));
        EXPECT_EQ(out.substr(0, 4), "'~a1") << marked;
    }
    for (const Case& c : cases) {
        auto parsed = test::parse(c.source);
        ASSERT_TRUE(parsed->ok) << c.source;
        const ImplContext context(parsed->item, Host(text_host()), {Derive::Sum, "Sum"});
        EXPECT_EQ(render(test::written(*parsed,
                                       [&](Out& o) { lifetime.expand(o, context.shared(), {}); })),
                  c.lifetime)
            << c.source;
    }
}

// What a context does not have, its templates cannot name.
TEST(ImplContext, WhatItDoesNotHaveIsNoArgument) {
    auto missing = [](std::string_view source, const ImplOptions& options, Str name) {
        auto parsed = test::parse(source);
        const ImplContext context(parsed->item, Host(text_host()), options);
        Text text;
        text << '#' << name;
        const Template t{text.str()};
        Out out;
        return test::internal_error_of([&] { t.expand(out, context.shared(), {}); });
    };
    auto message = [](std::string_view name) {
        return "template placeholder without argument: #" + std::string(name);
    };
    EXPECT_EQ(missing("enum E { A }", {Derive::FromPrimitive, "FromPrimitive"}, "Inner"),
              message("Inner"));
    EXPECT_EQ(missing("struct S(u8);", {Derive::AbaqOps, "Add"}, "TraitCrate"),
              message("TraitCrate"));
    EXPECT_EQ(missing("struct S(u8);", {Derive::Abaq, "Abaq"}, "TraitCrate"), "");
}

TEST(ImplContext, ABoundOfItsOwnForTheNextImpls) {
    static const Template add{"#Inner: ::core::ops::Add<Output = #Inner>"};
    static const Template mul{"#Inner: ::core::ops::Mul<Output = #Inner>"};
    static const Template header{"#Where"};
    auto parsed = test::parse("struct S<T>(T);");
    ASSERT_TRUE(parsed->ok);
    ImplContext context(parsed->item, Host(text_host()), {Derive::AbaqOps, "Add"});
    const std::string out = render(test::written(*parsed, [&](Out& o) {
        context.set_bound(add);
        header.expand(o, context.shared(), {});
        context.set_bound(mul);
        header.expand(o, context.shared(), {});
    }));
    EXPECT_EQ(out,
              "where T : :~: core :~: ops :~: Add < Output = T > "
              "where T : :~: core :~: ops :~: Mul < Output = T >");
}

// The road writes inside the wrapper where it reads the path, bare where it
// does not.
TEST(ImplContext, WrapsWhereItReadsThePath) {
    static const Template body{"#Name"};
    auto written = [](Derive d) {
        auto parsed = test::parse("struct S(f64);");
        const ImplContext context(parsed->item, Host(text_host()), {d, "T"});
        return render(test::written(*parsed, [&](Out& o) { context.write(o, body); }));
    };
    for (Derive d : {Derive::AbaqOps, Derive::AbaqAssignOps, Derive::Neg})
        EXPECT_EQ(written(d), "S") << derive_name(static_cast<int>(d));
    EXPECT_EQ(written(Derive::Zero), test::expected(test::wrapper_code("S")));
}

}  // namespace
}  // namespace abaq

namespace abaq {
namespace {

// The generated names are renamed exactly where the item's own names, those
// a binding cannot shadow, meet them: a tuple or unit struct's name and a
// const parameter's, raw or not; a braced struct's or an enum's name, and a
// type parameter's, are not in the way.
TEST(ImplContext, RenamesGeneratedNamesWhereTheItemsOwnMeetThem) {
    struct Case {
        std::string_view source;
        bool renames;
    };
    constexpr Case cases[] = {
        {"struct S(f64);", false},
        {"struct n(f64);", true},
        {"struct r#other(f64);", true},
        {"struct field;", true},
        {"struct value { v: f64 }", false},
        {"enum n { A }", false},
        {"struct S<const x: usize>(f64);", true},
        {"enum E<const index: usize> { A }", true},
        {"struct S<x>(x);", false},
        {"struct nn(f64);", false},
    };
    for (const Case& c : cases) {
        auto parsed = test::parse(c.source);
        ASSERT_TRUE(parsed->ok) << c.source;
        const ImplContext context(parsed->item, Host(text_host()), {Derive::Unsigned, "Unsigned"});
        EXPECT_EQ(context.renames_locals(), c.renames) << c.source;
        EXPECT_EQ(context.local("n").text, c.renames ? Str("abaq_n") : Str("n")) << c.source;
    }
    EXPECT_EQ(test::internal_error_of([] { local_name("unlisted", false); }),
              "a generated name that is not among the local names: `unlisted`");
}

}  // namespace
}  // namespace abaq
