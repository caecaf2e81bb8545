// The road of each derive: which check comes first, and what the road then
// shares with the derive's templates.
#include "road.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frame/abort.hpp"
#include "frame/messages.hpp"
#include "item_support.hpp"
#include "support.hpp"

namespace abaq {
namespace {

// Each derive's road, stated here apart from the derive list that gives it.
struct RoadCase {
    Derive derive;
    RoadKind road;
};
constexpr RoadCase roads[] = {
    {Derive::FromPrimitive, RoadKind::PathThenShape},
    {Derive::ToPrimitive, RoadKind::PathThenShape},
    {Derive::AbaqOps, RoadKind::ShapeOnly},
    {Derive::AbaqCast, RoadKind::ShapeThenPath},
    {Derive::Zero, RoadKind::ShapeThenPath},
    {Derive::One, RoadKind::ShapeThenPath},
    {Derive::Abaq, RoadKind::ShapeThenPath},
    {Derive::Float, RoadKind::ShapeThenPath},
    {Derive::Signed, RoadKind::ShapeThenPath},
    {Derive::Unsigned, RoadKind::PathOnly},
    {Derive::AbaqAssignOps, RoadKind::ShapeOnly},
    {Derive::Neg, RoadKind::ShapeOnly},
};

TEST(Road, EachDerivesRoad) {
    test::expect_every_derive_in(roads, "the roads above", [](Derive) { return true; });
    for (const RoadCase& c : roads)
        EXPECT_EQ(road_of(c.derive), c.road) << derive_name(static_cast<std::uint32_t>(c.derive));
}

// Items with two faults, a malformed or misplaced `abaq_traits` attribute
// and a shape that is no newtype: the road's first check gives the message.
TEST(Road, TheFirstCheckGivesTheMessage) {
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
        {"#[abaq_traits] struct S { x: u8 }", messages::attribute_not_a_str,
         messages::named_field_newtype},
        {"enum E { #[abaq_traits = \"t\"] A(u8) }", variant, ""},
        {"struct S { #[abaq_traits = \"t\"] x: u8 }", field, messages::named_field_newtype},
    };
    for (const Fault& f : faults) {
        for (Derive d : test::every_derive()) {
            const Str name = derive_name(static_cast<std::uint32_t>(d));
            const RoadKind kind = road_of(d);
            const bool path_first = kind == RoadKind::PathThenShape || kind == RoadKind::PathOnly;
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
TEST(Road, OnlyTheRoadWithoutPathIgnoresTheAttribute) {
    for (std::string_view source :
         {"#[abaq_traits] struct S(u8);", "struct S(#[abaq_traits = \"t\"] u8);",
          "struct S<#[abaq_traits = \"t\"] T>(T);"}) {
        for (Derive d : test::every_derive()) {
            const Expansion e = test::run(d, source);
            EXPECT_EQ(e.aborted, road_of(d) != RoadKind::ShapeOnly)
                << derive_name(static_cast<std::uint32_t>(d)) << ": " << source;
        }
    }
}

// The names the road shares on `source`, rendered as `name=tokens` each.
std::string shared_of(std::string_view source, const Impls& impls) {
    auto parsed = test::parse(source);
    EXPECT_TRUE(parsed->ok) << source;
    const Road road(parsed->item, Host(text_host()), impls);
    std::string all;
    for (std::size_t i = 0; i < shared_count; ++i) {
        const SharedArg& a = road.shared().by_name[i];
        if (!a.given) continue;  // an argument this road does not have
        if (!all.empty()) all += "; ";
        all += str(shared_names[i]);
        all += '=';
        all += render(test::written(*parsed, [&](Out& o) { a.value.write(o); }));
    }
    return all;
}

TEST(Road, SharesWhatItsChecksFound) {
    EXPECT_EQ(shared_of("struct S(f64);", {Derive::Abaq, "Abaq"}),
              "P=_abaq_traits; Name=S; Inner=f64; Trait=Abaq; Attrs=; Params=; Args=; Where=");
    // No path on AbaqOps's road.
    EXPECT_EQ(shared_of("struct S(f64);", {Derive::AbaqOps, "Add"}),
              "Name=S; Inner=f64; Trait=Add; Attrs=; Params=; Args=; Where=");
    // Field reads for a derive that borrows the field; through a copy when
    // packed, which the bound then asks for.
    EXPECT_EQ(shared_of("#[repr(packed)] struct S<T>(T);", {Derive::Signed, "Signed", true}),
              "P=_abaq_traits; Name=S; Inner=T; self_field={ self . 0 }; "
              "other_field={ other . 0 }; Trait=Signed; Attrs=# [ automatically_derived ]; "
              "Params=< T >; Args=< T >; "
              "Where=where T : _abaq_traits :~: Signed , T : :~: core :~: marker :~: Copy");
    // A road without path that borrows the field: the copy's bound after the
    // derive's own, and the field read through a copy only when packed.
    static const Template assign{"#Inner: ::core::ops::#Trait"};
    const Impls assign_ops{Derive::AbaqAssignOps, "AddAssign", true, &assign};
    EXPECT_EQ(shared_of("#[repr(packed)] struct S<T>(T);", assign_ops),
              "Name=S; Inner=T; self_field={ self . 0 }; other_field={ other . 0 }; "
              "Trait=AddAssign; Attrs=# [ automatically_derived ]; Params=< T >; Args=< T >; "
              "Where=where T : :~: core :~: ops :~: AddAssign , T : :~: core :~: marker :~: Copy");
    for (std::string_view source : {"struct S<T>(T);", "#[repr(packed)] struct S<T>(T);",
                                    "#[repr(packed(2))] struct S(u8);"}) {
        auto parsed = test::parse(source);
        const bool packed = source.find("packed") != std::string_view::npos;
        EXPECT_EQ(Road(parsed->item, Host(text_host()), assign_ops).copies_field(), packed)
            << source;
        // A derive that reads the field by value never copies it.
        EXPECT_FALSE(Road(parsed->item, Host(text_host()), {Derive::Neg, "Neg"}).copies_field())
            << source;
    }
    // Not a newtype: no field type and no bound.
    EXPECT_EQ(shared_of("enum E<T> { A }", {Derive::ToPrimitive, "ToPrimitive", true}),
              "P=_abaq_traits; Name=E; Trait=ToPrimitive; Attrs=# [ automatically_derived ]; "
              "Params=< T >; Args=< T >; Where=");
    EXPECT_EQ(shared_of("struct S<T> { x: T }", {Derive::Unsigned, "Unsigned"}),
              "P=_abaq_traits; Name=S; Trait=Unsigned; Attrs=# [ automatically_derived ]; "
              "Params=< T >; Args=< T >; Where=");
    EXPECT_EQ(shared_of("#[abaq_traits = \"n\"] struct S<T>(T) where T: Copy;",
                        {Derive::Unsigned, "Unsigned"}),
              "P=n; Name=S; Inner=T; Trait=Unsigned; Attrs=# [ automatically_derived ]; "
              "Params=< T >; Args=< T >; Where=where T : Copy , T : n :~: Unsigned");
}

// What a road does not have, its templates cannot name.
TEST(Road, WhatItDoesNotHaveIsNoArgument) {
    auto missing = [](std::string_view source, const Impls& impls, Str name) {
        auto parsed = test::parse(source);
        const Road road(parsed->item, Host(text_host()), impls);
        Text text;
        text << '#' << name;
        const Template t{text.str()};
        Out out;
        return test::internal_error_of([&] { t.expand(out, road.shared(), {}); });
    };
    auto message = [](std::string_view name) {
        return "template placeholder without argument: #" + std::string(name);
    };
    EXPECT_EQ(missing("enum E { A }", {Derive::FromPrimitive, "FromPrimitive"}, "Inner"),
              message("Inner"));
    EXPECT_EQ(missing("struct S(u8);", {Derive::AbaqOps, "Add"}, "P"), message("P"));
    EXPECT_EQ(missing("struct S(u8);", {Derive::Abaq, "Abaq"}, "self_field"),
              message("self_field"));
    EXPECT_EQ(missing("enum E { A }", {Derive::ToPrimitive, "ToPrimitive", true}, "other_field"),
              message("other_field"));
    EXPECT_EQ(missing("struct S(u8);", {Derive::Signed, "Signed", true}, "other_field"), "");
}

TEST(Road, ABoundOfItsOwnForTheNextImpls) {
    static const Template add{"#Inner: ::core::ops::Add<Output = #Inner>"};
    static const Template mul{"#Inner: ::core::ops::Mul<Output = #Inner>"};
    static const Template header{"#Where"};
    auto parsed = test::parse("struct S<T>(T);");
    ASSERT_TRUE(parsed->ok);
    Road road(parsed->item, Host(text_host()), {Derive::AbaqOps, "Add", false, &add});
    const std::string out = render(test::written(*parsed, [&](Out& o) {
        header.expand(o, road.shared(), {});
        road.set_bound(mul);
        header.expand(o, road.shared(), {});
    }));
    EXPECT_EQ(out,
              "where T : :~: core :~: ops :~: Add < Output = T > "
              "where T : :~: core :~: ops :~: Mul < Output = T >");
}

// The road writes inside the wrapper where it reads the path, bare where it
// does not.
TEST(Road, WrapsWhereItReadsThePath) {
    static const Template body{"#Name"};
    auto written = [](Derive d) {
        auto parsed = test::parse("struct S(f64);");
        const Road road(parsed->item, Host(text_host()), {d, "T"});
        return render(test::written(*parsed, [&](Out& o) { road.write(o, body); }));
    };
    for (Derive d : {Derive::AbaqOps, Derive::AbaqAssignOps, Derive::Neg})
        EXPECT_EQ(written(d), "S") << derive_name(static_cast<int>(d));
    EXPECT_EQ(written(Derive::Zero), test::expected(test::wrapper_code("S")));
}

}  // namespace
}  // namespace abaq
