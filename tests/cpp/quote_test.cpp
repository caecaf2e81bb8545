// Templates: placeholders expand to the given tokens with their spans, every
// other token is created at the call site with the generated-code spacing.
#include "frame/quote.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "frame/abaq_traits.hpp"
#include "text/lexer.hpp"
#include "text/render.hpp"

namespace abaq {
namespace {

// Input trees numbered from `first`, as a derive receives them.
TokenStream input(std::string_view source, SpanId first) {
    LexResult r = lex(source, LexMode::Source, first);
    EXPECT_TRUE(r.ok) << r.error;
    return r.tokens;
}

TEST(Template, SubstitutesTreesAndStreamsKeepingTheirSpans) {
    const TokenStream ty = input("Vec<(u8, T)>", 10);
    const TokenTree name = input("Meters", 3)[0];
    const TokenTree made = TokenTree::ident("num", 7);  // created with an input span
    static const Template impl{"impl #P::Zero for #Name { fn f(x: #Ty) -> #Ty { #Name(x.0) } }"};
    const TokenStream out = impl({{"P", made}, {"Name", name}, {"Ty", ty}});
    EXPECT_EQ(render_spans(out),
              "impl num^7 :~: Zero for Meters@3 { fn f ( x : Vec@10 <@11 (@12 u8@13 ,@14 T@15 ) "
              ">@16 ) -~> Vec@10 <@11 (@12 u8@13 ,@14 T@15 ) >@16 { Meters@3 ( x . 0 ) } }");
    // The interpolated trees are the input's, nested contents included.
    EXPECT_TRUE(out[6].from_input);
    EXPECT_FALSE(out[1].from_input);
    const TokenTree& tuple = out[7].inner[2].inner[4];
    EXPECT_TRUE(tuple.from_input && tuple.is_group(Delimiter::Parenthesis));
}

TEST(Template, CreatedTokensFollowTheGeneratedCodeConventions) {
    static const Template t{"a::b -> c => d == e != f <= g && h .. _ self.0 'a"};
    const TokenStream out = t({});
    EXPECT_EQ(render_spans(out), "a :~: b -~> c =~> d =~= e ! = f < = g & & h . . _ self . 0 '~a");
    for (const TokenTree& tree : out) {
        EXPECT_FALSE(tree.from_input);
        EXPECT_EQ(tree.span, call_site);
    }
    EXPECT_TRUE(out[24].is_ident("_"));
    EXPECT_TRUE(out[27].is_literal());
}

TEST(Template, PoundWithoutAnIdentifierStaysLiteral) {
    const TokenTree x = TokenTree::ident("x", 4);
    static const Template t{"#[inline] #![allow(a)] #(#x) # 1 #x"};
    EXPECT_EQ(render_spans(t({{"x", x}})), "# [ inline ] # ! [ allow ( a ) ] # ( x^4 ) # 1 x^4");
}

TEST(Template, PlaceholdersInNestedGroupsAndRepeatedUses) {
    const TokenStream body = input("a + b", 1);
    static const Template t{"{ ( [ #body ] ) #body } #body"};
    EXPECT_EQ(render_spans(t({{"body", body}})), "{ ( [ a@1 +@2 b@3 ] ) a@1 +@2 b@3 } a@1 +@2 b@3");
    // An empty stream expands to nothing; groups stay, empty.
    EXPECT_EQ(render(t({{"body", TokenStream{}}})), "{ ( [] ) }");
}

TEST(Template, ExpandAppendsAndTakesTheTraitPathRecord) {
    AbaqTraits traits;
    traits.ident = TokenTree::ident("num", 9);
    static const Template t{"#P::One"};
    TokenStream out = input("x", 1);
    t.expand(out, {{"P", traits}});
    EXPECT_EQ(render_spans(out), "x@1 num^9 :~: One");
}

TEST(Template, MisuseIsALogicError) {
    const TokenTree x = TokenTree::ident("x");
    static const Template two{"#a #b"};
    EXPECT_THROW(two({{"a", x}}), std::logic_error);                      // #b has no argument
    EXPECT_THROW(two({{"a", x}, {"b", x}, {"c", x}}), std::logic_error);  // c is unused
    EXPECT_NO_THROW(two({{"b", x}, {"a", x}}));
    EXPECT_THROW(Template{"\"unterminated"}, std::logic_error);
    EXPECT_THROW(Template{"( ]"}, std::logic_error);
}

TEST(Template, AMovedStreamIsTakenOverOnlyWhereItStandsOnce) {
    static const Template once{"{ #body }"};
    static const Template twice{"#body ; #body"};
    TokenStream body = input("a + b", 1);
    const TokenStream out = once({{"body", std::move(body)}});
    EXPECT_EQ(render_spans(out), "{ a@1 +@2 b@3 }");
    EXPECT_TRUE(body.empty());  // taken over, not copied

    TokenStream again = input("a + b", 1);
    const TokenStream both = twice({{"body", std::move(again)}});
    EXPECT_EQ(render_spans(both), "a@1 +@2 b@3 ; a@1 +@2 b@3");
    EXPECT_EQ(again.size(), 3u);  // used twice: copied both times
}

TEST(Template, ACopyOutlivesItsOriginal) {
    auto original = std::make_unique<Template>("#a + #b");
    const Template copy = *original;
    original.reset();
    const TokenTree x = TokenTree::ident("x"), y = TokenTree::ident("y");
    EXPECT_EQ(render(copy({{"a", x}, {"b", y}})), "x + y");
    EXPECT_THROW(copy({{"a", x}, {"b", y}, {"c", y}}), std::logic_error);
}

}  // namespace
}  // namespace abaq
