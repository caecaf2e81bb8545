// Generic items: every impl carries the item's parameters (with their
// bounds, without defaults) after `impl`, their names after the type, and a
// where clause of the item's own predicates and the bound the derive needs of
// the field type. Items without generics keep bare impls (the derives' own
// tests).
#include <string>
#include <string_view>
#include <vector>

#include "forwarding/table.hpp"
#include "frame/messages.hpp"
#include "impl_context.hpp"
#include "support.hpp"

namespace abaq {
namespace {

// The impl headers of a derive's output, rendered with spans: each from
// `impl` up to the `{` of its body.
std::vector<std::string> headers(Derive derive, std::string_view source) {
    const std::string out = test::spans(derive, source);
    std::vector<std::string> found;
    for (std::size_t at = out.find("impl "); at != std::string::npos;
         at = out.find("impl ", at + 1)) {
        found.push_back(out.substr(at, out.find(" {", at) - at));
    }
    return found;
}

std::string header(Derive derive, std::string_view source) {
    const std::vector<std::string> h = headers(derive, source);
    return h.size() == 1 ? h[0] : "(" + std::to_string(h.size()) + " impls)";
}

// `struct S<'a: 'b, 'b, T: Copy = f64, const N: usize = 4>(&'a [T; N]) where T: Clone;`
// Its trees: `struct`@1 `S`@2 `<`@3 `'`@4 `a`@5 `:`@6 `'`@7 `b`@8 `,`@9 `'`@10 `b`@11 `,`@12
// `T`@13 `:`@14 `Copy`@15 `=`@16 `f64`@17 `,`@18 `const`@19 `N`@20 `:`@21 `usize`@22 `=`@23
// `4`@24 `>`@25 `(`@26 … `where`@34 `T`@35 `:`@36 `Clone`@37 `;`@38.
constexpr std::string_view item =
    "struct S<'a: 'b, 'b, T: Copy = f64, const N: usize = 4>(&'a [T; N]) where T: Clone;";
constexpr std::string_view params =
    "< '@4~a@5 :@6 '@7~b@8 , '@10~b@11 , T@13 :@14 Copy@15 , const@19 N@20 :@21 usize@22 >";
constexpr std::string_view args = "< '@4~a@5 , '@10~b@11 , T@13 , N@20 >";

// The derives whose impls name their trait through the trait crate's path,
// bounding the field type by it (AbaqOps's bounds are its own).
bool reads_the_path(Derive d) {
    return check_order_of(d) != CheckOrder::ShapeOnly;
}

// What a derive's table says of it: its impls' traits, with the bounds
// that follow each one's on the field type, and whether its methods read the
// field through a reference (a copy, in a packed item).
struct TableFacts {
    Derive derive;
    std::vector<std::string> traits;
    std::vector<bool> more_bounds;
    bool copies;
};

// The headers of `source`'s impls against the table's, each `start` +
// the trait + `middle` + the trait + `end`; an impl with more bounds on the
// field type than its trait's may go on after `end` (a derive's own tests
// hold what it adds).
void expect_headers(const TableFacts& c, std::string_view source, const std::string& start,
                    const std::string& middle, const std::string& end) {
    const std::vector<std::string> found = headers(c.derive, source);
    ASSERT_EQ(found.size(), c.traits.size()) << source;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string trait = "_abaq_traits :~: " + c.traits[i];
        const std::string want = start + trait + middle + trait + end;
        if (c.more_bounds[i])
            EXPECT_EQ(found[i].substr(0, want.size()), want) << source;
        else
            EXPECT_EQ(found[i], want) << source;
    }
}

// The derives that read the trait crate's path, as their tables say.
std::vector<TableFacts> path_derives() {
    std::vector<TableFacts> cases;
    for (Derive d : test::every_derive()) {
        if (!reads_the_path(d)) continue;
        const forwarding::DeriveTable* table = forwarding::table_of(d);
        EXPECT_NE(table, nullptr) << derive_name(static_cast<std::uint32_t>(d));
        if (table == nullptr) continue;
        const ImplOptions& options = forwarding::lexed(*table, forwarding::Form{}).options();
        TableFacts facts{d, {}, {}, options.borrows_field};
        for (std::size_t i = 0; i < table->count; ++i) {
            facts.traits.emplace_back(table->impls[i].trait);
            facts.more_bounds.push_back(*table->impls[i].more_bounds != '\0');
        }
        cases.push_back(facts);
    }
    return cases;
}

TEST(Generics, EveryDeriveCarriesTheParametersAndItsBound) {
    const std::vector<TableFacts> cases = path_derives();
    EXPECT_FALSE(cases.empty());
    for (const TableFacts& c : cases) {
        SCOPED_TRACE(derive_name(static_cast<std::uint32_t>(c.derive)));
        // The field type as written: `&'a [T; N]`, its trees from the input.
        expect_headers(c, item, "impl " + std::string(params) + " ",
                       " for S@2 " + std::string(args) +
                           " where T@35 :@36 Clone@37 , &@27 '@28~a@29 [@30 T@31 ;@32 N@33 ] : ",
                       "");
    }
}

// A packed item's field may be misaligned: the derives that pass a reference
// to it pass one to a copy, and on a generic item ask `Copy` of the field
// type, after their own bound. The others read the field by value or not at
// all, and write what they write for the same item unpacked.
TEST(Generics, PackedItemsBoundTheFieldTypeByCopyWhereItIsCopied) {
    const std::vector<TableFacts> cases = path_derives();
    for (const TableFacts& c : cases) {
        SCOPED_TRACE(derive_name(static_cast<std::uint32_t>(c.derive)));
        expect_headers(
            c, "#[repr(C, packed)] struct U<T: Tr>(Vec<T>) where T: Clone;",
            "impl < T@11 :@12 Tr@13 > ",
            " for U@9 < T@11 > where T@21 :@22 Clone@23 , Vec@16 <@17 T@18 >@19 : ",
            c.copies ? " , Vec@16 <@17 T@18 >@19 : :~: core :~: marker :~: Copy" : std::string());
        for (std::string_view packed : {"#[repr(packed)] ", "#[repr(C, packed(2))] "}) {
            for (std::string_view source : {"struct S(f64);", "struct S<T>(T);"}) {
                const std::string plain = test::output(c.derive, source);
                const std::string in_packed =
                    test::output(c.derive, std::string(packed) + std::string(source));
                EXPECT_EQ(in_packed != plain, c.copies) << packed << source << "\n" << in_packed;
            }
        }
    }
    // The core operators that read the field by value; `AbaqAssignOps`, which
    // does not, is in the forwarding table.
    for (Derive d : {Derive::AbaqOps, Derive::Neg}) {
        const std::string ops = test::output(d, "#[repr(packed)] struct U<T>(T);");
        EXPECT_EQ(ops, test::output(d, "struct U<T>(T);"));
    }
}

// Rust's lints take an impl marked `#[automatically_derived]` as generated:
// `impl<'a> … for S<'a>` names `'a` once, which `single_use_lifetimes` would
// blame on the user. Every impl of a generic item carries the mark, before
// `impl`; an item without generics keeps its impls as they were.
TEST(Generics, ImplsOfGenericItemsAreMarkedAsGenerated) {
    constexpr std::string_view mark = "# [ automatically_derived ] impl ";
    auto count = [](const std::string& s, std::string_view what) {
        std::size_t n = 0;
        for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
        return n;
    };
    for (Derive d : test::every_derive()) {
        SCOPED_TRACE(static_cast<int>(d));
        for (std::string_view source :
             {"struct S<'a, T>(&'a T);", "struct S<const N: usize>(f64);", "struct S(f64) where;",
              "#[repr(packed)] struct S<T>(T);"}) {
            const std::string out = test::output(d, source);
            EXPECT_GT(count(out, "impl "), 0u) << source;
            EXPECT_EQ(count(out, mark), count(out, "impl ")) << source << "\n" << out;
        }
        for (std::string_view source : {"struct S(f64);", "#[repr(packed)] struct S(f64);"})
            EXPECT_EQ(count(test::output(d, source), "automatically_derived"), 0u) << source;
    }
    for (Derive d : test::every_derive()) {
        if (check_order_of(d) != CheckOrder::PathThenShape &&
            check_order_of(d) != CheckOrder::PathOnly)
            continue;  // newtypes only
        const std::string out = test::output(d, "enum E<'a> where Self: 'a { A }");
        EXPECT_EQ(count(out, mark), 1u) << out;
        EXPECT_EQ(count(test::output(d, "enum E { A }"), "automatically_derived"), 0u);
    }
}

TEST(Generics, AbaqOpsBoundsTheFieldsOperatorWithItsOutput) {
    const std::vector<std::string> h = headers(Derive::AbaqOps, "struct W<T>(T);");
    ASSERT_EQ(h.size(), 5u);
    const char* traits[] = {"Add", "Sub", "Mul", "Div", "Rem"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(h[i], std::string("impl < T@4 > :~: core :~: ops :~: ") + traits[i] +
                            " for W@2 < T@4 > where T@7 : :~: core :~: ops :~: " + traits[i] +
                            " < Output = T@7 >");
    }
}

// The core operators take and give the newtype by value, and their traits do
// not require `Sized`: where the item relaxes a parameter, in its list or in
// its where clause, their impls ask the field type to be sized again. The
// other derives' traits require `Sized` themselves, and an item that relaxes
// nothing gets no such predicate.
TEST(Generics, OperatorsOnARelaxedParameterAskForASizedField) {
    EXPECT_EQ(header(Derive::Neg, "struct W<T: ?Sized>(T);"),
              "impl < T@4 :@5 ?@6 Sized@7 > :~: core :~: ops :~: Neg for W@2 < T@4 > where T@10 : "
              ":~: core :~: ops :~: Neg < Output = T@10 > , T@10 : :~: core :~: marker :~: Sized");
    const std::string sized = " , T@10 : :~: core :~: marker :~: Sized";
    const std::string in_where = " , T@7 : :~: core :~: marker :~: Sized";
    for (Derive d : {Derive::AbaqOps, Derive::AbaqAssignOps, Derive::Neg, Derive::BitOps,
                     Derive::BitAssignOps}) {
        SCOPED_TRACE(static_cast<int>(d));
        for (const std::string& h : headers(d, "struct W<T: ?Sized>(T);")) {
            EXPECT_EQ(h.substr(h.size() - sized.size()), sized) << h;
        }
        for (const std::string& h : headers(d, "struct W<T>(T) where T: ?Sized;")) {
            EXPECT_EQ(h.substr(h.size() - in_where.size()), in_where) << h;
        }
        for (const std::string& h : headers(d, "struct W<T: Copy>(Box<T>);")) {
            EXPECT_EQ(h.find("Sized"), std::string::npos) << h;
        }
    }
    for (Derive d : {Derive::Zero, Derive::Float, Derive::ToPrimitive, Derive::PrimInt}) {
        EXPECT_EQ(header(d, "struct W<T: ?Sized>(T);").find("marker"), std::string::npos);
    }
}

TEST(Generics, WhereClauses) {
    struct Case {
        std::string_view source, header;
    };
    constexpr Case cases[] = {
        // Predicates with and without a trailing comma (the input's comma comes
        // back as it came: joint, for the `;` after it), an empty clause.
        {"struct W<T>(T) where T: Copy;",
         "impl < T@4 > _abaq_traits :~: Zero for W@2 < T@4 > where T@9 :@10 Copy@11 , T@7 : "
         "_abaq_traits :~: Zero"},
        {"struct W<T>(T) where T: Copy,;",
         "impl < T@4 > _abaq_traits :~: Zero for W@2 < T@4 > where T@9 :@10 Copy@11 ,@12~T@7 : "
         "_abaq_traits :~: Zero"},
        {"struct W<T>(T) where;",
         "impl < T@4 > _abaq_traits :~: Zero for W@2 < T@4 > where T@7 : _abaq_traits :~: Zero"},
        {"struct W(f64) where;",
         "impl _abaq_traits :~: Zero for W@2 where f64@4 : _abaq_traits :~: Zero"},
        // A lifetime predicate and a higher-ranked one are the item's, kept as written.
        {"struct W<'a, T>(&'a T) where T: 'a, for<'b> &'b T: Copy;",
         "impl < '@4~a@5 , T@7 > _abaq_traits :~: Zero for W@2 < '@4~a@5 , T@7 > where T@15 :@16 "
         "'@17~a@18 ,@19 for@20 <@21 '@22~b@23 >@24 &@25 '@26~b@27 T@28 :@29 Copy@30 , &@10 "
         "'@11~a@12 T@13 : _abaq_traits :~: Zero"},
        // A field type that names no parameter still gets the bound.
        {"struct W<const N: usize>(f64);",
         "impl < const@4 N@5 :@6 usize@7 > _abaq_traits :~: Zero for W@2 < N@5 > where f64@10 : "
         "_abaq_traits :~: Zero"},
        // Field types that name the parameters inside.
        {"struct W<T>(Vec<T>);",
         "impl < T@4 > _abaq_traits :~: Zero for W@2 < T@4 > where Vec@7 <@8 T@9 >@10 : "
         "_abaq_traits :~: Zero"},
        {"struct W<T: Tr>(<T as Tr>::Out);",
         "impl < T@4 :@5 Tr@6 > _abaq_traits :~: Zero for W@2 < T@4 > where <@9 T@10 as@11 Tr@12 "
         ">@13~:@14~:@15 Out@16 : _abaq_traits :~: Zero"},
    };
    for (const Case& c : cases) EXPECT_EQ(header(Derive::Zero, c.source), c.header) << c.source;
}

TEST(Generics, ShapesWithoutABound) {
    struct Case {
        Derive derive;
        std::string_view source, header;
    };
    constexpr Case cases[] = {
        // The enum forms and `Unsigned` on anything but a newtype add nothing.
        {Derive::FromPrimitive, "enum E<T> where T: Copy { A }",
         "impl < T@4 > _abaq_traits :~: FromPrimitive for E@2 < T@4 > where T@7 :@8 Copy@9"},
        {Derive::ToPrimitive, "enum E<'a> { A }",
         "impl < '@4~a@5 > _abaq_traits :~: ToPrimitive for E@2 < '@4~a@5 >"},
        {Derive::Unsigned, "struct P<T>(T, T);",
         "impl < T@4 > _abaq_traits :~: Unsigned for P@2 < T@4 >"},
        {Derive::Unsigned, "enum E<T> { A(T) }",
         "impl < T@4 > _abaq_traits :~: Unsigned for E@2 < T@4 >"},
        {Derive::Unsigned, "union U<T: Copy> { a: T }",
         "impl < T@4 :@5 Copy@6 > _abaq_traits :~: Unsigned for U@2 < T@4 >"},
        {Derive::Unsigned, "struct S<T> { a: T }",
         "impl < T@4 > _abaq_traits :~: Unsigned for S@2 < T@4 >"},
        {Derive::Unsigned, "struct S<T>(T);",
         "impl < T@4 > _abaq_traits :~: Unsigned for S@2 < T@4 > where T@7 : _abaq_traits :~: "
         "Unsigned"},
    };
    for (const Case& c : cases) EXPECT_EQ(header(c.derive, c.source), c.header) << c.source;
}

TEST(Generics, TheExplicitPathNamesTheBound) {
    EXPECT_EQ(header(Derive::Zero, R"(#[abaq_traits = "num"] struct W<T>(T);)"),
              "impl < T@9 > num^5 :~: Zero for W@7 < T@9 > where T@12 : num^5 :~: Zero");
}

TEST(Generics, AbaqCastsMethodParameterAvoidsTheItemsNames) {
    struct Case {
        std::string_view source, param;
    };
    constexpr Case cases[] = {
        {"struct W(f64);", "T"},
        {"struct W<U>(U);", "T"},
        {"struct W<T>(T);", "T0"},
        {"struct W<T, T0, T2>(T);", "T1"},
        {"struct W<const T: usize>(f64);", "T0"},
        {"struct W<'T>(f64);", "T"},  // a lifetime is another namespace
    };
    for (const Case& c : cases) {
        const std::string p(c.param);
        const std::string out = test::spans(Derive::AbaqCast, c.source);
        EXPECT_NE(
            out.find("fn from < " + p + " : _abaq_traits :~: ToPrimitive > ( n : " + p + " )"),
            std::string::npos)
            << c.source << "\n"
            << out;
    }
}

TEST(Generics, TheUnderscoreNamesNoCrate) {
    for (Derive d : {Derive::Zero, Derive::FromPrimitive, Derive::Unsigned}) {
        EXPECT_EQ(test::abort_message(d, R"(#[abaq_traits = "_"] struct W(f64);)"),
                  messages::invalid_identifier("_"));
    }
}

}  // namespace
}  // namespace abaq
