// The lexer: token kinds and texts of every literal form, doc comments,
// spacing in the two modes, span ids, errors; and string literal values.
#include "text/lexer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/literal.hpp"
#include "frame/messages.hpp"
#include "str_support.hpp"
#include "text/render.hpp"

namespace abaq {
namespace {

// One letter per tree, depth-first: I identifier, R raw identifier,
// P punctuation, L literal, G group (followed by its contents).
std::string kinds(const TokenStream& tokens) {
    std::string out;
    for (const TokenTree& t : tokens) {
        switch (t.kind) {
            case TokenTree::Kind::Ident: out += t.raw ? 'R' : 'I'; break;
            case TokenTree::Kind::Punct: out += 'P'; break;
            case TokenTree::Kind::Literal: out += 'L'; break;
            case TokenTree::Kind::Group: out += 'G' + kinds(t.inner); break;
        }
    }
    return out;
}

LexResult lexed(std::string_view source, LexMode mode = LexMode::Source) {
    LexResult r = lex(source, mode);
    EXPECT_TRUE(r.ok) << r.error << " at " << r.offset << " in: " << source;
    return r;
}

struct TokensCase {
    std::string_view source;
    std::string_view rendered;
    std::string_view kinds;
};

TEST(Lexer, TokenKindsAndTexts) {
    constexpr TokensCase cases[] = {
        // Identifiers: `_` is one, raw ones keep the flag, not the prefix.
        {"abc _ _x x1 r#type r#match", "abc _ _x x1 r#type r#match", "IIIIRR"},
        {"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xCE\xA3x",
         "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xCE\xA3x", "III"},
        // Lifetimes are a joint `'` and an identifier; character literals are one literal.
        {"'a 'static '_ 'r#a", "'~a '~static '~_ '~r#a", "PIPIPIPR"},
        {R"('a' '\'' '\\' '\n' '\u{1F600}' b'a' b'\x7f' 'a'x)",
         R"('a' '\'' '\\' '\n' '\u{1F600}' b'a' b'\x7f' 'a'x)", "LLLLLLLL"},
        {"'\xC3\xA9' '\xE6\x97\xA5'", "'\xC3\xA9' '\xE6\x97\xA5'", "LL"},
        {"&'a T", "& '~a T", "PPII"},
        // Integers: bases, separators, suffixes.
        {"0 1_000 0x1F 0xFFu8 0o17 0b1010 0b1__0usize 1u8 1_i64 123i128 0x1e5",
         "0 1_000 0x1F 0xFFu8 0o17 0b1010 0b1__0usize 1u8 1_i64 123i128 0x1e5", "LLLLLLLLLLL"},
        // Floats, and where a `.` ends a number.
        {"1.0 1. 1e10 1E+5 2.5e-3 1e_5 1.0f64 1f32 1_000.5_f32",
         "1.0 1. 1e10 1E+5 2.5e-3 1e_5 1.0f64 1f32 1_000.5_f32", "LLLLLLLLL"},
        {"1..2", "1 .~. 2", "LPPL"},
        {"1.max()", "1 . max ()", "LPIG"},
        {"1.e5", "1 . e5", "LPI"},
        {"1._x", "1 . _x", "LPI"},
        {"x.0.1", "x . 0.1", "IPL"},
        // Strings with escapes, raw strings with hashes, byte and C strings, suffixes.
        {R"("" "a\"b\\" "x\ny" "\u{1F600}")", R"("" "a\"b\\" "x\ny" "\u{1F600}")", "LLLL"},
        {R"(r"a\b" r#"a"b"# r##"x"#y"## r#"""#)", R"(r"a\b" r#"a"b"# r##"x"#y"## r#"""#)", "LLLL"},
        {R"(b"x\0" br"x" br#"x"# c"x" cr"x" cr#"x"#)", R"(b"x\0" br"x" br#"x"# c"x" cr"x" cr#"x"#)",
         "LLLLLL"},
        {R"("x"suffix r"x"s b'a'u8 1.0e5f32 b"x"_y)", R"("x"suffix r"x"s b'a'u8 1.0e5f32 b"x"_y)",
         "LLLLL"},
        // A prefix letter alone is an identifier.
        {"r b c br cr r#", "r b c br cr r #", "IIIIIIP"},
        // Groups, empty and nested.
        {"() [] {} ( [ { x } ] )", "() [] {} ( [ { x } ] )", "GGGGGGI"},
        // A byte order mark and every kind of whitespace are skipped.
        {"\xEF\xBB\xBF"
         "a\t\v\f\r\nb\xC2\x85"
         "c\xE2\x80\x8E"
         "d",
         "a b c d", "IIII"},
    };
    for (const TokensCase& c : cases) {
        LexResult r = lexed(c.source);
        EXPECT_EQ(render(r.tokens), c.rendered) << c.source;
        EXPECT_EQ(kinds(r.tokens), c.kinds) << c.source;
    }
}

// As the compiler hands them to a derive: the text verbatim in a raw string
// with as few `#` as it needs, the `#` of an inner one joint with its `!`.
TEST(Lexer, DocCommentsBecomeDocAttributes) {
    struct Case {
        std::string source;
        std::string rendered;
    };
    const Case cases[] = {
        {"/// outer", R"(# [ doc = r" outer" ])"},
        {"///", R"(# [ doc = r"" ])"},
        {"/** outer */", R"(# [ doc = r" outer " ])"},
        {"//! inner", R"(#~! [ doc = r" inner" ])"},
        {"/*! inner */", R"(#~! [ doc = r" inner " ])"},
        {"/*!*/", R"(#~! [ doc = r"" ])"},
        {R"(/// \ 't' {} # #")", R"(# [ doc = r#" \ 't' {} # #""# ])"},
        {R"(/// a "# b "## c)", R"(# [ doc = r###" a "# b "## c"### ])"},
        {"/// tab\there\x01\r\n", "# [ doc = r\" tab\there\x01\" ]"},
        {"/** a\r\n * b */", "# [ doc = r\" a\n * b \" ]"},
        {"/** a /* nested */ b */", R"(# [ doc = r" a /* nested */ b " ])"},
        // A raw string takes at most 255 `#`: past that, an escaped string.
        {"/// \"" + std::string(254, '#'), "# [ doc = r" + std::string(255, '#') + "\" \"" +
                                               std::string(254, '#') + "\"" +
                                               std::string(255, '#') + " ]"},
        {"/// \"" + std::string(255, '#') + " \\ x",
         "# [ doc = \" \\\"" + std::string(255, '#') + " \\\\ x\" ]"},
        // Not doc comments: plain comments vanish, nested ones included.
        {"//// x\n/***/ /**/ /*** x */ // y\na", "a"},
        {"/* a /* b */ c */ x /* /* */ */", "x"},
        {"x // line\ny", "x y"},
        // Each line is an attribute of its own.
        {"/// a\n/// b\nstruct", R"(# [ doc = r" a" ] # [ doc = r" b" ] struct)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render(lexed(c.source).tokens), c.rendered) << c.source;
    }
    // The literal's value is the comment's text.
    std::string value;
    const TokenStream doc = lexed(R"(/// say "#hi")").tokens;
    ASSERT_TRUE(string_literal_value(doc[1].inner[2].text, value));
    EXPECT_EQ(value, R"( say "#hi")");
}

TEST(Lexer, SpacingInSourceAndTemplateModes) {
    struct Case {
        std::string_view source;
        std::string_view as_source;    // as the compiler hands input over
        std::string_view as_template;  // as generated code is written
    };
    constexpr Case cases[] = {
        {"a::b", "a :~: b", "a :~: b"},
        {"-> => == != <= >=", "-~> =~> =~= !~= <~= >~=", "-~> =~> =~= ! = < = > ="},
        {"&& || .. ..= <<= += ::<", "&~& |~| .~. .~.~= <~<~= +~= :~:~<",
         "& & | | . . . . = < < = + = :~: <"},
        {"x: &'a u8", "x : & '~a u8", "x : & '~a u8"},
        {"#[a] #!", "# [ a ] #~!", "# [ a ] # !"},
        {"a+-b", "a +~- b", "a + - b"},
        {"-1", "- 1", "- 1"},
        {":::", ":~:~:", ":~: :"},
        // A comment between two punctuations separates them.
        {"+// c\n- +/* c */- +/// d\n", "+ - + - + # [ doc = r\" d\" ]",
         "+ - + - + # [ doc = r\" d\" ]"},
        {"_ = _", "_ = _", "_ = _"},
    };
    for (const Case& c : cases) {
        LexResult source = lexed(c.source, LexMode::Source);
        LexResult tmpl = lexed(c.source, LexMode::Template);
        EXPECT_EQ(render(source.tokens), c.as_source) << c.source;
        EXPECT_EQ(render(tmpl.tokens), c.as_template) << c.source;
    }
    // `_` is an identifier in both modes.
    EXPECT_EQ(kinds(lexed("_", LexMode::Template).tokens), "I");
    EXPECT_EQ(kinds(lexed("_").tokens), "I");
}

TEST(Lexer, SourceModeNumbersTreesDepthFirstFromOne) {
    LexResult r = lexed("struct S(f64);");
    EXPECT_EQ(render_spans(r.tokens), "struct@1 S@2 (@3 f64@4 ) ;@5");
    EXPECT_EQ(r.next_id, 6u);
    EXPECT_EQ(r.offsets, (std::vector<std::size_t>{0, 7, 8, 9, 13}));

    // Groups take their id before their contents; a lifetime is two trees;
    // a doc comment is the trees of its attribute, all at the comment.
    r = lexed("/// d\na ( 'b [ c ] ) d");
    EXPECT_EQ(render_spans(r.tokens),
              R"(#@1 [@2 doc@3 =@4 r" d"@5 ] a@6 (@7 '@8~b@9 [@10 c@11 ] ) d@12)");
    EXPECT_EQ(r.offsets, (std::vector<std::size_t>{0, 0, 0, 0, 0, 6, 8, 10, 11, 13, 15, 21}));
    for (const TokenTree& t : r.tokens) EXPECT_TRUE(t.from_input);
    EXPECT_TRUE(r.tokens[1].inner[0].from_input);

    // Another first id shifts every id.
    r = lex("a (b)", LexMode::Source, 40);
    EXPECT_EQ(render_spans(r.tokens), "a@40 (@41 b@42 )");
    EXPECT_EQ(r.next_id, 43u);

    // Template mode: every token at the call site, none from the input, and
    // an inner doc comment's `#` alone like all other punctuation.
    EXPECT_EQ(render(lexed("//! d", LexMode::Template).tokens), R"(# ! [ doc = r" d" ])");
    r = lexed("a (b) /// c", LexMode::Template);
    EXPECT_EQ(render_spans(r.tokens), render(r.tokens));
    EXPECT_FALSE(r.tokens[0].from_input);
    EXPECT_FALSE(r.tokens[1].inner[0].from_input);
    EXPECT_TRUE(r.offsets.empty());
}

TEST(Lexer, Errors) {
    struct Case {
        std::string_view source;
        std::string_view message;
        std::size_t offset;
    };
    constexpr Case cases[] = {
        {R"(x "abc)", "unterminated double quote string", 2},
        {R"("abc\")", "unterminated double quote string", 0},
        {R"(b"abc)", "unterminated double quote string", 0},
        {R"(r"abc)", "unterminated raw string", 0},
        {R"(r#"abc")", "unterminated raw string", 0},
        {R"(br##"abc"#)", "unterminated raw string", 0},
        {"r##x", "found invalid character; only `#` is allowed in raw string delimitation", 3},
        {"'", "unterminated character literal", 0},
        {"'ab'", "unterminated character literal", 3},
        {"'\\n", "unterminated character literal", 0},
        {"b'", "unterminated character literal", 0},
        {"'1", "unterminated character literal", 0},
        {"/* a", "unterminated block comment", 0},
        {"/* /* */", "unterminated block comment", 0},
        {"/*/", "unterminated block comment", 0},
        {"(a]", "mismatched closing delimiter: `]`", 2},
        {"{ ( }", "mismatched closing delimiter: `}`", 4},
        {"a (", "unclosed delimiter", 2},
        {"( [ x ]", "unclosed delimiter", 0},
        {"a)", "unexpected closing delimiter: `)`", 1},
        {"r#_", "`_` cannot be a raw identifier", 0},
        {"r#crate", "`crate` cannot be a raw identifier", 0},
        {"s'r#Self, crate", "`'Self` cannot be a raw lifetime", 1},
        {"'r#_", "`'_` cannot be a raw lifetime", 0},
        {"a \xE2\x82\xAC", "unknown start of token: `\xE2\x82\xAC`", 2},
        {"\\", "unknown start of token: `\\`", 0},
    };
    for (const Case& c : cases) {
        for (LexMode mode : {LexMode::Source, LexMode::Template}) {
            LexResult r = lex(c.source, mode);
            EXPECT_FALSE(r.ok) << c.source;
            EXPECT_EQ(r.error, c.message) << c.source;
            EXPECT_EQ(r.offset, c.offset) << c.source;
        }
    }
}

TEST(Lexer, NestingIsBoundedWithAnError) {
    auto nested = [](std::size_t depth) {
        return std::string(depth, '(') + "x" + std::string(depth, ')');
    };
    LexResult deepest = lex(nested(max_group_depth));
    ASSERT_TRUE(deepest.ok) << deepest.error;
    const TokenTree* t = &deepest.tokens[0];
    std::size_t depth = 1;
    while (!t->inner.empty() && t->inner[0].is_group()) t = &t->inner[0], ++depth;
    EXPECT_EQ(depth, max_group_depth);

    for (std::size_t n : {max_group_depth + 1, std::size_t{100000}}) {
        LexResult r = lex(nested(n));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, messages::nesting_too_deep);
        EXPECT_EQ(r.offset, max_group_depth);
    }
    // Unbalanced deep input fails the same way rather than overflowing.
    EXPECT_FALSE(lex(std::string(1000000, '[')).ok);
}

TEST(StringLiteralValue, ResolvesEscapesOfPlainAndRawStrings) {
    struct Case {
        std::string_view literal;
        std::optional<std::string_view> value;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {R"("")", ""},
        {R"("abc")", "abc"},
        {R"("\n\t\r\\\0\'\"")", "\n\t\r\\\0'\""sv},
        {R"("\x41\x7f")", "A\x7f"},
        {R"("\u{41}\u{e9}\u{1F600}\u{1_F6_00}")", "A\xC3\xA9\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        {"\"a\\\n   \t b\"", "ab"},
        {"\"a\\\n\n  b\"", "ab"},
        {"\"x\ny\"", "x\ny"},
        {"\"\xC3\xA9\"", "\xC3\xA9"},
        {R"(r"a\n")", R"(a\n)"},
        {R"(r#"a"b"#)", R"(a"b)"},
        {R"(r##"x"#"##)", R"(x"#)"},
        {R"(r#""#)", ""},
        // Not a plain or raw string literal without suffix.
        {R"("x"s)", std::nullopt},
        {R"("x"_)", std::nullopt},
        {R"(r"x"s)", std::nullopt},
        {R"(r#"x"#s)", std::nullopt},
        {R"(b"x")", std::nullopt},
        {R"(br"x")", std::nullopt},
        {R"(c"x")", std::nullopt},
        {R"(cr"x")", std::nullopt},
        {R"('x')", std::nullopt},
        {"1", std::nullopt},
        {"x", std::nullopt},
        {"", std::nullopt},
        // Malformed.
        {R"(")", std::nullopt},
        {R"("abc)", std::nullopt},
        {R"("\")", std::nullopt},
        {R"("\q")", std::nullopt},
        {R"("\x8")", std::nullopt},
        {R"("\x80")", std::nullopt},
        {R"("\xg0")", std::nullopt},
        {R"("\u41")", std::nullopt},
        {R"("\u{}")", std::nullopt},
        {R"("\u{_41}")", std::nullopt},
        {R"("\u{41")", std::nullopt},
        {R"("\u{1234567}")", std::nullopt},
        {R"("\u{110000}")", std::nullopt},
        {R"("\u{D800}")", std::nullopt},
        {R"(r#"x")", std::nullopt},
        {R"(r#"x"##)", std::nullopt},
        {R"(r"x)", std::nullopt},
        {"r#x", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string value = "stale";
        bool ok = string_literal_value(c.literal, value);
        EXPECT_EQ(ok, c.value.has_value()) << c.literal << " gave " << value;
        if (ok && c.value) {
            EXPECT_EQ(value, *c.value) << c.literal;
        }
    }
}

TEST(StringLiteral, EscapesWhatAStringNeedsAndReadsBack) {
    Text out;
    string_literal(out, Str("a\"b\\c\nd\re\tf\0g'h", 15));
    EXPECT_EQ(str(out), R"("a\"b\\c\nd\re\tf\0g'h")");

    // Every byte comes back as it went in.
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    Text literal;
    string_literal(literal, all);
    std::string value;
    ASSERT_TRUE(string_literal_value(literal.str(), value));
    EXPECT_EQ(value, all);
}

}  // namespace
}  // namespace abaq
