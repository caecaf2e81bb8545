// abaq_differential: runs every derive on every item of some Rust files
// through the core (abaq_derive_expand) and through the previous core kept as
// the oracle (abaq_oracle_derive_expand), and compares their answers record
// for record.
//
//   abaq_differential [--show N] PATH...
//
// A PATH is a file, or a directory searched recursively for *.rs files
// (skipping `target` and hidden directories). Each file is one region of
// source, and each fenced code block of its doc comments (`///`, `//!`,
// hidden `# ` lines included) another; a region that does not lex is
// counted and skipped. In a region every `struct`, `enum` and `union` at any
// depth is an item (in modules, function bodies, macro bodies; with or
// without derives). Each item is given, as records numbered as the adapter
// numbers them, to all ten derives: as the compiler hands it over (its
// `#[derive]` attributes removed) with a host that accepts identifiers and
// with one that refuses them, as written, and cut or changed in a few ways
// that reach the parser's errors and the boundary's checks. A keyword that
// starts no item that parses gives the trees from it on instead, and the
// whole region is one input as well.
//
// Prints `N items, M comparisons, D differences` and the first differences
// (5, or N of --show). Exit status: 0 no difference, 1 differences, 2 usage
// error or a path that cannot be read or holds no Rust file.
//
// Items are found with the oracle's lexer and parser, so that nothing here
// depends on the internals of the core under comparison.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "cpp/differential.hpp"
#include "entry.hpp"
#include "frame/host.hpp"
#include "frame/item.hpp"
#include "frame/lexer.hpp"
#include "frame/token.hpp"
#include "oracle.h"

namespace {

namespace fs = std::filesystem;
using abaq_oracle::Delimiter;
using abaq_oracle::TokenStream;
using abaq_oracle::TokenTree;

// ---- records ----------------------------------------------------------------

struct Records {
    std::vector<abaq_record> records;
    std::string text;
    std::uint32_t next_id = 1;

    abaq_stream stream() const {
        return abaq_stream{records.data(), records.size(), text.data(), text.size()};
    }
    void put(std::uint8_t kind, std::uint8_t aux, std::uint32_t span, std::string_view s) {
        abaq_record r{};
        r.kind = kind;
        r.aux = aux;
        r.span = span;
        r.text_offset = static_cast<std::uint32_t>(text.size());
        r.text_len = static_cast<std::uint32_t>(s.size());
        text.append(s);
        records.push_back(r);
    }
};

// Flattens `tokens` depth-first, numbering the trees from 1 as the adapter
// does (whatever spans the trees had in the file).
void flatten_into(Records& out, const TokenStream& tokens) {
    for (const TokenTree& t : tokens) {
        const std::uint32_t id = out.next_id++;
        switch (t.kind) {
            case TokenTree::Kind::Ident:
                out.put(t.raw ? ABAQ_RAW_IDENT : ABAQ_IDENT, 0, id, t.text);
                break;
            case TokenTree::Kind::Punct:
                out.put(ABAQ_PUNCT,
                        t.spacing == abaq_oracle::Spacing::Joint ? ABAQ_JOINT : ABAQ_ALONE, id,
                        t.text);
                break;
            case TokenTree::Kind::Literal: out.put(ABAQ_LITERAL, 0, id, t.text); break;
            case TokenTree::Kind::Group:
                out.put(ABAQ_GROUP_OPEN, static_cast<std::uint8_t>(t.delimiter), id, {});
                flatten_into(out, t.inner);
                out.put(ABAQ_GROUP_CLOSE, 0, id, {});
                break;
        }
    }
}

Records flatten(const TokenStream& tokens) {
    Records out;
    flatten_into(out, tokens);
    return out;
}

// The first `n` records of `in`; with `close`, a close record for every
// group left open, so that the records stay well-formed.
Records cut(const Records& in, std::size_t n, bool close) {
    Records out;
    out.text = in.text;
    out.next_id = in.next_id;
    std::vector<std::uint32_t> open;
    for (std::size_t i = 0; i < n && i < in.records.size(); ++i) {
        const abaq_record& r = in.records[i];
        if (r.kind == ABAQ_GROUP_OPEN) open.push_back(r.span);
        if (r.kind == ABAQ_GROUP_CLOSE && !open.empty()) open.pop_back();
        out.records.push_back(r);
    }
    while (close && !open.empty()) {
        out.put(ABAQ_GROUP_CLOSE, 0, open.back(), {});
        open.pop_back();
    }
    return out;
}

// ---- what runs ---------------------------------------------------------------

int32_t refuse(void*, const char*, size_t, uint32_t, const char** message, size_t* message_len) {
    static constexpr char reason[] = "refused by the comparison's host";
    *message = reason;
    *message_len = sizeof reason - 1;
    return 0;
}

const abaq_host refusing_host{nullptr, &refuse};

struct Difference {
    std::string where;  // region and position of the item
    std::string what;   // the input's variant and the derive
    std::string difference;
};

struct Tally {
    std::size_t files = 0;
    std::size_t regions = 0;
    std::size_t unlexed_regions = 0;
    std::size_t items = 0;
    std::size_t unparsed = 0;  // keywords that start no item that parses
    std::size_t comparisons = 0;
    std::vector<Difference> differences;
};

// Every derive on `input` by both cores.
void compare_all(Tally& tally, const Records& input, const abaq_host* host,
                 const std::string& where, std::string_view variant) {
    const abaq_stream stream = input.stream();
    for (std::uint32_t derive = 1; derive <= abaq_oracle::derive_count; ++derive) {
        ++tally.comparisons;
        std::string difference = abaq_differential::both(derive, &stream, host);
        if (!difference.empty())
            tally.differences.push_back(
                {where, std::string(variant) + ", " + std::string(abaq_oracle::derive_name(derive)),
                 std::move(difference)});
    }
}

// The item, then the same cut and changed, each through every derive.
void compare_item(Tally& tally, const TokenStream& handed_over, const TokenStream& as_written,
                  const std::string& where) {
    const Records in = flatten(handed_over);
    compare_all(tally, in, abaq_oracle::text_host(), where, "the item");
    compare_all(tally, in, &refusing_host, where, "the item, identifiers refused");
    if (as_written.size() != handed_over.size())
        compare_all(tally, flatten(as_written), abaq_oracle::text_host(), where,
                    "the item with its #[derive] attributes");

    const abaq_host* host = abaq_oracle::text_host();
    if (handed_over.size() > 1) {
        compare_all(tally, flatten(TokenStream(handed_over.begin(), handed_over.end() - 1)), host,
                    where, "the item without its last tree");
        compare_all(tally, flatten(TokenStream(handed_over.begin() + 1, handed_over.end())), host,
                    where, "the item without its first tree");
    }
    const std::size_t n = in.records.size();
    compare_all(tally, cut(in, n / 4, true), host, where, "the item's first quarter");
    compare_all(tally, cut(in, n / 2, true), host, where, "the item's first half");
    compare_all(tally, cut(in, n - n / 4, true), host, where, "the item's first three quarters");
    compare_all(tally, cut(in, n / 2, false), host, where, "the item's first half, groups open");

    // The first group (generics' neighbour, fields or variants) invisible,
    // as macro fragments arrive; and a stray token after the item.
    TokenStream changed = handed_over;
    auto group = std::find_if(changed.begin(), changed.end(),
                              [](const TokenTree& t) { return t.is_group(); });
    if (group != changed.end()) {
        group->delimiter = Delimiter::None;
        compare_all(tally, flatten(changed), host, where, "the item, its first group invisible");
    }
    TokenStream trailing = handed_over;
    trailing.push_back(TokenTree::punct(';'));
    compare_all(tally, flatten(trailing), host, where, "the item and a `;`");
}

// ---- finding the items -------------------------------------------------------

bool is_attribute(const TokenStream& s, std::size_t i) {
    return i + 1 < s.size() && s[i].is_punct('#') && s[i + 1].is_group(Delimiter::Bracket);
}

bool is_derive_attribute(const TokenStream& s, std::size_t i) {
    if (!is_attribute(s, i)) return false;
    const TokenStream& body = s[i + 1].inner;
    return body.size() == 2 && body[0].is_ident("derive") &&
           body[1].is_group(Delimiter::Parenthesis);
}

// Where the item whose keyword is `s[k]` starts: its attributes and
// visibility before it.
std::size_t item_start(const TokenStream& s, std::size_t k) {
    std::size_t start = k;
    if (start >= 2 && s[start - 1].is_group(Delimiter::Parenthesis) && s[start - 2].is_ident("pub"))
        start -= 2;
    else if (start >= 1 && s[start - 1].is_ident("pub"))
        start -= 1;
    while (start >= 2 && is_attribute(s, start - 2)) start -= 2;
    return start;
}

// The trees of the item that starts at `s[start]`: the longest window that
// parses, found as the expander finds it (the parser tells where the item
// ends, as the first tree it cannot take). Empty when none parses.
TokenStream take_item(const TokenStream& s, std::size_t start) {
    for (std::size_t window = 64;; window *= 2) {
        const std::size_t end = std::min(s.size(), start + window);
        TokenStream tokens(s.begin() + static_cast<std::ptrdiff_t>(start),
                           s.begin() + static_cast<std::ptrdiff_t>(end));
        abaq_oracle::ParseResult parsed = abaq_oracle::parse_derive_input(tokens);
        if (parsed.item) return tokens;
        if (parsed.error.span != abaq_oracle::call_site) {
            auto stop = std::find_if(tokens.begin(), tokens.end(), [&](const TokenTree& t) {
                return t.span == parsed.error.span;
            });
            if (stop != tokens.end()) {
                TokenStream before(tokens.begin(), stop);
                if (abaq_oracle::parse_derive_input(before).item) return before;
            }
        }
        if (end == s.size()) return {};
    }
}

struct Region {
    std::string name;  // the file, or the file and the doc block's line
    std::string text;
    std::vector<std::size_t> offsets;  // of each input tree, by span - 1

    std::string where(abaq_oracle::SpanId span) const {
        std::size_t offset = span >= 1 && span <= offsets.size() ? offsets[span - 1] : 0;
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                ++col;
            }
        }
        return name + ":" + std::to_string(line) + ":" + std::to_string(col);
    }
};

bool is_item_keyword(const TokenStream& s, std::size_t k) {
    if (!(s[k].is_ident("struct") || s[k].is_ident("enum") || s[k].is_ident("union"))) return false;
    return k + 1 < s.size() && s[k + 1].is_ident();
}

void find_items(Tally& tally, const Region& region, const TokenStream& s) {
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k].is_group()) find_items(tally, region, s[k].inner);
        if (!is_item_keyword(s, k)) continue;
        const std::size_t start = item_start(s, k);
        const std::string where =
            region.where(s[start].span) + " (" + s[k].text + " " + s[k + 1].display() + ")";
        TokenStream written = take_item(s, start);
        if (written.empty()) {
            ++tally.unparsed;
            const std::size_t end = std::min(s.size(), start + 64);
            compare_all(tally,
                        flatten(TokenStream(s.begin() + static_cast<std::ptrdiff_t>(start),
                                            s.begin() + static_cast<std::ptrdiff_t>(end))),
                        abaq_oracle::text_host(), where, "the trees from the keyword on");
            continue;
        }
        ++tally.items;
        TokenStream handed_over;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (is_derive_attribute(written, i)) {
                ++i;
                continue;
            }
            handed_over.push_back(written[i]);
        }
        compare_item(tally, handed_over, written, where);
    }
}

void run_region(Tally& tally, Region region) {
    ++tally.regions;
    abaq_oracle::LexResult lexed = abaq_oracle::lex(region.text, abaq_oracle::LexMode::Source);
    if (!lexed.ok) {
        ++tally.unlexed_regions;
        return;
    }
    region.offsets = std::move(lexed.offsets);
    find_items(tally, region, lexed.tokens);
    compare_all(tally, flatten(lexed.tokens), abaq_oracle::text_host(), region.name,
                "the whole region");
}

// ---- regions of a file ----------------------------------------------------------

// The fenced code blocks of the doc comments of `text`, rustdoc's hidden
// lines (`# ` or a lone `#`) included without their marker.
std::vector<Region> doc_blocks(const std::string& name, const std::string& text) {
    std::vector<Region> blocks;
    bool inside = false;
    std::size_t line_number = 0;
    Region block;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        ++line_number;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        if (line.substr(0, 3) != "///" && line.substr(0, 3) != "//!") {
            inside = false;
            continue;
        }
        line.remove_prefix(3);
        if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t lead = line.find_first_not_of(' ');
        if (lead != std::string_view::npos && line.substr(lead, 3) == "```") {
            if (inside) blocks.push_back(std::move(block));
            inside = !inside;
            block =
                Region{name + " (doc block at line " + std::to_string(line_number) + ")", {}, {}};
            continue;
        }
        if (!inside) continue;
        if (line == "#") {
            line = {};
        } else if (line.substr(0, 2) == "# ") {
            line.remove_prefix(2);
        }
        block.text.append(line);
        block.text += '\n';
    }
    return blocks;
}

bool read_file(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The files of `path`: itself, or the *.rs files under it, in order.
bool files_of(const fs::path& path, std::vector<fs::path>& out) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        if (!fs::exists(path, error)) return false;
        out.push_back(path);
        return true;
    }
    std::vector<fs::path> found;
    fs::recursive_directory_iterator it(path, error), end;
    if (error) return false;
    for (; it != end; it.increment(error)) {
        if (error) return false;
        const fs::path& p = it->path();
        const std::string leaf = p.filename().string();
        if (it->is_directory(error)) {
            if (leaf == "target" || (!leaf.empty() && leaf[0] == '.'))
                it.disable_recursion_pending();
            continue;
        }
        if (p.extension() == ".rs") found.push_back(p);
    }
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
    return true;
}

int usage(const std::string& message) {
    std::cerr << "abaq_differential: " << message
              << "\nusage: abaq_differential [--show N] PATH...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t show = 5;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--show" && i + 1 < argc) {
            show = static_cast<std::size_t>(std::strtoul(argv[++i], nullptr, 10));
            continue;
        }
        if (!arg.empty() && arg[0] == '-') return usage("unknown option `" + arg + "`");
        const std::size_t before = files.size();
        if (!files_of(arg, files)) return usage("cannot read " + arg);
        if (files.size() == before) return usage("no Rust file in " + arg);
    }
    if (files.empty()) return usage("no PATH given");

    Tally tally;
    for (const fs::path& file : files) {
        std::string text;
        if (!read_file(file, text)) return usage("cannot read " + file.string());
        ++tally.files;
        const std::string name = file.string();
        std::vector<Region> regions = doc_blocks(name, text);
        run_region(tally, Region{name, std::move(text), {}});
        for (Region& block : regions) run_region(tally, std::move(block));
    }

    const std::size_t shown = std::min(show, tally.differences.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const Difference& d = tally.differences[i];
        std::cout << d.where << ": " << d.what << ": the core and the oracle differ in "
                  << d.difference << "\n\n";
    }
    std::cout << tally.files << " files, " << tally.regions << " regions (" << tally.unlexed_regions
              << " not lexed), " << tally.unparsed << " keywords starting no item\n"
              << tally.items << " items, " << tally.comparisons << " comparisons, "
              << tally.differences.size() << " differences\n";
    return tally.differences.empty() ? 0 : 1;
}
