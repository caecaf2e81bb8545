// Times the C++ core alone, through its C entry, over the items of a file:
// the same records the Rust adapter would hand over, the same call, the same
// release of the result, but no compiler around it.
//
//   core_driver ITEMS_FILE REPS DERIVE [DERIVE...]
//
// ITEMS_FILE holds one item per line. For each derive, prints a line
//   DERIVE <median µs per invocation> <output records per invocation> <items>
// where the median is over REPS passes over all items. The lexing of the
// items and their flattening into records happen once, outside the timing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "abaq_derive.h"
#include "entry.hpp"
#include "text/host.hpp"
#include "text/lexer.hpp"

namespace {

struct Input {
    std::vector<abaq_record> records;
    std::string text;
};

void put(Input& in, std::uint8_t kind, std::uint8_t aux, std::uint32_t span, const std::string& s) {
    abaq_record r{};
    r.kind = kind;
    r.aux = aux;
    r.span = span;
    r.text_offset = static_cast<std::uint32_t>(in.text.size());
    r.text_len = static_cast<std::uint32_t>(s.size());
    in.text += s;
    in.records.push_back(r);
}

// Depth-first, pre-order, one record per tree, as the adapter writes them.
void flatten(const abaq::TokenStream& tokens, Input& in) {
    for (const abaq::TokenTree& t : tokens) {
        switch (t.kind) {
            case abaq::TokenTree::Kind::Ident:
                put(in, t.raw ? ABAQ_RAW_IDENT : ABAQ_IDENT, 0, t.span, t.text);
                break;
            case abaq::TokenTree::Kind::Punct:
                put(in, ABAQ_PUNCT, t.spacing == abaq::Spacing::Joint ? ABAQ_JOINT : ABAQ_ALONE,
                    t.span, t.text);
                break;
            case abaq::TokenTree::Kind::Literal: put(in, ABAQ_LITERAL, 0, t.span, t.text); break;
            case abaq::TokenTree::Kind::Group:
                put(in, ABAQ_GROUP_OPEN, static_cast<std::uint8_t>(t.delimiter), t.span, {});
                flatten(t.inner, in);
                put(in, ABAQ_GROUP_CLOSE, 0, t.span, {});
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: core_driver ITEMS_FILE REPS DERIVE [DERIVE...]\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::fprintf(stderr, "core_driver: cannot read %s\n", argv[1]);
        return 2;
    }
    const int reps = std::max(1, std::atoi(argv[2]));
    std::vector<Input> inputs;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty()) continue;
        abaq::LexResult lexed = abaq::lex(line, abaq::LexMode::Source);
        if (!lexed.ok) {
            std::fprintf(stderr, "core_driver: cannot lex an item: %s\n", lexed.error.c_str());
            return 2;
        }
        Input in;
        flatten(lexed.tokens, in);
        inputs.push_back(std::move(in));
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "core_driver: no items\n");
        return 2;
    }
    for (int a = 3; a < argc; ++a) {
        std::uint32_t derive = abaq::derive_number(abaq::Str(argv[a], std::strlen(argv[a])));
        if (derive == 0) {
            std::fprintf(stderr, "core_driver: unknown derive %s\n", argv[a]);
            return 2;
        }
        std::vector<double> per_call;
        std::size_t out_records = 0;
        for (int rep = 0; rep < reps; ++rep) {
            out_records = 0;
            auto start = std::chrono::steady_clock::now();
            for (const Input& in : inputs) {
                abaq_stream stream{in.records.data(), in.records.size(), in.text.data(),
                                   in.text.size()};
                abaq_result result{};
                abaq_derive_expand(derive, &stream, abaq::text_host(), &result);
                if (result.status != ABAQ_OK) {
                    std::fprintf(stderr, "core_driver: %s aborted: %.*s\n", argv[a],
                                 static_cast<int>(result.message_len), result.message);
                    return 1;
                }
                out_records += result.tokens.record_count;
                abaq_derive_free(&result);
            }
            std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            per_call.push_back(took.count() / static_cast<double>(inputs.size()));
        }
        std::sort(per_call.begin(), per_call.end());
        std::printf("%s %.3f %zu %zu\n", argv[a], per_call[per_call.size() / 2],
                    out_records / inputs.size(), inputs.size());
    }
    return 0;
}
