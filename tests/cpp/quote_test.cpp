// Templates: placeholders expand to their values (input trees keep their
// spans), every other token is created at the call site with the
// generated-code spacing; misuse is an internal error.
#include "frame/quote.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/abaq_traits.hpp"
#include "frame/abort.hpp"
#include "item_support.hpp"
#include "support.hpp"
#include "text/lexer.hpp"
#include "text/render.hpp"

namespace abaq {
namespace {

// Input trees numbered from 1, as a derive receives them, on a tape.
std::unique_ptr<test::Parsed> input(std::string_view source) {
    // The returned object owns the tape that the `Trees` built from it point into, so it must be
    // kept in a variable until the expansion is done.
    return test::taped(test::input(source));
}

// Spans the whole tape and stores a pointer to it, so `p` has to outlive the result.
Trees all(const test::Parsed& p) {
    return Trees{&p.tape, p.tape.all()};
}

// The expansion of `t` with `args`, rendered with spans; input trees from `in`.
std::string expanded(const Template& t, std::initializer_list<Arg> args,
                     const test::Parsed* in = nullptr) {
    // A stand-by empty input for templates whose arguments bring no input trees, built once and
    // shared by the calls.
    static const test::Parsed none;
    return render_spans(test::written(in ? *in : none, [&](Out& out) { t.expand(out, args); }));
}

TEST(Template, SubstitutesInputTreesKeepingTheirSpans) {
    auto in = input("Meters Vec<(u8, T)>");
    // Ranges are tape positions from 0 with an exclusive end, unlike spans, which start at 1.
    // Position 0 is `Meters`, span 1, and the rest is the type, starting at `Vec`, span 2.
    const Trees name{&in->tape, Range{0, 1}};
    const Trees ty{&in->tape, Range{1, in->tape.size()}};
    const Ident made{"num", 7};  // created with an input span
    static const Template impl{"impl #P::Zero for #Name { fn f(x: #Ty) -> #Ty { #Name(x.0) } }"};
    const TokenStream out = test::written(*in, [&](Out& o) {
        impl.expand(o, {{"P", made}, {"Name", name}, {"Ty", ty}});
    });
    // `@` marks a tree of the input and `^` a created token that carries an input span. Tokens
    // without a mark come from the template's own text. Both uses of `#Ty` yield the same spans,
    // since an argument can be expanded repeatedly.
    EXPECT_EQ(render_spans(out),
              "impl num^7 :~: Zero for Meters@1 { fn f ( x : Vec@2 <@3 (@4 u8@5 ,@6 T@7 ) "
              ">@8 ) -~> Vec@2 <@3 (@4 u8@5 ,@6 T@7 ) >@8 { Meters@1 ( x . 0 ) } }");
    // The interpolated trees are the input's, nested contents included.
    EXPECT_TRUE(out[6].from_input);
    // `num` has an input span, 7, yet is not an input tree: the span and the origin are separate
    // properties.
    EXPECT_FALSE(out[1].from_input);
    // `out[7]` is the impl body, its third tree the parameter list, and the fifth tree in there
    // the tuple, after `x`, `:`, `Vec` and `<`.
    const TokenTree& tuple = out[7].inner[2].inner[4];
    EXPECT_TRUE(tuple.from_input && tuple.is_group(Delimiter::Parenthesis));
}

TEST(Template, CreatedTokensFollowTheGeneratedCodeConventions) {
    // Only `::`, `->`, `=>` and `==` come out joined. `!=`, `<=`, `&&` and `..` are written as
    // separate punctuation, and of `:::` the first two colons pair up while the third stands
    // alone.
    static const Template t{"a::b -> c => d == e != f <= g && h .. _ self.0 ::: 12"};
    const TokenStream out = test::written(test::Parsed{}, [&](Out& o) { t.expand(o, {}); });
    EXPECT_EQ(render_spans(out),
              "a :~: b -~> c =~> d =~= e ! = f < = g & & h . . _ self . 0 :~: : 12");
    for (const TokenTree& tree : out) {
        EXPECT_FALSE(tree.from_input);
        EXPECT_EQ(tree.span, call_site);
    }
    EXPECT_TRUE(out[24].is_ident("_"));
    // The `0` of `self.0` is a literal of its own after the dot, not part of a number such as
    // `.0`.
    EXPECT_TRUE(out[27].is_literal());
    EXPECT_TRUE(out[31].is_literal());
}

TEST(Template, PoundWithoutAnIdentifierStaysLiteral) {
    // A placeholder needs an identifier right after the pound. `#(#x)` is therefore no repetition:
    // the outer pound and the group stay, and only the `#x` inside is replaced.
    static const Template t{"#[inline] #![allow(a)] #(#x) # 1 #x"};
    EXPECT_EQ(expanded(t, {{"x", Ident{"x", 4}}}),
              "# [ inline ] # ! [ allow ( a ) ] # ( x^4 ) # 1 x^4");
}

TEST(Template, PlaceholdersInNestedGroupsAndRepeatedUses) {
    auto in = input("a + b");
    static const Template t{"{ ( [ #body ] ) #body } #body"};
    // The third parameter passes the tape that the argument's trees come from to the output.
    EXPECT_EQ(expanded(t, {{"body", all(*in)}}, in.get()),
              "{ ( [ a@1 +@2 b@3 ] ) a@1 +@2 b@3 } a@1 +@2 b@3");
    // No trees expand to nothing; groups stay, empty.
    EXPECT_EQ(expanded(t, {{"body", Trees{&in->tape, Range{}}}}), "{ ( [] ) }");
}

TEST(Template, ValuesThatWriteThemselves) {
    static const Template item{"#a;"};
    static const Template list{"[#items] #sub"};
    static const Template sub{"Self::X"};
    auto items = [&](Out& out) {
        for (Str name : {Str("x"), Str("y")}) item.expand(out, {{"a", Ident{name}}});
    };
    EXPECT_EQ(expanded(list, {{"items", emit(items)}, {"sub", sub}}), "[ x ; y ; ] Self :~: X");

    // The trait-path record emits its own identifier.
    auto parsed = test::parse(R"(#[abaq_traits = "num"] struct S;)");
    const AbaqTraits traits = AbaqTraits::read(parsed->item, Host(text_host()));
    static const Template one{"#P::One"};
    EXPECT_EQ(expanded(one, {{"P", traits}}), "num^5 :~: One");
}

TEST(Template, SharedArgumentsStandBesideTheOwnOnes) {
    static const Template t{"impl #P for #Name #Args {}"};
    // Shared arguments are keyed by the enum, not by text, and are set once for several
    // expansions. `#P` has no shared value here and comes from the call's own list.
    SharedArgs header;
    header.set(Shared::Name, Ident{"S", 2});
    header.set(Shared::Args, Ident{"T"});
    const TokenStream out = test::written(test::Parsed{}, [&](Out& o) {
        t.expand(o, header, {{"P", Ident{"Zero"}}});
    });
    EXPECT_EQ(render_spans(out), "impl Zero for S^2 T {}");
}

TEST(Template, SharedArgumentsAreTakenByNameAndMayGoUnused) {
    // A derive's shared arguments, of which each template names some.
    SharedArgs shared;
    shared.set(Shared::TraitCrate, Ident{"num"});
    shared.set(Shared::Name, Ident{"S", 3});
    shared.set(Shared::Inner, Ident{"f64"});
    shared.set(Shared::Where, Ident{"never"});
    static const Template method{"#Name(<#Inner as #TraitCrate::Zero>::#m())"};
    static const Template bound{"#Inner: #TraitCrate::Zero"};
    const TokenStream out = test::written(test::Parsed{}, [&](Out& o) {
        method.expand(o, shared, {{"m", Ident{"zero"}}});
        bound.expand(o, shared, {});
    });
    EXPECT_EQ(render_spans(out), "S^3 ( < f64 as num :~: Zero > :~: zero () ) f64 : num :~: Zero");
}

TEST(Template, EveryNameOfTheTableIsShared) {
    // Each placeholder of the table's names takes its own argument.
    SharedArgs shared;
    Text all;
    for (std::size_t i = 0; i < shared_count; ++i) {
        shared.set(static_cast<Shared>(i), Ident{shared_names[i], static_cast<std::uint32_t>(i)});
        all << '#' << shared_names[i] << ' ';
    }
    const Template t{all.str()};
    const TokenStream out = test::written(test::Parsed{}, [&](Out& o) { t.expand(o, shared, {}); });
    EXPECT_EQ(render_spans(out),
              "TraitCrate Name^1 Inner^2 Trait^3 Attrs^4 Params^5 Args^6 Where^7 Field^8 "
              "Before^9 After^10 Wrap^11 Lifetime^12 LifetimeParams^13");
}

TEST(Template, OwnsItsPlaceholderNames) {
    // A template made from a text that is then rewritten and freed: its
    // placeholders keep the names that they were lexed with.
    auto text = std::make_unique<Text>(Str("#first + #second"));
    const Template t{text->str()};
    text->clear();
    *text << "#xxxxx + #yyyyyy";
    text.reset();
    const TokenStream out = test::written(test::Parsed{}, [&](Out& o) {
        t.expand(o, {{"first", Ident{"a"}}, {"second", Ident{"b"}}});
    });
    EXPECT_EQ(render(out), "a + b");
}

TEST(Template, AnOwnArgumentStandsBeforeASharedOne) {
    SharedArgs shared;
    shared.set(Shared::TraitCrate, Ident{"shared"});
    shared.set(Shared::Name, Ident{"b"});
    static const Template t{"#TraitCrate #Name"};
    const TokenStream out = test::written(test::Parsed{}, [&](Out& o) {
        t.expand(o, shared, {{"TraitCrate", Ident{"own"}}});
        t.expand(o, shared, {});
    });
    EXPECT_EQ(render(out), "own b shared b");
}

TEST(Template, ExpandAppends) {
    static const Template t{"b"};
    const TokenStream out = test::written(test::Parsed{}, [&](Out& o) {
        o.ident("a");
        t.expand(o, {});
        t.expand(o, {});
    });
    EXPECT_EQ(render(out), "a b b");
}

TEST(Template, AnOutAppendsItself) {
    // A part written once and standing twice, short (copied by loops) and
    // long (copied at once), into an Out that must grow to hold it.
    for (const int words : {3, 40}) {
        SCOPED_TRACE(words);
        std::string expected;
        const TokenStream out = test::written(test::Parsed{}, [&](Out& o) {
            for (int i = 0; i < words; ++i) o.ident(i % 2 == 0 ? Str("even") : Str("odd"));
            o.append(o);
        });
        for (int i = 0; i < 2 * words; ++i) expected += i % words % 2 == 0 ? "even " : "odd ";
        expected.pop_back();
        EXPECT_EQ(render(out), expected);
    }
}

TEST(Template, MisuseIsAnInternalError) {
    static const Template two{"#a #b"};
    const Ident x{"x"};
    Out out;
    EXPECT_EQ(test::internal_error_of([&] {
                  two.expand(out, {{"a", x}});
              }),
              "template placeholder without argument: #b");
    EXPECT_EQ(test::internal_error_of([&] {
                  two.expand(out, {{"a", x}, {"b", x}, {"c", x}});
              }),
              "template argument without placeholder: c");
    EXPECT_EQ(test::internal_error_of([&] { two.expand(out, {{"b", x}, {"a", x}}); }), "");
    // Across shared and own arguments: every placeholder needs one of
    // either and an own argument a placeholder; a shared argument may go
    // unused, and a shared name the owner has not set is no argument.
    static const Template mixed{"#Name #b"};
    SharedArgs shared;
    shared.set(Shared::Name, x);
    shared.set(Shared::Inner, x);
    SharedArgs without_name;
    without_name.set(Shared::Inner, x);
    EXPECT_EQ(test::internal_error_of([&] { mixed.expand(out, shared, {{"b", x}}); }), "");
    EXPECT_EQ(test::internal_error_of([&] {
                  mixed.expand(out, without_name, {{"b", x}});
              }),
              "template placeholder without argument: #Name");
    EXPECT_EQ(test::internal_error_of([&] {
                  mixed.expand(out, {{"b", x}});
              }),
              "template placeholder without argument: #Name");
    EXPECT_EQ(test::internal_error_of([&] { mixed.expand(out, shared, {}); }),
              "template placeholder without argument: #b");
    EXPECT_EQ(test::internal_error_of([&] {
                  mixed.expand(out, shared, {{"b", x}, {"d", x}});
              }),
              "template argument without placeholder: d");
    EXPECT_EQ(test::internal_error_of([&] {
                  mixed.expand(out, shared, {{"b", x}, {"Inner", x}});
              }),
              "template argument without placeholder: Inner");
    EXPECT_EQ(test::internal_error_of([] { Template{"\"text\""}; }),
              "template does not lex: unexpected `\"`");
    EXPECT_EQ(test::internal_error_of([] { Template{"( ]"}; }),
              "template does not lex: unbalanced `]`");
    EXPECT_EQ(test::internal_error_of([] { Template{"{"}; }),
              "template does not lex: unclosed group");
    EXPECT_EQ(test::internal_error_of(
                  [] { Template{"#a #b #c #d #e #f #g #h #i #j #k #l #m #n #o #p #q"}; }),
              "template does not lex: too many placeholders");
}

}  // namespace
}  // namespace abaq
