// libFuzzer target: two cores on the same inputs. The "new" core (this
// checkout's, or ABAQ_NEW_DIR's) runs beside an oracle core compiled from
// another checkout (ABAQ_ORACLE_DIR) with its namespace and C entry points
// renamed (cmake/differential.cmake); fuzz/differential.sh builds and runs it.
//
// Inputs are read as fuzz_derive.cpp reads them (inputs.hpp): source text
// lexed by the text side, generated items (some with invisible groups) and
// raw records. Each goes through every derive of the new core's derive list,
// and numbers that name no derive, in both cores with the same host. Any
// difference in the answer is printed and trapped on: the status, the abort
// message, or the output records (kind, aux, reserved, span and text, in
// order; text offsets may differ, the texts they point at may not).
//
// An oracle that lacks some of the new core's derives (one from before they
// were added) refuses their numbers as unknown: the start says which, and
// those derives run in the new core alone (where a crash or a sanitizer
// report still stops the run), so the others are compared as ever.
//
// ABAQ_DIFF_PRINT=1 prints each input's mode and item (run on a corpus with
// -runs=0 to see what it holds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "abaq_derive.h"
#include "derive_list.hpp"
#include "frame/messages.hpp"
#include "inputs.hpp"
#include "text/host.hpp"
#include "text/lexer.hpp"
#include "text/records.hpp"

// The oracle's C entry points and its copy of boundary_layout.cpp, renamed.
extern "C" {
void abaq_oracle_derive_expand(uint32_t derive, const abaq_stream* input, const abaq_host* host,
                               abaq_result* result);
void abaq_oracle_derive_free(abaq_result* result);
std::size_t abaq_oracle_boundary_layout(std::size_t* out, std::size_t capacity);
std::size_t abaq_boundary_layout(std::size_t* out, std::size_t capacity);
}

namespace {

using namespace abaq;

// The new core's derives, by the derive list; numbers 1 to `known_derives`.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define ABAQ_DERIVE(...) +1
constexpr std::uint32_t known_derives = 0 ABAQ_DERIVE_LIST;
#undef ABAQ_DERIVE

// The numbers tried: every derive, then numbers that name none, which both
// cores must refuse alike.
constexpr std::uint32_t unknown_numbers[] = {0, known_derives + 1, 0xFFFFFFFFU};

// Whether the oracle has derive `n`, asked once at the start: one it lacks is
// refused as an unknown number, whatever the input.
bool oracle_lacks[known_derives + 1] = {};

bool print_inputs() {
    static const bool print = std::getenv("ABAQ_DIFF_PRINT") != nullptr;
    return print;
}

// ---- showing an answer --------------------------------------------------------

// The text of record `r` of an answer, or a note when it points outside the
// answer's text.
std::string text_of(const abaq_stream& s, const abaq_record& r) {
    if (r.text_len == 0) return {};
    if (s.text == nullptr || static_cast<std::size_t>(r.text_offset) + r.text_len > s.text_len)
        return "<text out of bounds: " + std::to_string(r.text_offset) + "+" +
               std::to_string(r.text_len) + ">";
    return std::string(s.text + r.text_offset, r.text_len);
}

std::string show_record(const abaq_stream& s, std::size_t i) {
    if (i >= s.record_count) return "(none)";
    const abaq_record& r = s.records[i];
    static const char* const kinds[] = {"IDENT", "RAW_IDENT", "PUNCT",     "LITERAL",
                                        "OPEN",  "CLOSE",     "INPUT_TREE"};
    std::string out = r.kind < 7 ? kinds[r.kind] : "kind " + std::to_string(r.kind);
    out += " aux " + std::to_string(r.aux);
    if (r.reserved != 0) out += " reserved " + std::to_string(r.reserved);
    out += " span " + std::to_string(r.span);
    if (r.text_len != 0) out += " `" + text_of(s, r) + "`";
    return out;
}

// Records [from, to) of an answer, one a line.
void print_records(const char* side, const abaq_stream& s, std::size_t from, std::size_t to) {
    std::fprintf(stderr, "%s output, records %zu to %zu of %zu:\n", side, from,
                 to < s.record_count ? to : s.record_count, s.record_count);
    for (std::size_t i = from; i < to && i < s.record_count; ++i)
        std::fprintf(stderr, "  %5zu  %s\n", i, show_record(s, i).c_str());
}

std::string message_of(const abaq_result& r) {
    if (r.message == nullptr) return "(no message)";
    return std::string(r.message, r.message_len);
}

// ---- comparing two answers ------------------------------------------------------

bool same_record(const abaq_stream& a, const abaq_stream& b, std::size_t i) {
    const abaq_record& x = a.records[i];
    const abaq_record& y = b.records[i];
    return x.kind == y.kind && x.aux == y.aux && x.reserved == y.reserved && x.span == y.span &&
           x.text_len == y.text_len && text_of(a, x) == text_of(b, y);
}

// What differs between the oracle's answer and the new one, or nothing;
// `first` is set to the first record that differs, if any does.
std::string difference(const abaq_result& oracle, const abaq_result& now, std::size_t& first) {
    first = 0;
    if (oracle.status != now.status)
        return "status " + std::to_string(oracle.status) + " (oracle) against " +
               std::to_string(now.status) + " (new)";
    if (oracle.status == ABAQ_ABORT && message_of(oracle) != message_of(now))
        return "abort message\n  oracle: " + message_of(oracle) + "\n  new:    " + message_of(now);
    const abaq_stream& a = oracle.tokens;
    const abaq_stream& b = now.tokens;
    const std::size_t common = a.record_count < b.record_count ? a.record_count : b.record_count;
    if ((common != 0 && (a.records == nullptr || b.records == nullptr)))
        return "a result without its records";
    for (first = 0; first < common; ++first)
        if (!same_record(a, b, first))
            return "record " + std::to_string(first) + "\n  oracle: " + show_record(a, first) +
                   "\n  new:    " + show_record(b, first);
    if (a.record_count != b.record_count)
        return "record count " + std::to_string(a.record_count) + " (oracle) against " +
               std::to_string(b.record_count) + " (new)";
    return {};
}

// Runs derive number `derive` through both cores (through the new one alone
// for a derive that the oracle lacks) and traps on a difference. `describe`
// prints the input.
template <typename Describe>
void compare_one(std::uint32_t derive, const abaq_stream* input, const abaq_host* host,
                 Describe describe) {
    abaq_result now{};
    if (derive <= known_derives && oracle_lacks[derive]) {
        abaq_derive_expand(derive, input, host, &now);
        abaq_derive_free(&now);
        return;
    }
    abaq_result oracle{};
    abaq_oracle_derive_expand(derive, input, host, &oracle);
    abaq_derive_expand(derive, input, host, &now);
    std::size_t first = 0;
    const std::string what = difference(oracle, now, first);
    if (!what.empty()) {
        std::fprintf(stderr, "\n==== the cores differ: derive %u, %s\n", derive, what.c_str());
        const std::size_t from = first > 8 ? first - 8 : 0;
        if (oracle.status == ABAQ_OK || now.status == ABAQ_OK) {
            print_records("oracle", oracle.tokens, from, first + 8);
            print_records("new", now.tokens, from, first + 8);
        }
        describe();
        std::fflush(stderr);
        __builtin_trap();
    }
    abaq_oracle_derive_free(&oracle);
    abaq_derive_free(&now);
}

template <typename Describe>
void compare(const abaq_stream* input, const abaq_host* host, Describe describe) {
    for (std::uint32_t derive = 1; derive <= known_derives; ++derive)
        compare_one(derive, input, host, describe);
    for (const std::uint32_t derive : unknown_numbers) compare_one(derive, input, host, describe);
}

void compare_tokens(const TokenStream& tokens, std::string_view mode, std::string_view source) {
    const InputRecords in = flatten(tokens);
    const abaq_stream stream = in.stream();
    compare(&stream, text_host(), [&] {
        std::fprintf(stderr, "input (%.*s, %zu records):\n%.*s\n", static_cast<int>(mode.size()),
                     mode.data(), in.records.size(), static_cast<int>(source.size()),
                     source.data());
    });
}

void compare_source(std::string_view source, std::string_view mode) {
    const LexResult lexed = lex(source, LexMode::Source);
    if (lexed.ok) compare_tokens(lexed.tokens, mode, source);
}

void compare_generated(const std::uint8_t* data, std::size_t size) {
    const fuzz::GeneratedItem item = fuzz::generated_item(data, size);
    if (print_inputs())
        std::fprintf(stderr, "generated%s: %s\n", item.invisible ? " (invisible groups)" : "",
                     item.source.c_str());
    if (!item.invisible) return compare_source(item.source, "generated item");
    if (item.lexed) compare_tokens(item.tokens, "generated item, invisible groups", item.source);
}

void compare_records(const std::uint8_t* data, std::size_t size) {
    fuzz::RawRecords raw = fuzz::raw_records(data, size, known_derives);
    if (print_inputs())
        std::fprintf(stderr, "records: %zu, flags %u\n", raw.records.size(), raw.flags);
    compare(raw.input(), raw.host(), [&] {
        std::fprintf(stderr, "input (raw records, flags %u, %zu records, %zu bytes of text):\n",
                     raw.flags, raw.records.size(), raw.text.size());
        for (std::size_t i = 0; i < raw.records.size(); ++i) {
            const abaq_record& r = raw.records[i];
            std::fprintf(stderr, "  %5zu  kind %u aux %u span %u text %u+%u\n", i, r.kind, r.aux,
                         r.span, r.text_offset, r.text_len);
        }
    });
}

}  // namespace

// Both cores must see the C types alike.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::size_t oracle[64];
    std::size_t now[64];
    const std::size_t n = abaq_oracle_boundary_layout(oracle, 64);
    const std::size_t m = abaq_boundary_layout(now, 64);
    bool same = n == m && n <= 64;
    for (std::size_t i = 0; same && i < n; ++i) same = oracle[i] == now[i];
    if (!same) {
        std::fprintf(stderr, "the two checkouts' abaq_derive.h declare different C types\n");
        for (std::size_t i = 0; i < 64 && (i < n || i < m); ++i)
            std::fprintf(stderr, "  %2zu  oracle %zu  new %zu\n", i, i < n ? oracle[i] : 0,
                         i < m ? now[i] : 0);
        std::abort();
    }
    // The derives that the oracle refuses as unknown numbers.
    const abaq_stream empty{};
    std::string lacking;
    for (std::uint32_t derive = 1; derive <= known_derives; ++derive) {
        abaq_result answer{};
        abaq_oracle_derive_expand(derive, &empty, text_host(), &answer);
        const std::string unknown = abaq::messages::unknown_derive(derive);
        oracle_lacks[derive] = answer.status == ABAQ_ABORT && message_of(answer) == unknown;
        abaq_oracle_derive_free(&answer);
        if (oracle_lacks[derive]) lacking += " " + std::to_string(derive);
    }
    if (!lacking.empty())
        std::fprintf(stderr,
                     "the oracle lacks derives%s of the new core's %u: they run in the new core "
                     "alone\n",
                     lacking.c_str(), known_derives);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 0x01) {
        compare_generated(data + 1, size - 1);
    } else if (size > 0 && data[0] == 0x02) {
        compare_records(data + 1, size - 1);
    } else {
        const std::string_view source(reinterpret_cast<const char*>(data), size);
        if (print_inputs())
            std::fprintf(stderr, "source: %.*s\n", static_cast<int>(size), source.data());
        compare_source(source, "source text");
    }
    return 0;
}
