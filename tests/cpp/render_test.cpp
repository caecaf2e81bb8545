// The renderings of token streams: canonical, with spans, and as source that
// lexes back to the same trees.
#include "text/render.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "text/lexer.hpp"

namespace abaq {
namespace {

// The text goes in without its prefix, because the flag alone makes the renderings add `r#`:
// `type` with span 4 prints as `r#type`, and as `r#type^4` with spans.
TokenTree raw_ident(std::string_view text, SpanId span = call_site) {
    TokenTree t = TokenTree::ident(text, span);
    t.raw = true;
    return t;
}

// Takes the tree by value and marks only its outermost level, so the trees inside a group keep
// their own flag unset. The flag turns the span mark from `^` to `@`.
TokenTree from_input(TokenTree t) {
    t.from_input = true;
    return t;
}

TEST(Render, CanonicalAndSpans) {
    const TokenStream inner{TokenTree::ident("x", 8), TokenTree::punct(',', Spacing::Alone, 9)};
    const TokenStream tokens{
        TokenTree::ident("a"),
        TokenTree::punct(':', Spacing::Joint),
        TokenTree::punct(':'),
        raw_ident("type", 4),
        from_input(TokenTree::literal("1u8", 5)),
        TokenTree::group(Delimiter::Parenthesis, {}),
        TokenTree::group(Delimiter::Brace, {}, 6),
        TokenTree::group(Delimiter::Bracket,
                         {TokenTree::punct('\'', Spacing::Joint), TokenTree::ident("a")}),
        TokenTree::group(Delimiter::None, {TokenTree::ident("b")}),
        TokenTree::group(Delimiter::None, {}),
        // Inside a group taken from the input, every tree is the input's.
        from_input(TokenTree::group(Delimiter::Parenthesis, inner, 7)),
        TokenTree::punct('+', Spacing::Joint, 10),
    };
    // Here `~` marks joint punctuation, and the two escaped byte pairs are the UTF-8 guillemets
    // that stand for an invisible group's delimiters. Spans and the input flag leave no trace in
    // this form.
    EXPECT_EQ(render(tokens),
              "a :~: r#type 1u8 () {} [ '~a ] \xC2\xAB b \xC2\xBB \xC2\xAB\xC2\xBB ( x , ) +~");
    // A group's span follows its opening delimiter, as in `{^6}`, and a punctuation's span comes
    // before its joint mark, as in `+^10~`. Call-site trees show no span.
    EXPECT_EQ(
        render_spans(tokens),
        "a :~: r#type^4 1u8@5 () {^6} [ '~a ] \xC2\xAB b \xC2\xBB \xC2\xAB\xC2\xBB (@7 x@8 ,@9 ) "
        "+^10~");
    // As source, invisible groups are their contents and joint punctuation is glued.
    EXPECT_EQ(to_source(tokens), "a :: r#type 1u8 () {} [ 'a ] b ( x , ) +");
    EXPECT_EQ(render({}), "");
}

TEST(Render, SourceLexesBackToTheSameTrees) {
    for (std::string_view source : {
             "#[derive(Zero)] /// doc \"q\"\npub(crate) struct S<'a, T: ?Sized + 'a, const N: "
             "usize = "
             "{ 1 + 2 }>(&'a T, [u8; N]) where T: Fn(u8) -> u8;",
             "enum E { A = -1, B = 1 << 3, C = foo::<u8>() as u8, D = 1., E = 0x1Fu8 }",
             "x::y => a == b != c && d || e ..= f <<= g >>= h -> i",
             R"(r#type 'a 'b' b'c' "d\"e" r#"f"g"# br"h" c"i" 1.0e-5f64 x.0.1 1..2 1.max())",
             "#![inner] //! inner doc\n/** block */ a+-*/%^!b",
         }) {
        // The text is made afresh for each mode, since it has to lex back under the same rules
        // that produced its trees.
        for (LexMode mode : {LexMode::Source, LexMode::Template}) {
            const LexResult first = lex(source, mode);
            ASSERT_TRUE(first.ok) << first.error << " in " << source;
            const std::string text = to_source(first.tokens);
            const LexResult again = lex(text, mode);
            ASSERT_TRUE(again.ok) << again.error << " in " << text;
            // Comparing trees rather than text leaves whitespace free to change, while spacing,
            // input marks and span ids must all survive the round trip.
            EXPECT_EQ(render_spans(again.tokens), render_spans(first.tokens)) << text;
        }
    }
}

}  // namespace
}  // namespace abaq
