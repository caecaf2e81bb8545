// abaq-expand: runs derives on items' source and prints what they generate.
//
//   abaq-expand [--no-format | --tokens] DERIVE [DERIVE...] [FILE]
//   abaq-expand [--no-format | --tokens] [FILE]
//   abaq-expand --list | --help
//
// With DERIVEs named, the whole of FILE (standard input when FILE is absent or
// `-`) is one item, and each DERIVE runs on it in the order given. Without,
// the input is Rust source: every item whose `#[derive(...)]` attributes name
// some of the derives of the derive list (plain or as a path ending in the
// name) gets those derives, on the item without its `#[derive]` attributes.
// Items inside `mod` blocks, function bodies and other groups are found as
// well; macro bodies are not searched. Each output then starts with a comment
// naming the derive and the item (with DERIVEs named, only the token view of
// several derives has them).
//
// Either way the item is configured only where every configuration agrees:
// a field or variant under a `#[cfg]` whose condition no configuration makes
// true (`any()`, `not(all())`, `false`, and what `any`, `all` and `not` make
// of them) is removed, and so is a `#[cfg_attr]` with such a condition; an
// item under such a `#[cfg]` is not expanded, nor anything inside it. Every
// other attribute, `#[cfg]` and `#[cfg_attr]` included, is kept as written.
//
// The output is Rust source, formatted by rustfmt when it is on PATH (not
// with --no-format), or with --tokens one token per line: kind, text, spacing
// of punctuation, and span (call site, or the line:col of the input token).
// Outputs and messages come in the items' order in the source, an item's
// derives in the order named: each output is flushed to standard output
// before the next message goes to standard error, so that the two interleave
// in that order when they go to one place. A note that the code is printed
// unformatted comes first.
//
// Exit status:
//   0  success (also when the source holds no item to expand)
//   1  a derive ended with a message, printed on standard error as
//      `FILE:LINE:COL: error: DERIVE on ITEM: message`; the other outputs are
//      still printed
//   2  usage error: an unknown option, an option given twice, --no-format
//      with --tokens, --list or --help with an operand or another option
//   3  input unreadable (with the system's reason), not valid tokens, or an
//      item that does not parse (printed as `FILE:LINE:COL: error: message`);
//      other items found in the source are still expanded, and 3 wins over 1
#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry.hpp"
#include "text/lexer.hpp"
#include "text/records.hpp"
#include "text/render.hpp"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_derive_message = 1;
constexpr int exit_usage = 2;
constexpr int exit_bad_input = 3;

// Files are read as bytes: in text mode the C runtime of Windows would drop
// carriage returns and end the input at the first Ctrl-Z (standard input is
// switched to binary mode for the same reason).
#ifdef _WIN32
constexpr int read_flags = O_RDONLY | O_BINARY;
#else
constexpr int read_flags = O_RDONLY | O_CLOEXEC;
#endif

// What each derive generates and for which items, in the derive table's order.
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-suspicious-missing-comma): the derive list,
// whose descriptions are literals split over lines
constexpr std::string_view derive_descriptions[] = {
#define ABAQ_DERIVE(name, generator, description, ...) description,
    ABAQ_DERIVE_LIST
#undef ABAQ_DERIVE
};
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-suspicious-missing-comma)
static_assert(std::size(derive_descriptions) == abaq::derive_count);

constexpr const char* usage_lines =
    "usage: abaq-expand [--no-format | --tokens] DERIVE [DERIVE...] [FILE]\n"
    "       abaq-expand [--no-format | --tokens] [FILE]\n"
    "       abaq-expand --list | --help\n";

void help_text() {
    std::cout << usage_lines
              << "\n"
                 "Runs abaq-derive's derives on Rust items and prints what they generate.\n"
                 "\n"
                 "With DERIVEs named, FILE (standard input when absent or `-`) holds one\n"
                 "struct, enum or union, and each DERIVE runs on it in the order given.\n"
                 "Without, FILE (or standard input) is Rust source: every item whose\n"
                 "#[derive(...)] names some"
                 " of the derives (as `Zero` or a path such as\n"
                 "`abaq_derive::Zero`) gets them, on the item with its #[derive] attributes\n"
                 "removed; items in `mod` blocks and function bodies are found too. Each\n"
                 "output then starts with a comment naming the derive and the item. A FILE\n"
                 "named like a derive is written `./Zero`; `--` ends the options.\n"
                 "\n"
                 "Either way the item is configured only where every configuration agrees:\n"
                 "a field or variant under a #[cfg] that no configuration makes true\n"
                 "(any(), not(all()), false, ...) is removed, and so is a #[cfg_attr] with\n"
                 "such a condition; an item under such a #[cfg] is not expanded, nor\n"
                 "anything inside it. Every other attribute is kept as written, #[cfg] and\n"
                 "#[cfg_attr] included: the tool does not know the configuration.\n"
                 "\n"
                 "The code goes to standard output, messages to standard error, both in the\n"
                 "items' order in the source (an item's derives in the order named); the\n"
                 "code before a message is flushed first, so that the two keep that order\n"
                 "when they go to one place (2>&1). A note that the code is printed\n"
                 "unformatted comes before them.\n"
                 "\n"
                 "options:\n"
                 "  --no-format  print the code as the derive's tokens, without rustfmt\n"
                 "               (used otherwise when it is on PATH)\n"
                 "  --tokens     print the generated tokens one per line, a group's\n"
                 "               contents indented under it: kind, text, joint or alone\n"
                 "               for punctuation, and the span: call-site, `input L:C`\n"
                 "               (the input token at line L, column C) or `span-of L:C`\n"
                 "               (a created token given that token's span)\n"
                 "  --list       list the derives and what they generate\n"
                 "  -h, --help   show this text\n"
                 "\n"
                 "exit status:\n"
                 "  0  success\n"
                 "  1  a derive ended with a message (on standard error, as\n"
                 "     `FILE:LINE:COL: error: DERIVE on ITEM: message`)\n"
                 "  2  usage error (an unknown option, an option given twice, --no-format\n"
                 "     with --tokens, --list or --help with anything else)\n"
                 "  3  input unreadable, not valid tokens, or an item that does not parse\n"
                 "Outputs that succeed are printed either way; 3 wins over 1.\n";
}

void list_derives() {
    for (std::uint32_t n = 1; n <= abaq::derive_count; ++n) {
        std::string name(abaq::derive_name(n));
        name.resize(std::max<std::size_t>(name.size() + 2, 15), ' ');
        std::cout << name << derive_descriptions[n - 1] << '\n';
    }
}

int usage_error(const std::string& message) {
    std::cerr << "abaq-expand: " << message << '\n'
              << usage_lines << "try `abaq-expand --help` or `abaq-expand --list`\n";
    return exit_usage;
}

bool on_path(const char* program) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the tool runs on one thread
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Reads all of `fd` into `text`; false, with errno set, when a read fails.
bool read_all(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

// Writes `text` to the new file `fd` and closes it; false when that fails.
bool write_file(int fd, const std::string& text) {
    // Through stdio: write()'s count is an unsigned int on Windows.
    std::FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        close(fd);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
}

// Formats each of `codes` with rustfmt: each in a file of its own, so that
// each comes back whole, and many files to one run of rustfmt, which formats
// them in place. The codes stay as they are, with a note on standard error,
// when rustfmt is not on PATH or fails.
void format_all(const std::vector<std::string*>& codes) {
    if (codes.empty()) return;
    const char* why = nullptr;
    std::vector<std::string> names;
    if (!on_path("rustfmt")) why = "rustfmt is not on PATH";
    for (std::size_t k = 0; why == nullptr && k < codes.size(); ++k) {
        char name[] = "/tmp/abaq-expand-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) names.emplace_back(name);
        if (fd < 0 || !write_file(fd, *codes[k])) why = "no temporary file for rustfmt";
    }
    // Runs of at most `batch` files keep the command line short.
    constexpr std::size_t batch = 200;
    for (std::size_t first = 0; why == nullptr && first < names.size(); first += batch) {
        // The command names only the files made above: no user input reaches the shell.
        std::string command = "rustfmt --edition 2021 --emit files --quiet";
        for (std::size_t k = first; k < std::min(names.size(), first + batch); ++k)
            command += " " + names[k];
        command += " >/dev/null 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr || pclose(pipe) != 0) why = "rustfmt failed";
    }
    std::vector<std::string> formatted(codes.size());
    for (std::size_t k = 0; why == nullptr && k < codes.size(); ++k) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open(2) takes no mode here
        const int fd = open(names[k].c_str(), read_flags);
        if (fd < 0 || !read_all(fd, formatted[k]) || formatted[k].empty() != codes[k]->empty())
            why = "rustfmt failed";
        if (fd >= 0) close(fd);
    }
    for (const std::string& name : names) unlink(name.c_str());
    if (why != nullptr) {
        std::cerr << "abaq-expand: " << why << ": the code is printed unformatted\n";
        return;
    }
    for (std::size_t k = 0; k < codes.size(); ++k) *codes[k] = std::move(formatted[k]);
}

// The input text, its tokens, and the positions of its tokens.
class Source {
  public:
    Source(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {
        line_starts_.push_back(0);
        for (std::size_t i = 0; i < text_.size(); ++i)
            if (text_[i] == '\n') line_starts_.push_back(i + 1);
    }

    const std::string& name() const noexcept { return name_; }
    const std::string& text() const noexcept { return text_; }
    void set_offsets(std::vector<std::size_t> offsets) { offsets_ = std::move(offsets); }

    // `LINE:COL` of a byte offset, the column counted in characters from 1.
    std::string line_col(std::size_t offset) const {
        offset = std::min(offset, text_.size());
        auto next = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
        std::size_t line = static_cast<std::size_t>(next - line_starts_.begin());
        std::size_t col = 1;
        for (std::size_t i = *(next - 1); i < offset; ++i)
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++col;
        return std::to_string(line) + ":" + std::to_string(col);
    }

    // `LINE:COL` of input tree `span`; empty for the call site.
    std::string span_line_col(abaq::SpanId span) const {
        if (span == abaq::call_site) return "";
        if (span > offsets_.size()) return "#" + std::to_string(span);
        return line_col(offsets_[span - 1]);
    }

    // `FILE:LINE:COL` of input tree `span` (the start of the input for the call site).
    std::string where(abaq::SpanId span) const {
        std::string at = span_line_col(span);
        return name_ + ":" + (at.empty() ? line_col(0) : at);
    }

  private:
    std::string name_;
    std::string text_;
    std::vector<std::size_t> line_starts_;
    std::vector<std::size_t> offsets_;
};

// One derive to run on an item, and where it was asked for.
struct Request {
    std::uint32_t derive = 0;
    abaq::SpanId site = abaq::call_site;
};

// An item and the derives it gets, or the parser's message for an item that
// does not parse.
struct Job {
    std::string name;  // the item's identifier, after the `mod`s around it
    abaq::SpanId site = abaq::call_site;
    abaq::TokenStream tokens;  // as the derives see it
    std::vector<Request> requests;
    bool parsed = true;
    std::string error;
    abaq::SpanId error_span = abaq::call_site;
};

std::string error_line(const Source& source, abaq::SpanId span, const std::string& message) {
    return source.where(span) + ": error: " + message;
}

bool is_attribute(const abaq::TokenStream& s, std::size_t i) {
    return i + 1 < s.size() && s[i].is_punct('#') && s[i + 1].is_group(abaq::Delimiter::Bracket);
}

// ---- configuring an item ------------------------------------------------

// A `#[cfg]` condition in every configuration: true, false, or depending on
// the configuration (options, features, the target), which the tool does not
// know.
enum class Truth : std::uint8_t { False, True, Depends };

// The comma-separated elements of `list`, as [begin, end) index pairs; a
// trailing comma ends the last one.
std::vector<std::pair<std::size_t, std::size_t>> elements(const abaq::TokenStream& list) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_punct(',')) continue;
        out.emplace_back(begin, i);
        begin = i + 1;
    }
    if (begin < list.size()) out.emplace_back(begin, list.size());
    return out;
}

// The condition `list[begin, end)`: `true` and `false`, and `any`, `all` and
// `not` over conditions, are known; every option (`unix`, `feature = "x"`)
// depends, and so does anything malformed, which the compiler will report.
Truth condition(const abaq::TokenStream& list, std::size_t begin, std::size_t end) {
    if (end - begin == 1) {
        if (list[begin].is_ident("true")) return Truth::True;
        if (list[begin].is_ident("false")) return Truth::False;
        return Truth::Depends;
    }
    if (end - begin != 2 || !list[begin + 1].is_group(abaq::Delimiter::Parenthesis))
        return Truth::Depends;
    const abaq::TokenTree& op = list[begin];
    const abaq::TokenStream& inner = list[begin + 1].inner;
    const auto operands = elements(inner);
    if (op.is_ident("not")) {
        if (operands.size() != 1) return Truth::Depends;
        const Truth t = condition(inner, operands[0].first, operands[0].second);
        return t == Truth::Depends ? t : t == Truth::True ? Truth::False : Truth::True;
    }
    const bool any = op.is_ident("any");
    if (!any && !op.is_ident("all")) return Truth::Depends;
    // any(): false unless an operand is true; all(): true unless one is false.
    const Truth decisive = any ? Truth::True : Truth::False;
    Truth result = any ? Truth::False : Truth::True;
    for (const auto& [b, e] : operands) {
        const Truth t = condition(inner, b, e);
        if (t == decisive) return t;
        if (t == Truth::Depends) result = t;
    }
    return result;
}

// Whether attribute `brackets` is `#[cfg(C)]` (`name` "cfg") or
// `#[cfg_attr(C, ...)]` (`name` "cfg_attr") with a condition C that no
// configuration makes true.
bool false_under(const abaq::TokenTree& brackets, std::string_view name) {
    const abaq::TokenStream& body = brackets.inner;
    if (body.size() != 2 || !body[0].is_ident(name) ||
        !body[1].is_group(abaq::Delimiter::Parenthesis))
        return false;
    const abaq::TokenStream& args = body[1].inner;
    const auto parts = elements(args);
    if (parts.empty() || (name == "cfg" && parts.size() != 1)) return false;
    return condition(args, parts[0].first, parts[0].second) == Truth::False;
}

// Whether the attributes from `s[i]` on hold a `#[cfg]` that no configuration
// makes true: what they are on is removed before any derive sees it.
bool configured_out(const abaq::TokenStream& s, std::size_t i) {
    for (; is_attribute(s, i); i += 2)
        if (false_under(s[i + 1], "cfg")) return true;
    return false;
}

// The attributes from `s[i]` on, appended to `out` but for the `#[cfg_attr]`s
// that no configuration applies; returns the index past them.
std::size_t keep_configured_attributes(abaq::TokenStream& s, std::size_t i,
                                       abaq::TokenStream& out) {
    for (; is_attribute(s, i); i += 2) {
        if (false_under(s[i + 1], "cfg_attr")) continue;
        out.push_back(std::move(s[i]));
        out.push_back(std::move(s[i + 1]));
    }
    return i;
}

// The item `s` as far as it is configured in every configuration: the
// fields and variants (the parser's `parts`, in source order) that a
// `#[cfg]` removes taken out with their commas, and the `#[cfg_attr]`s that
// never apply taken off the item, its fields and its variants.
class Configurer {
  public:
    explicit Configurer(const std::vector<abaq::ParsedPart>& parts) : parts_(parts) {}

    void item(abaq::TokenStream& s) { configure(s, true); }

  private:
    const abaq::ParsedPart* part_at(abaq::SpanId span) const {
        auto at = std::lower_bound(
            parts_.begin(), parts_.end(), span,
            [](const abaq::ParsedPart& p, abaq::SpanId id) { return p.first < id; });
        return at != parts_.end() && at->first == span ? &*at : nullptr;
    }

    void configure(abaq::TokenStream& s, bool is_item) {
        abaq::TokenStream out;
        out.reserve(s.size());
        for (std::size_t i = 0; i < s.size();) {
            const abaq::ParsedPart* part = part_at(s[i].span);
            if (part != nullptr && configured_out(s, i)) {
                while (i < s.size() && s[i].span != part->last) ++i;
                ++i;  // past the last tree
                if (i < s.size() && s[i].is_punct(',')) ++i;
                continue;
            }
            if (part != nullptr || (is_item && i == 0)) {
                i = keep_configured_attributes(s, i, out);
                if (i == s.size()) break;
            }
            if (s[i].is_group()) configure(s[i].inner, false);
            out.push_back(std::move(s[i]));
            ++i;
        }
        s = std::move(out);
    }

    const std::vector<abaq::ParsedPart>& parts_;
};

// Where what starts at `s[i]` (after its attributes) ends when a `#[cfg]`
// removes it: just past its first `;` or `{ ... }` block, or past its first
// `,` outside angle brackets (a field, a variant, an argument). That is the
// end of an item, a statement, a field or a variant, but for a block in a
// type (`Array<{ N }>`), where it ends too early: the rest is then searched
// as any other source.
std::size_t past_configured_out(const abaq::TokenStream& s, std::size_t i) {
    std::size_t angles = 0;
    for (; i < s.size(); ++i) {
        const abaq::TokenTree& t = s[i];
        if (t.is_punct(';') || t.is_group(abaq::Delimiter::Brace)) return i + 1;
        if (t.is_punct(',') && angles == 0) return i + 1;
        const bool arrow = i > 0 && s[i - 1].spacing == abaq::Spacing::Joint &&
                           (s[i - 1].is_punct('-') || s[i - 1].is_punct('='));
        if (t.is_punct('<')) {
            ++angles;
        } else if (t.is_punct('>') && !arrow && angles > 0) {
            --angles;
        }
    }
    return i;
}

// ---- finding the items of a source ------------------------------------

// The derive list of `#[derive(...)]`, given the bracket group; null for any
// other attribute.
const abaq::TokenStream* derive_list(const abaq::TokenTree& brackets) {
    const abaq::TokenStream& body = brackets.inner;
    if (body.size() == 2 && body[0].is_ident("derive") &&
        body[1].is_group(abaq::Delimiter::Parenthesis))
        return &body[1].inner;
    return nullptr;
}

// The derives of ours that a derive list names, with the span of each name.
void our_derives(const abaq::TokenStream& list, std::vector<Request>& out) {
    auto take = [&](std::size_t end) {
        if (end == 0) return;
        const abaq::TokenTree& last = list[end - 1];
        if (!last.is_ident() || last.raw) return;
        if (std::uint32_t n = abaq::derive_number(abaq::Str(last.text)))
            out.push_back({n, last.span});
    };
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].is_punct(',')) take(i);
    if (list.empty() || !list.back().is_punct(',')) take(list.size());
}

// The item that starts at `s[start]`: the parser tells where it ends, as the
// first token it cannot take. It sees a window of the stream that grows
// until the item fits, so that finding many items stays linear.
struct Taken {
    abaq::ParsedItem item;
    abaq::TokenStream tokens;
};

Taken take_item(const abaq::TokenStream& s, std::size_t start) {
    for (std::size_t window = 64;; window *= 2) {
        const std::size_t end = std::min(s.size(), start + window);
        abaq::TokenStream tokens(s.begin() + static_cast<std::ptrdiff_t>(start),
                                 s.begin() + static_cast<std::ptrdiff_t>(end));
        abaq::ParsedItem parsed = abaq::parse_item(tokens);
        if (parsed.ok) return {std::move(parsed), std::move(tokens)};
        if (parsed.error_span != abaq::call_site) {
            auto stop = std::find_if(tokens.begin(), tokens.end(), [&](const abaq::TokenTree& t) {
                return t.span == parsed.error_span;
            });
            if (stop != tokens.end()) {
                abaq::TokenStream before(tokens.begin(), stop);
                abaq::ParsedItem item = abaq::parse_item(before);
                if (item.ok) return {std::move(item), std::move(before)};
            }
        }
        if (end == s.size()) return {std::move(parsed), {}};
    }
}

// A group that is the body of a macro invocation (`name! { … }`) or
// definition (`macro_rules! name { … }`): not items until the macro runs.
bool is_macro_body(const abaq::TokenStream& s, std::size_t i) {
    if (i >= 2 && s[i - 1].is_punct('!') && s[i - 2].is_ident()) return true;
    return i >= 3 && s[i - 1].is_ident() && s[i - 2].is_punct('!') && s[i - 3].is_ident();
}

class Finder {
  public:
    void find(const abaq::TokenStream& s, const std::string& prefix) {
        for (std::size_t i = 0; i < s.size();) {
            if (is_attribute(s, i)) {
                std::size_t end = i;
                std::vector<Request> requests;
                while (is_attribute(s, end)) {
                    if (const abaq::TokenStream* list = derive_list(s[end + 1]))
                        our_derives(*list, requests);
                    end += 2;
                }
                if (configured_out(s, i)) {
                    removed_ += requests.empty() ? 0 : 1;
                    i = past_configured_out(s, end);
                    continue;
                }
                if (!requests.empty()) add(s, i, prefix, std::move(requests));
                // What follows the attributes is searched as usual.
                i = end;
                continue;
            }
            if (s[i].is_group() && !is_macro_body(s, i)) {
                const bool is_mod = i >= 2 && s[i].is_group(abaq::Delimiter::Brace) &&
                                    s[i - 1].is_ident() && s[i - 2].is_ident("mod");
                find(s[i].inner, is_mod ? prefix + s[i - 1].display() + "::" : prefix);
            }
            ++i;
        }
    }

    std::vector<Job>& jobs() noexcept { return jobs_; }
    bool failed() const noexcept { return failed_; }
    // Items that name some of the derives under a `#[cfg]` that removes them.
    std::size_t removed() const noexcept { return removed_; }

  private:
    void add(const abaq::TokenStream& s, std::size_t start, const std::string& prefix,
             std::vector<Request> requests) {
        Taken taken = take_item(s, start);
        Job job;
        if (!taken.item.ok) {
            job.parsed = false;
            job.error = std::move(taken.item.error);
            job.error_span = taken.item.error_span;
            jobs_.push_back(std::move(job));
            failed_ = true;
            return;
        }
        job.name = prefix + taken.item.name;
        job.site = taken.item.name_span;
        job.requests = std::move(requests);
        // The item without its `#[derive]` attributes, configured.
        for (std::size_t i = 0; i < taken.tokens.size(); ++i) {
            if (is_attribute(taken.tokens, i) && derive_list(taken.tokens[i + 1])) {
                ++i;
                continue;
            }
            job.tokens.push_back(std::move(taken.tokens[i]));
        }
        Configurer(taken.item.parts).item(job.tokens);
        jobs_.push_back(std::move(job));
    }

    std::vector<Job> jobs_;
    bool failed_ = false;
    std::size_t removed_ = 0;
};

// ---- the token view ----------------------------------------------------

const char* delimiters(abaq::Delimiter d) {
    switch (d) {
        case abaq::Delimiter::Parenthesis: return "( )";
        case abaq::Delimiter::Brace: return "{ }";
        case abaq::Delimiter::Bracket: return "[ ]";
        case abaq::Delimiter::None: return "\xC2\xAB \xC2\xBB";  // « »
    }
    return "";
}

void pad(std::string& line, std::size_t width) {
    line.resize(std::max(line.size() + 1, width), ' ');
}

// One line per token, a group's trees indented under it. Trees inside a
// group taken from the input are input trees as well.
void token_lines(std::string& out, const abaq::TokenStream& tokens, const Source& source,
                 std::size_t depth, bool input_context) {
    for (const abaq::TokenTree& t : tokens) {
        std::string line(2 * depth, ' ');
        std::string text;
        switch (t.kind) {
            case abaq::TokenTree::Kind::Ident: line += "ident", text = t.display(); break;
            case abaq::TokenTree::Kind::Punct: line += "punct", text = t.text; break;
            case abaq::TokenTree::Kind::Literal: line += "literal", text = t.text; break;
            case abaq::TokenTree::Kind::Group:
                line += "group", text = delimiters(t.delimiter);
                break;
        }
        pad(line, 2 * depth + 8);
        line += text;
        pad(line, 2 * depth + 24);
        if (t.is_punct()) line += t.spacing == abaq::Spacing::Joint ? "joint" : "alone";
        pad(line, 2 * depth + 31);
        const bool from_input = input_context || t.from_input;
        if (t.span == abaq::call_site) {
            line += "call-site";
        } else {
            line += from_input ? "input " : "span-of ";
            line += source.span_line_col(t.span);
        }
        out += line;
        out += '\n';
        if (t.is_group()) token_lines(out, t.inner, source, depth + 1, from_input);
    }
}

// ---- running ------------------------------------------------------------

struct Options {
    bool format = true;
    bool tokens = false;
    std::vector<std::uint32_t> derives;
    std::string file;
};

// What a run writes, in the items' order: an output (its header comment and
// its code) on standard output, or a message on standard error.
struct Piece {
    bool message = false;
    std::string header;
    std::string text;
};

int run(const Options& options, const std::vector<Job>& jobs, const Source& source, bool headers) {
    int status = exit_ok;
    std::vector<Piece> pieces;
    for (const Job& job : jobs) {
        if (!job.parsed) {
            pieces.push_back({true, "", error_line(source, job.error_span, job.error)});
            continue;
        }
        for (const Request& request : job.requests) {
            const std::string derive(abaq::derive_name(request.derive));
            abaq::Expansion e = abaq::expand(request.derive, job.tokens);
            if (e.aborted) {
                pieces.push_back({true, "",
                                  error_line(source, request.site,
                                             derive + " on " + job.name + ": " + e.message)});
                status = exit_derive_message;
                continue;
            }
            Piece piece;
            if (headers)
                piece.header = "// derive(" + derive + ") on " + job.name + ", " +
                               source.where(job.site) + "\n";
            if (options.tokens) {
                token_lines(piece.text, e.tokens, source, 0, false);
            } else {
                piece.text = abaq::to_source(e.tokens) + '\n';
            }
            pieces.push_back(std::move(piece));
        }
    }
    if (options.format && !options.tokens) {
        std::vector<std::string*> codes;
        for (Piece& piece : pieces)
            if (!piece.message) codes.push_back(&piece.text);
        format_all(codes);
    }
    // Standard output is flushed before each message, so that the two streams
    // keep this order when they go to one place.
    bool first_output = true;
    for (const Piece& piece : pieces) {
        if (piece.message) {
            std::cout.flush();
            std::cerr << piece.text << '\n';
            continue;
        }
        if (headers && !first_output && !options.tokens) std::cout << '\n';
        std::cout << piece.header << piece.text;
        first_output = false;
    }
    std::cout.flush();
    return status;
}

}  // namespace

namespace {

int expand_main(int argc, char** argv) {
    Options options;
    std::vector<std::string> operands;
    // The options given, as spelled; each at most once.
    std::string no_format;
    std::string tokens;
    std::string list;
    std::string help;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        std::string* seen = arg == "--no-format"             ? &no_format
                            : arg == "--tokens"              ? &tokens
                            : arg == "--list"                ? &list
                            : arg == "-h" || arg == "--help" ? &help
                                                             : nullptr;
        if (seen == nullptr) return usage_error("unknown option `" + arg + "`");
        if (!seen->empty()) {
            return usage_error(*seen == arg
                                   ? arg + " given twice"
                                   : *seen + " and " + arg + " are one option: give it once");
        }
        *seen = arg;
    }
    // --list and --help stand alone.
    if (const std::string& alone = help.empty() ? list : help; !alone.empty()) {
        if (!help.empty() && !list.empty())
            return usage_error(help + " and " + list + " are alternatives: give one of them");
        for (const std::string* other : {&no_format, &tokens})
            if (!other->empty())
                return usage_error(alone + " takes no other option, given " + *other);
        if (!operands.empty())
            return usage_error(alone + " takes no operand, given `" + operands.front() + "`");
        if (help.empty()) {
            list_derives();
        } else {
            help_text();
        }
        return exit_ok;
    }
    if (!tokens.empty() && !no_format.empty())
        return usage_error("--no-format and --tokens are alternatives: give one of them");
    options.format = no_format.empty();
    options.tokens = !tokens.empty();
    // DERIVE... then FILE: the last operand is the file unless it names a derive.
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (std::uint32_t n = abaq::derive_number(abaq::Str(operands[i]))) {
            options.derives.push_back(n);
        } else if (i + 1 == operands.size()) {
            options.file = operands[i];
        } else {
            return usage_error("unknown derive `" + operands[i] + "`");
        }
    }
    const bool from_stdin = options.file.empty() || options.file == "-";
    if (operands.empty() && isatty(STDIN_FILENO) != 0)
        return usage_error("no input: name a FILE or pipe the source in");

    std::string text;
#ifdef _WIN32
    if (from_stdin) _setmode(STDIN_FILENO, _O_BINARY);
#endif
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open(2) takes no mode here
    const int fd = from_stdin ? STDIN_FILENO : open(options.file.c_str(), read_flags);
    if (fd < 0 || !read_all(fd, text)) {
        const int error = errno;
        // NOLINTNEXTLINE(concurrency-mt-unsafe): the tool runs on one thread
        const char* reason = std::strerror(error);
        std::cerr << "abaq-expand: cannot read " << (from_stdin ? "<stdin>" : options.file) << ": "
                  << reason;
        if (error == ENOENT && !from_stdin && options.derives.empty() &&
            options.file.find_first_of("./") == std::string::npos)
            std::cerr << " (nor is it a derive; see --list)";
        std::cerr << '\n';
        return exit_bad_input;
    }
    if (!from_stdin) close(fd);
    Source source(from_stdin ? "<stdin>" : options.file, std::move(text));

    abaq::LexResult lexed = abaq::lex(source.text(), abaq::LexMode::Source);
    if (!lexed.ok) {
        std::cerr << source.name() << ":" << source.line_col(lexed.offset)
                  << ": error: " << lexed.error << '\n';
        return exit_bad_input;
    }
    source.set_offsets(std::move(lexed.offsets));

    if (!options.derives.empty()) {
        // The whole input is the item.
        const abaq::ParsedItem parsed = abaq::parse_item(lexed.tokens);
        if (!parsed.ok) {
            std::cerr << error_line(source, parsed.error_span, parsed.error) << '\n';
            return exit_bad_input;
        }
        if (configured_out(lexed.tokens, 0)) {
            std::cerr << "abaq-expand: " << source.name()
                      << ": a #[cfg] removes the item: nothing to expand\n";
            return exit_ok;
        }
        Job job;
        job.name = parsed.name;
        job.site = parsed.name_span;
        job.tokens = std::move(lexed.tokens);
        Configurer(parsed.parts).item(job.tokens);
        for (std::uint32_t n : options.derives) job.requests.push_back({n, job.site});
        return run(options, {job}, source, options.tokens && options.derives.size() > 1);
    }

    Finder finder;
    finder.find(lexed.tokens, "");
    if (finder.jobs().empty()) {
        std::cerr << "abaq-expand: " << source.name();
        if (finder.removed() == 0) {
            std::cerr << ": no item has a #[derive] naming one of the derives (see --list)\n";
        } else {
            std::cerr << ": nothing to expand: a #[cfg] removes every item whose #[derive] "
                         "names one of the derives\n";
        }
    }
    const int status = run(options, finder.jobs(), source, true);
    return finder.failed() ? exit_bad_input : status;
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever the standard library throws (out of memory, a stream that
    // fails) ends the tool with its reason, not with an abort.
    try {
        return expand_main(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "abaq-expand: " << error.what() << '\n';
        return exit_bad_input;
    }
}
