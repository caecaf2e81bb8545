// Helpers shared by the unit tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "entry.hpp"
#include "frame/base.hpp"
#include "records_support.hpp"
#include "str_support.hpp"
#include "text/host.hpp"
#include "text/lexer.hpp"
#include "text/records.hpp"
#include "text/render.hpp"

namespace abaq::test {

// Lexes `source` as the compiler would hand it to a derive (span ids from 1).
inline TokenStream input(std::string_view source) {
    LexResult lexed = lex(source, LexMode::Source);
    EXPECT_TRUE(lexed.ok) << lexed.error << " at " << lexed.offset << " in: " << source;
    return lexed.tokens;
}

// The canonical rendering of `code` written as generated code: lexed with the
// conventions of generated tokens, so an expected output reads like Rust.
inline std::string expected(std::string_view code) {
    LexResult lexed = lex(code, LexMode::Template);
    EXPECT_TRUE(lexed.ok) << lexed.error << " in expected code: " << code;
    return render(lexed.tokens);
}

// Runs derive `derive` on `source` with the text host through the C entry,
// as the adapter does: the lexed trees as records, the answer checked and
// its trees rebuilt (aborted with the message, or the output's trees).
inline Expansion run(Derive derive, std::string_view source) {
    const auto number = static_cast<std::uint32_t>(derive);
    const InputRecords in = flatten(input(source));
    const abaq_stream stream = in.stream();
    abaq_result result;
    abaq_derive_expand(number, &stream, text_host(), &result);
    Expansion e;
    if (std::string problem = check_result(result, ids_of(in), true); !problem.empty()) {
        ADD_FAILURE() << derive_name(number) << ": malformed answer: " << problem
                      << "\n  in: " << source;
    } else {
        e = expansion_of(result, in);
    }
    abaq_derive_free(&result);
    return e;
}

// The rendered output of a derive that must succeed.
inline std::string output(Derive derive, std::string_view source) {
    Expansion e = run(derive, source);
    EXPECT_FALSE(e.aborted) << e.message;
    return render(e.tokens);
}

// The message of a derive that must abort.
inline std::string abort_message(Derive derive, std::string_view source) {
    Expansion e = run(derive, source);
    EXPECT_TRUE(e.aborted) << "no abort; output: " << render(e.tokens);
    return e.message;
}

// The rendering of the tokens of a successful derive, with spans.
inline std::string spans(Derive derive, std::string_view source) {
    Expansion e = run(derive, source);
    EXPECT_FALSE(e.aborted) << e.message;
    return render_spans(e.tokens);
}

// The anonymous constant that the default path puts around `body`, as Rust.
inline std::string wrapper_code(std::string_view body) {
    return "const _: () = {"
           "    extern crate abaq_traits as _abaq_traits;" +
           std::string(body) + "};";
}

using Places = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// `code` rendered as generated tokens, each placeholder word replaced by the
// span rendering of the tokens that stand in its place.
inline std::string block(std::string_view code, Places places) {
    std::istringstream words(expected(code));
    std::string out, word;
    while (words >> word) {
        for (const auto& [from, to] : places) {
            if (word == from) {
                word = to;
                break;
            }
        }
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

// The wrapper's span rendering around an already rendered `body`.
inline std::string wrapped(const std::string& body) {
    return block(wrapper_code("BODY"), {{"BODY", body}});
}

// The derives of the derive list, in its order.
inline std::vector<Derive> every_derive() {
    std::vector<Derive> all;
    for (std::uint32_t n = 1; n <= derive_count; ++n) all.push_back(static_cast<Derive>(n));
    return all;
}

// A table of cases, one or more per derive, that must cover each derive of the
// list for which `wanted` holds: a derive added to the list and forgotten in
// the table fails here, where it would otherwise go untested in silence.
template <class Cases, class Wanted>
void expect_every_derive_in(const Cases& cases, std::string_view table, Wanted wanted) {
    for (Derive d : every_derive()) {
        if (!wanted(d)) continue;
        bool listed = false;
        for (const auto& c : cases) listed = listed || c.derive == d;
        EXPECT_TRUE(listed) << derive_name(static_cast<std::uint32_t>(d)) << " has no case in "
                            << table;
    }
}

}  // namespace abaq::test
