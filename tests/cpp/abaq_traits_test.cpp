// The trait-crate path from the helper attribute, and the anonymous-const
// wrapper of the default path.
#include "frame/abaq_traits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/abort.hpp"
#include "frame/messages.hpp"
#include "item_support.hpp"
#include "support.hpp"

namespace abaq {
namespace {

// What `AbaqTraits::read` makes of an item: the path identifier with its
// span (`x^5`: created with the span of input tree 5), or the abort message.
struct Resolved {
    std::string ident;
    bool explicit_ = false;
    // Set only when an `Abort` was caught; `ident` and `explicit_` then keep their defaults.
    std::optional<std::string> aborted;
};

Resolved resolve(std::string_view source, const abaq_host* host = text_host()) {
    Resolved r;
    try {
        auto parsed = test::parse(source);
        EXPECT_TRUE(parsed->ok) << source;
        AbaqTraits traits = AbaqTraits::read(parsed->item, Host(host));
        const TokenStream ident =
            test::written(*parsed, [&](Out& out) { out.ident(traits.to_tokens()); });
        r.ident = render_spans(ident);
        r.explicit_ = traits.is_explicit();
        EXPECT_FALSE(ident.at(0).from_input) << source;
    } catch (const Abort& a) {
        r.aborted = str(a.message);
    }
    return r;
}

TEST(AbaqTraits, DefaultPathAtTheCallSite) {
    for (std::string_view source : {
             "struct S;",
             "#[doc = \"d\"] #[derive(Zero)] struct S(u8);",
             // Only the path `abaq_traits` itself counts.
             "#[abaq_traits::x = \"y\"] #[other = \"y\"] #[::abaq_traits = \"y\"] struct S;",
             "#[abaq_traits::x = 5] #[abaq_traits<u8> = 5] #[abaq_traitsx = 5] struct S;",
         }) {
        Resolved r = resolve(source);
        EXPECT_FALSE(r.aborted) << source << ": " << *r.aborted;
        EXPECT_EQ(r.ident, "_abaq_traits") << source;
        EXPECT_FALSE(r.explicit_) << source;
    }
}

TEST(AbaqTraits, ExplicitPathFromTheFirstHelperAttribute) {
    struct Case {
        std::string_view source;
        std::string_view ident;
    };
    constexpr Case cases[] = {
        {R"(#[abaq_traits = "x"] struct S;)", "x^5"},
        {R"(#[abaq_traits = r"x"] struct S;)", "x^5"},
        {R"(#[abaq_traits = r#"x"#] struct S;)", "x^5"},
        {R"(#[abaq_traits = "\x61\u{62}"] struct S;)", "ab^5"},
        {"#[abaq_traits = \"\xC3\xA9t\xC3\xA9\"] struct S;", "\xC3\xA9t\xC3\xA9^5"},
        {R"(#[abaq_traits = "some_other_ident"] enum E { A })", "some_other_ident^5"},
        // The first one decides; a later malformed one is never read.
        {R"(#[doc = "d"] #[abaq_traits = "x"] #[abaq_traits = 5] struct S;)", "x^10"},
        {R"(#[abaq_traits::x = 5] #[abaq_traits = "z"] #[abaq_traits] struct S;)", "z^13"},
        // `r#abaq_traits` is the same attribute.
        {R"(#[r#abaq_traits = "x"] struct S;)", "x^5"},
        {R"(#[doc = "d"] #[r#abaq_traits = "x"] #[abaq_traits = "y"] struct S;)", "x^10"},
        // The path keywords that can start the path of a trait.
        {R"(#[abaq_traits = "crate"] struct S;)", "crate^5"},
        {R"(#[abaq_traits = "self"] struct S;)", "self^5"},
        {R"(#[abaq_traits = "super"] struct S;)", "super^5"},
        // Weak keywords are identifiers in a path.
        {R"(#[abaq_traits = "union"] struct S;)", "union^5"},
        {R"(#[abaq_traits = "macro_rules"] struct S;)", "macro_rules^5"},
        {R"(#[abaq_traits = "raw"] struct S;)", "raw^5"},
    };
    for (const Case& c : cases) {
        Resolved r = resolve(c.source);
        EXPECT_FALSE(r.aborted) << c.source << ": " << *r.aborted;
        EXPECT_EQ(r.ident, c.ident) << c.source;
        EXPECT_TRUE(r.explicit_) << c.source;
    }
}

TEST(AbaqTraits, MalformedHelperAttributeAborts) {
    for (std::string_view attr : {
             "#[abaq_traits = 5]",
             "#[abaq_traits]",
             "#[abaq_traits(\"x\")]",
             "#[abaq_traits[\"x\"]]",
             "#[abaq_traits = b\"x\"]",
             "#[abaq_traits = br\"x\"]",
             "#[abaq_traits = c\"x\"]",
             "#[abaq_traits = 'x']",
             "#[abaq_traits = true]",
             "#[abaq_traits = x]",
             "#[abaq_traits = (\"x\")]",
             "#[abaq_traits = \"x\"suffix]",
             "#[abaq_traits = \"x\" \"y\"]",
             "#[abaq_traits = concat!(\"x\")]",
             "#[abaq_traits \"x\"]",
             "#[abaq_traits = 5] #[abaq_traits = \"x\"]",
             "#[r#abaq_traits = 5]",
             "#[r#abaq_traits] #[abaq_traits = \"x\"]",
         }) {
        const std::string source = std::string(attr) + " struct S(u8);";
        EXPECT_EQ(resolve(source).aborted, std::string(messages::attribute_not_a_str)) << source;
    }
}

TEST(AbaqTraits, HostRejectsValuesThatAreNotIdentifiers) {
    for (std::string_view value : {"a b", "", "a::b", "1a", "r#x", "a-b", "x\n"}) {
        std::string literal = "\"";
        // Spells a newline as the escape `\n` in the source, while the expected message below is
        // built from the decoded value.
        for (char ch : value) literal += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        const std::string source = "#[abaq_traits = " + literal + "\"] struct S;";
        EXPECT_EQ(resolve(source).aborted, messages::invalid_identifier(value)) << source;
    }
}

// A host that records its calls and answers with a fixed verdict.
struct RecordingHost {
    struct Call {
        std::string text;
        std::uint32_t span;
    };
    std::vector<Call> calls;
    bool accept = true;
    // Holds this object's own address as the context, so a `RecordingHost` must stay where it was
    // made: a copy's `host` would still record into the original.
    abaq_host host{this, &make_ident};

    // The host callback: 1 accepts the text, 0 rejects it and sets the message and its length. The
    // text comes as pointer and length, and is copied into `calls`.
    static std::int32_t make_ident(void* context, const char* text, std::size_t len,
                                   std::uint32_t span, const char** message,
                                   std::size_t* message_len) {
        auto* self = static_cast<RecordingHost*>(context);
        self->calls.push_back({std::string(text, len), span});
        if (self->accept) return 1;
        // Static, because the caller reads the message after this function has returned. The
        // length leaves out the terminating null: 18, not 19.
        static constexpr char why[] = "not with this host";
        *message = why;
        *message_len = sizeof why - 1;
        return 0;
    }
};

TEST(AbaqTraits, AsksTheHostOnceWithTheValueAndTheLiteralsSpan) {
    RecordingHost recording;
    Resolved r = resolve(R"(#[abaq_traits = "a\tb"] struct S;)", &recording.host);
    // Fatal, since the lines below index `calls[0]`.
    ASSERT_EQ(recording.calls.size(), 1u);
    // The raw string holds a backslash and a `t`; the host must see the tab they stand for. A tab
    // is no part of an identifier, yet the result is kept, so the verdict is the host's alone.
    EXPECT_EQ(recording.calls[0].text, "a\tb");
    EXPECT_EQ(recording.calls[0].span, 5u);
    EXPECT_EQ(r.ident, "a\tb^5");  // the host accepted it

    recording.accept = false;
    EXPECT_EQ(resolve(R"(#[abaq_traits = "x"] struct S;)", &recording.host).aborted,
              "not with this host");

    // The default path asks nothing.
    recording.calls.clear();
    resolve("struct S;", &recording.host);
    EXPECT_TRUE(recording.calls.empty());
}

// The helper attribute anywhere in the item but on the item configures
// nothing: it aborts, naming where the first one stands. The item's own
// attribute is read first, and its faults come first.
TEST(AbaqTraits, HelperAttributeInsideTheItemAborts) {
    struct Case {
        std::string_view source;
        std::string_view part;  // where the attribute stands; empty: an item's fault
        std::string_view message = {};
    };
    const std::string not_a_str(messages::attribute_not_a_str);
    const std::string invalid = messages::invalid_identifier("1x");
    const Case cases[] = {
        {R"(struct S(#[abaq_traits = "x"] u8);)", "field 0"},
        {"struct S(u8, #[abaq_traits] u8);", "field 1"},
        {R"(struct S { #[doc = "d"] #[abaq_traits = "x"] a: u8 })", "field `a`"},
        {R"(union U { a: u8, #[r#abaq_traits = "x"] r#b: u8 })", "field `r#b`"},
        {R"(enum E { A, #[abaq_traits = "x"] B })", "variant `B`"},
        {"enum E { A, B(u8, #[abaq_traits = 5] u8) }", "field 1 of variant `B`"},
        {"enum E { A { #[abaq_traits] x: u8 } }", "field `x` of variant `A`"},
        {R"(struct S<#[abaq_traits = "x"] T>(T);)", "generic parameter `T`"},
        {"struct S<'a, #[abaq_traits] 'b>(&'a &'b u8);", "generic parameter `'b`"},
        {"struct S<#[abaq_traits] const N: usize>;", "generic parameter `N`"},
        // In a field's type, and elsewhere.
        {"struct S(for<#[abaq_traits] 'a> fn(&'a u8));", "field 0"},
        {"struct S<T: for<#[abaq_traits] 'a> Fn(&'a u8)>(T);", "anything inside it"},
        // The first in source order.
        {"enum E { #[abaq_traits] A(#[abaq_traits] u8) }", "variant `A`"},
        {"struct S<#[abaq_traits] T>(#[abaq_traits] T);", "generic parameter `T`"},
        // A valid attribute on the item does not make up for it.
        {R"(#[abaq_traits = "t"] struct S(#[abaq_traits = "t"] u8);)", "field 0"},
        // The item's own faults first.
        {R"(#[abaq_traits = 5] struct S(#[abaq_traits = "t"] u8);)", "", not_a_str},
        {R"(#[abaq_traits = "1x"] enum E { #[abaq_traits] A })", "", invalid},
    };
    for (const Case& c : cases) {
        const std::string want =
            c.part.empty() ? std::string(c.message) : messages::misplaced_attribute(c.part);
        EXPECT_EQ(resolve(c.source).aborted, want) << c.source;
    }
    // Other attributes there are not the helper attribute.
    for (std::string_view source : {"struct S(#[abaq_traits::x] #[other = 5] u8);",
                                    "enum E { #[abaq_traitsx] A(#[doc = \"d\"] u8) }"})
        EXPECT_FALSE(resolve(source).aborted) << source;
    EXPECT_EQ(str(messages::misplaced_attribute("variant `A`")),
              "#[abaq_traits] belongs on the item, not on variant `A`");
}

// The compiler makes identifiers of `_` and of keywords, but they name no
// crate at the start of a path (`Self` names a type, in which no trait is
// found): every host gets the core's message, worded like its own.
TEST(AbaqTraits, KeywordsAndUnderscoreNameNoCrate) {
    EXPECT_EQ(resolve(R"(#[abaq_traits = "_"] struct S;)").aborted,
              messages::invalid_identifier("_"));
    for (std::string_view keyword :
         {"as",     "break",    "const", "continue", "else",    "enum",    "extern", "false",
          "fn",     "for",      "if",    "impl",     "in",      "let",     "loop",   "match",
          "mod",    "move",     "mut",   "pub",      "ref",     "return",  "Self",   "static",
          "struct", "trait",    "true",  "type",     "unsafe",  "use",     "where",  "while",
          "async",  "await",    "dyn",   "abstract", "become",  "box",     "do",     "final",
          "macro",  "override", "priv",  "typeof",   "unsized", "virtual", "yield",  "try"}) {
        const std::string source = "#[abaq_traits = \"" + std::string(keyword) + "\"] struct S;";
        RecordingHost recording;
        const abaq_host* hosts[] = {text_host(), &recording.host};
        for (const abaq_host* host : hosts)
            EXPECT_EQ(resolve(source, host).aborted, messages::keyword_value(keyword)) << source;
        EXPECT_TRUE(recording.calls.empty()) << source;  // refused before the host is asked
    }
    EXPECT_EQ(str(messages::keyword_value("fn")),
              "`\"fn\"` is not a valid identifier: `fn` is a keyword");
}

TEST(AbaqTraits, AKeywordOfLaterEditionsIsNamedRaw) {
    // `gen` names a crate up to the 2021 edition and is reserved from 2024 on:
    // `r#gen` names the same crate in all of them.
    const Resolved gen = resolve(R"(#[abaq_traits = "gen"] struct S;)");
    EXPECT_EQ(gen.aborted, std::nullopt);
    EXPECT_EQ(gen.ident, "r#gen^5");
    EXPECT_EQ(resolve(R"(#[abaq_traits = "generic"] struct S;)").ident, "generic^5");
}

TEST(AbaqTraits, AnonConstTrickWrapsTheBodyTokenForToken) {
    auto body = test::taped(test::input("impl X for Y {}"));
    const Trees trees{&body->tape, body->tape.all()};
    const TokenStream out = test::written(*body, [&](Out& o) { anon_const_trick(o, trees); });
    EXPECT_EQ(render_spans(out),
              "const _ : () = { "
              "extern crate abaq_traits as _abaq_traits ; "
              "impl@1 X@2 for@3 Y@4 {@5} } ;");
    EXPECT_TRUE(out[1].is_ident("_"));
    EXPECT_TRUE(out[3].is_group(Delimiter::Parenthesis) && out[3].inner.empty());
    EXPECT_TRUE(out[5].is_group(Delimiter::Brace));
    EXPECT_TRUE(out[6].is_punct(';'));
    EXPECT_EQ(out.size(), 7u);
    // Every created token is at the call site and none comes from the input.
    std::vector<const TokenStream*> pending{&out};
    std::size_t created = 0;
    while (!pending.empty()) {
        const TokenStream* stream = pending.back();
        pending.pop_back();
        for (const TokenTree& t : *stream) {
            if (t.from_input) continue;
            ++created;
            EXPECT_EQ(t.span, call_site) << t.text;
            if (t.is_group()) pending.push_back(&t.inner);
        }
    }
    EXPECT_EQ(created, 13u);
}

TEST(AbaqTraits, WrapOnlyTheDefaultPath) {
    auto body = test::taped(test::input("impl X for Y {}"));
    const Trees trees{&body->tape, body->tape.all()};
    auto wrapped = [&](std::string_view item, Trees what) {
        auto parsed = test::parse(item);
        const AbaqTraits traits = AbaqTraits::read(parsed->item, Host(text_host()));
        return render_spans(test::written(*body, [&](Out& o) { traits.wrap(o, what); }));
    };
    const std::string plain = render_spans(body->trees(body->tape.all()));
    EXPECT_EQ(wrapped("struct S;", trees),
              render_spans(test::written(*body, [&](Out& o) { anon_const_trick(o, trees); })));
    EXPECT_EQ(wrapped(R"(#[abaq_traits = "x"] struct S;)", trees), plain);
    EXPECT_EQ(wrapped(R"(#[abaq_traits = "x"] struct S;)", Trees{&body->tape, Range{}}), "");
}

}  // namespace
}  // namespace abaq
