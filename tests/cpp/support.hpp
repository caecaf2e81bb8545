// Helpers shared by the unit tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "entry.hpp"
#include "frame/host.hpp"
#include "frame/item.hpp"
#include "frame/lexer.hpp"
#include "frame/render.hpp"

namespace abaq::test {

// Lexes `source` as the compiler would hand it to a derive (span ids from 1).
inline TokenStream input(std::string_view source) {
    LexResult lexed = lex(source, LexMode::Source);
    EXPECT_TRUE(lexed.ok) << lexed.error << " at " << lexed.offset << " in: " << source;
    return lexed.tokens;
}

// Parses `source` as a derive input; fails the test when it does not parse.
inline DeriveInput item(std::string_view source) {
    ParseResult parsed = parse_derive_input(input(source));
    EXPECT_TRUE(parsed.item.has_value()) << parsed.error.message << " in: " << source;
    return parsed.item ? *parsed.item : DeriveInput{};
}

// The canonical rendering of `code` written as generated code: lexed with the
// conventions of generated tokens, so an expected output reads like Rust.
inline std::string expected(std::string_view code) {
    LexResult lexed = lex(code, LexMode::Template);
    EXPECT_TRUE(lexed.ok) << lexed.error << " in expected code: " << code;
    return render(lexed.tokens);
}

// Runs derive `derive` through the core's entry on `source` with the text host.
inline Expansion run(Derive derive, std::string_view source) {
    return expand(static_cast<std::uint32_t>(derive), input(source), Host(text_host()));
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

}  // namespace abaq::test
