// The `# Generated code` blocks of the derive pages against what the
// generators write: a page that shows code the derive no longer produces (a
// renamed method, another path, another argument) fails here. Tokens are
// compared by their texts; spans and spacing do not count.
//
// A derive's page is docs/<entry>.md, which src/lib.rs includes as the doc
// of its entry function: the derive's name in snake case (`FromPrimitive`,
// `from_primitive`), as the adapter's tests hold the entries to.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support.hpp"

#ifndef ABAQ_SOURCE_DIR
#error "ABAQ_SOURCE_DIR must name the source tree (set by CMakeLists.txt)"
#endif

namespace abaq {
namespace {

// One fenced block under a page's `# Generated code` heading.
struct DocBlock {
    std::size_t line = 0;  // of the opening fence, 1-based
    std::string prose;     // the text between the previous block (or the heading) and this one
    std::string shown;     // the lines rustdoc shows
    std::string hidden;    // the `# ` lines, without the `#`
};

struct DerivePage {
    std::string name;  // the derive's
    std::string path;  // of its page, relative to the source tree
    std::vector<DocBlock> blocks;
};

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string_view trim_start(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// rustdoc hides a code line that is `#` alone or starts with `# `.
bool hidden_line(std::string_view line) {
    line = trim_start(line);
    return line == "#" || starts_with(line, "# ");
}

// The blocks under `# Generated code` in one page.
std::vector<DocBlock> generated_code_blocks(const std::vector<std::string>& doc) {
    std::vector<DocBlock> blocks;
    bool in_section = false, in_code = false;
    DocBlock* block = nullptr;  // the open block, when it is kept
    std::string prose;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        std::string_view line = doc[i];
        if (in_code) {
            if (trim_start(line) == "```") {
                in_code = false;
                block = nullptr;
            } else if (block && hidden_line(line)) {
                // The code without its marker, as the doctest compiles it.
                block->hidden.append(trim_start(line).substr(1)).push_back('\n');
            } else if (block) {
                block->shown.append(line).push_back('\n');
            }
        } else if (starts_with(trim_start(line), "```")) {
            in_code = true;
            if (in_section) {
                block = &blocks.emplace_back(DocBlock{i + 1, prose, {}, {}});
                prose.clear();
            }
        } else if (starts_with(line, "# ")) {
            in_section = line == "# Generated code";
        } else if (in_section) {
            prose.append(line).push_back(' ');
        }
    }
    return blocks;
}

// `FromPrimitive` as `from_primitive`.
std::string snake_case(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool upper = c >= 'A' && c <= 'Z';
        if (upper && i > 0) out += '_';
        out += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// The page of each derive, in the derive list's order.
std::vector<DerivePage> derive_pages() {
    std::vector<DerivePage> pages;
    for (std::uint32_t n = 1; n <= derive_count; ++n) {
        std::string name(derive_name(n));
        std::string path = "docs/" + snake_case(name) + ".md";
        std::ifstream file(ABAQ_SOURCE_DIR "/" + path);
        EXPECT_TRUE(file.good()) << "no page for " << name << ": cannot read " << path;
        std::vector<std::string> doc;
        for (std::string line; std::getline(file, line);) doc.push_back(line);
        pages.push_back({name, path, generated_code_blocks(doc)});
    }
    return pages;
}

// The texts of `tokens`, depth-first, a group as its delimiters around its contents.
void flatten(const TokenStream& tokens, std::vector<std::string>& out) {
    for (const TokenTree& t : tokens) {
        if (!t.is_group()) {
            out.push_back(t.is_ident() ? t.display() : t.text);
            continue;
        }
        static constexpr std::string_view open[] = {"(", "{", "[", "«"};
        static constexpr std::string_view close[] = {")", "}", "]", "»"};
        auto d = static_cast<std::size_t>(t.delimiter);
        out.emplace_back(open[d]);
        flatten(t.inner, out);
        out.emplace_back(close[d]);
    }
}

std::vector<std::string> texts(const TokenStream& tokens) {
    std::vector<std::string> out;
    flatten(tokens, out);
    return out;
}

std::string joined(const std::vector<std::string>& words, std::size_t from = 0,
                   std::size_t to = std::string::npos) {
    std::string out;
    for (std::size_t i = from; i < words.size() && i < to; ++i) {
        if (!out.empty()) out += ' ';
        out += words[i];
    }
    return out;
}

std::string joined(const TokenStream& tokens) {
    return joined(texts(tokens));
}

bool same(const TokenStream& a, const TokenStream& b) {
    return texts(a) == texts(b);
}

// The items of a stream (top-level items, or the members of an impl): each
// ends at a `;` or at a brace group that no `;` follows; attributes stay with
// the item after them.
std::vector<TokenStream> items(const TokenStream& tokens) {
    std::vector<TokenStream> out(1);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        out.back().push_back(tokens[i]);
        bool brace_end = tokens[i].is_group(Delimiter::Brace) &&
                         !(i + 1 < tokens.size() && tokens[i + 1].is_punct(';'));
        if (tokens[i].is_punct(';') || brace_end) out.emplace_back();
    }
    if (out.back().empty()) out.pop_back();
    return out;
}

bool is_impl(const TokenStream& item) {
    std::size_t i = 0;
    while (i + 1 < item.size() && item[i].is_punct('#') && item[i + 1].is_group()) i += 2;
    return i < item.size() && item[i].is_ident("impl") && item.back().is_group(Delimiter::Brace);
}

// The rule for abridged blocks. Every shown item must be a whole item of the
// output, in the output's order: equal token for token, or, for an impl, with
// the same header (everything before its braces) and members that are each a
// whole member of the output's impl, token for token, again in order. So an
// extract may leave out whole items and whole members, nothing else: a
// renamed method, another path, an argument changed or a member moved fails.
bool is_subsequence(const std::vector<TokenStream>& shown, const std::vector<TokenStream>& of,
                    bool (*match)(const TokenStream&, const TokenStream&)) {
    // Taking the first output item that matches is never worse than a later one.
    std::size_t j = 0;
    for (const TokenStream& s : shown) {
        while (j < of.size() && !match(s, of[j])) ++j;
        if (j == of.size()) return false;
        ++j;
    }
    return true;
}

// `const _: () = { … };`, the anonymous constant around a derive's impls.
bool is_wrapper(const TokenStream& item) {
    return item.size() == 7 && item[0].is_ident("const") && item[1].is_ident("_") &&
           item[2].is_punct(':') && item[3].is_group(Delimiter::Parenthesis) &&
           item[3].inner.empty() && item[4].is_punct('=') && item[5].is_group(Delimiter::Brace) &&
           item[6].is_punct(';');
}

bool abridged_from(const TokenStream& shown, const TokenStream& output);

// An anonymous constant is an extract of another when its items are, by the
// same rule: so the impls inside may be abridged.
bool extract_of(const TokenStream& shown, const TokenStream& item) {
    if (same(shown, item)) return true;
    if (is_wrapper(shown) && is_wrapper(item)) return abridged_from(shown[5].inner, item[5].inner);
    if (!is_impl(shown) || !is_impl(item)) return false;
    if (!same(TokenStream(shown.begin(), shown.end() - 1),
              TokenStream(item.begin(), item.end() - 1)))
        return false;
    return is_subsequence(items(shown.back().inner), items(item.back().inner), same);
}

bool abridged_from(const TokenStream& shown, const TokenStream& output) {
    return is_subsequence(items(shown), items(output), extract_of);
}

// For a failure message: the first shown item, or member of an impl, that the
// rule above finds no place for.
std::string first_misfit(const TokenStream& shown, const TokenStream& output) {
    std::vector<TokenStream> of = items(output);
    std::size_t j = 0;
    for (const TokenStream& s : items(shown)) {
        std::size_t k = j;
        while (k < of.size() && !extract_of(s, of[k])) ++k;
        if (k < of.size()) {
            j = k + 1;
            continue;
        }
        for (k = j; is_wrapper(s) && k < of.size(); ++k)
            if (is_wrapper(of[k])) return first_misfit(s[5].inner, of[k][5].inner);
        TokenStream header(s.begin(), s.end() - (s.empty() ? 0 : 1));
        for (k = j; is_impl(s) && k < of.size(); ++k) {
            if (!is_impl(of[k]) || !same(header, TokenStream(of[k].begin(), of[k].end() - 1)))
                continue;
            std::vector<TokenStream> members = items(of[k].back().inner);
            std::size_t m = 0;
            for (const TokenStream& member : items(s.back().inner)) {
                while (m < members.size() && !same(member, members[m])) ++m;
                if (m == members.size())
                    return "member not in the generated impl, or out of order: " + joined(member);
                ++m;
            }
        }
        return "item not in the output, or out of order: " + joined(s);
    }
    return "none";
}

// Where two token sequences part, with some context, for a failure message.
std::string first_difference(const std::vector<std::string>& shown,
                             const std::vector<std::string>& output) {
    std::size_t i = 0;
    while (i < shown.size() && i < output.size() && shown[i] == output[i]) ++i;
    std::size_t from = i < 8 ? 0 : i - 8;
    std::ostringstream out;
    out << "first difference at token " << i << "\n  documented: … " << joined(shown, from, i + 8)
        << "\n  generated:  … " << joined(output, from, i + 8);
    return out.str();
}

TokenStream lexed(std::string_view code) {
    LexResult r = lex(code, LexMode::Template);
    EXPECT_TRUE(r.ok) << r.error << " at byte " << r.offset << " of:\n" << code;
    return r.tokens;
}

// The item a block is written for: the item that its hidden lines declare,
// from its `#[repr]` or its keyword to the line that ends it (a standard
// derive before it, and the statements of an example after it, are left
// out), or empty.
std::string item_of(std::string_view hidden) {
    std::string item;
    bool in_item = false;
    for (std::size_t at = 0; at < hidden.size();) {
        std::size_t end = hidden.find('\n', at);
        if (end == std::string_view::npos) end = hidden.size();
        const std::string_view line = hidden.substr(at, end - at);
        at = end + 1;
        const std::string_view code = trim_start(line);
        if (!in_item && (starts_with(code, "#[repr") || starts_with(code, "struct ") ||
                         starts_with(code, "enum ") || starts_with(code, "pub struct ")))
            in_item = true;
        if (!in_item) continue;
        item += std::string(line) + "\n";
        if (!code.empty() && (code.back() == ';' || code == "}")) break;
    }
    return item;
}

TEST(DocBlocks, EveryDerivePageShowsGeneratedCode) {
    std::vector<DerivePage> pages = derive_pages();
    for (const DerivePage& page : pages) {
        SCOPED_TRACE(page.path);
        EXPECT_FALSE(page.blocks.empty()) << "no code block under `# Generated code`";
        for (const DocBlock& doc : page.blocks)
            EXPECT_NE(item_of(doc.hidden), "")
                << "line " << doc.line << ": the hidden lines declare no item";
    }
    EXPECT_EQ(pages.size(), derive_count) << "a page for every derive";
}

// Every block against the derive's output for its item: the same tokens,
// or, where its prose calls it abridged, an in-order extract of whole items
// and members.
TEST(DocBlocks, BlocksMatchTheGenerators) {
    for (const DerivePage& page : derive_pages()) {
        for (std::size_t index = 0; index < page.blocks.size(); ++index) {
            const DocBlock& doc = page.blocks[index];
            SCOPED_TRACE(page.path + ":" + std::to_string(doc.line) + " " + page.name + " block " +
                         std::to_string(index + 1));
            const std::string item = item_of(doc.hidden);
            ASSERT_NE(item, "") << "the hidden lines declare no item:\n" << doc.hidden;
            const bool abridged = doc.prose.find("abridged") != std::string::npos;

            std::uint32_t number = derive_number(page.name);
            ASSERT_NE(number, 0U);
            Expansion e = test::run(static_cast<Derive>(number), item);
            ASSERT_FALSE(e.aborted) << e.message;
            TokenStream shown = lexed(doc.shown);
            ASSERT_FALSE(shown.empty()) << "the block shows no code";
            if (!abridged) {
                EXPECT_TRUE(same(shown, e.tokens))
                    << first_difference(texts(shown), texts(e.tokens));
            } else {
                EXPECT_TRUE(abridged_from(shown, e.tokens))
                    << "the block is not an in-order extract of whole items and members of "
                       "the output\n  "
                    << first_misfit(shown, e.tokens) << "\n  generated: " << joined(e.tokens);
                // An extract that shows the whole output would say so.
                EXPECT_FALSE(same(shown, e.tokens)) << "called abridged, but the whole output";
            }
        }
    }
}

// The extract rule itself, on the newtype's `FromPrimitive` output.
TEST(DocBlocks, ExtractRule) {
    constexpr std::string_view head = "impl traits::FromPrimitive for Meters {";
    constexpr std::string_view i64_member =
        "#[inline] fn from_i64(n: i64) -> ::core::option::Option<Self> {"
        "    <f64 as traits::FromPrimitive>::from_i64(n).map(Meters) }";
    constexpr std::string_view u8_member =
        "#[inline] fn from_u8(n: u8) -> ::core::option::Option<Self> {"
        "    <f64 as traits::FromPrimitive>::from_u8(n).map(Meters) }";
    struct Extract {
        std::string code;
        bool valid;
    };
    const std::string h(head), a(i64_member), b(u8_member);
    const Extract extracts[] = {
        {h + a + b + "}", true},
        {h + b + "}", true},
        {h + "}", true},
        {h + b + a + "}", false},  // members out of order
        {h + a + a + "}", false},  // one member shown twice
        {"impl traits::ToPrimitive for Meters {" + a + "}", false},
        {h + "#[inline] fn from_i64(n: i64) -> ::core::option::Option<Self> {"
             "    <f64 as traits::FromPrimitive>::from_u64(n).map(Meters) }}",
         false},
        {h + "#[inline] fn from_i64(n: i64) -> ::core::option::Option<Self> {"
             "    <f64 as traits::FromPrimitive>::from_i64(n) }}",
         false},
        {h + "fn from_i64(n: i64) -> ::core::option::Option<Self> {"
             "    <f64 as traits::FromPrimitive>::from_i64(n).map(Meters) }}",
         false},
        {h + a + "}" + h + a + "}", false},  // the impl twice
    };
    Expansion e =
        test::run(Derive::FromPrimitive, "#[abaq_traits = \"traits\"] struct Meters(f64);");
    ASSERT_FALSE(e.aborted) << e.message;
    for (const Extract& x : extracts) {
        SCOPED_TRACE(x.code);
        EXPECT_EQ(abridged_from(lexed(x.code), e.tokens), x.valid);
    }
}

// The rule inside the anonymous constant, on the output for the default path.
TEST(DocBlocks, ExtractRuleInsideTheConstant) {
    const std::string open = "const _: () = { extern crate abaq_traits as _abaq_traits;";
    const std::string impl = "impl _abaq_traits::FromPrimitive for Meters {";
    const std::string member =
        "#[inline] fn from_u8(n: u8) -> ::core::option::Option<Self> {"
        "    <f64 as _abaq_traits::FromPrimitive>::from_u8(n).map(Meters) }";
    struct Extract {
        std::string code;
        bool valid;
    };
    const Extract extracts[] = {
        {open + impl + member + "} };", true},
        {open + impl + "} };", true},
        {impl + member + "}", false},  // the impl without its constant
        {"const _: () = { extern crate abaq_traits as t;" + impl + "} };", false},
        {"const X: () = {" + open.substr(15) + impl + "} };", false},
        {open + impl + member + member + "} };", false},
        {open + impl + "}" + impl + "} };", false},
    };
    Expansion e = test::run(Derive::FromPrimitive, "struct Meters(f64);");
    ASSERT_FALSE(e.aborted) << e.message;
    for (const Extract& x : extracts) {
        SCOPED_TRACE(x.code);
        EXPECT_EQ(abridged_from(lexed(x.code), e.tokens), x.valid);
    }
}

}  // namespace
}  // namespace abaq
