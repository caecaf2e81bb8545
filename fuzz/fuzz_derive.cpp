// libFuzzer target: arbitrary input through the lexer, the item parser and
// every derive, by the C entry with the text host.
//
// The first byte picks what the rest means:
//   0x01       a generated item: the bytes choose attributes (helper ones
//              included), visibility, generics, field types and variants;
//   0x02       raw boundary records, as a faulty host could send them;
//   otherwise  the whole input is item source text.
//
// Beyond crashes, hangs and sanitizer reports, it stops on a broken
// invariant: lexer ids and offsets, source text that does not lex back to
// the same tokens, an answer of the C entry that the adapter could not
// rebuild, or generated code whose source rendering does not lex back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "abaq_derive.h"
#include "entry.hpp"
#include "frame/messages.hpp"
#include "records_support.hpp"
#include "text/host.hpp"
#include "text/lexer.hpp"
#include "text/records.hpp"
#include "text/render.hpp"
#include "text/unicode.hpp"

namespace {

using namespace abaq;

[[noreturn]] void fail(const std::string& what, std::string_view context = {}) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    if (!context.empty())
        std::fprintf(stderr, "context: %.*s\n", static_cast<int>(context.size()), context.data());
    std::abort();
}

// ---- lexer invariants ----------------------------------------------------

struct TreeCheck {
    SpanId next = 1;
    std::string problem;
};

void check_trees(const TokenStream& tokens, TreeCheck& check) {
    for (const TokenTree& t : tokens) {
        if (!check.problem.empty()) return;
        if (!t.from_input) check.problem = "a lexed tree is not marked as input";
        if (t.span != check.next)
            check.problem = "tree numbered " + std::to_string(t.span) + ", expected " +
                            std::to_string(check.next);
        ++check.next;
        switch (t.kind) {
            case TokenTree::Kind::Ident:
                if (!unicode::is_identifier(t.text)) check.problem = "invalid identifier " + t.text;
                if (t.raw && (t.text == "_" || t.text == "self" || t.text == "super" ||
                              t.text == "crate" || t.text == "Self"))
                    check.problem = "invalid raw identifier " + t.text;
                break;
            case TokenTree::Kind::Punct:
                if (t.text.size() != 1 || !test::is_punct_char(t.text[0]))
                    check.problem = "invalid punctuation " + t.text;
                break;
            case TokenTree::Kind::Literal:
                if (t.text.empty()) check.problem = "empty literal";
                break;
            case TokenTree::Kind::Group:
                if (t.delimiter == Delimiter::None) check.problem = "invisible group from source";
                check_trees(t.inner, check);
                break;
        }
    }
}

// Spacing that cannot be seen in text: a joint punctuation that no
// punctuation follows behaves as alone.
void normalize(TokenStream& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        TokenTree& t = tokens[i];
        if (t.is_punct() && (i + 1 == tokens.size() || !tokens[i + 1].is_punct()))
            t.spacing = Spacing::Alone;
        if (t.is_group()) normalize(t.inner);
    }
}

bool has_invisible_group(const TokenStream& tokens) {
    for (const TokenTree& t : tokens)
        if (t.is_group() && (t.delimiter == Delimiter::None || has_invisible_group(t.inner)))
            return true;
    return false;
}

std::size_t depth_of(const TokenStream& tokens) {
    std::size_t depth = 0;
    for (const TokenTree& t : tokens)
        if (t.is_group()) depth = std::max(depth, 1 + depth_of(t.inner));
    return depth;
}

// `to_source` must give text that lexes back to the same tokens. (Output
// may nest a little deeper than the lexer accepts: the impl's braces around
// a field type from the input.)
void check_round_trip(const TokenStream& tokens, std::string_view what) {
    if (has_invisible_group(tokens)) return;
    const std::string text = to_source(tokens);
    LexResult again = lex(text, LexMode::Source);
    if (!again.ok && again.error == messages::nesting_too_deep &&
        depth_of(tokens) > max_group_depth)
        return;
    if (!again.ok)
        fail(std::string(what) + ": source rendering does not lex: " + again.error, text);
    TokenStream a = tokens;
    normalize(a);
    normalize(again.tokens);
    if (render(a) != render(again.tokens))
        fail(std::string(what) + ": source rendering lexes differently:\n  " + render(a) + "\n  " +
                 render(again.tokens),
             text);
}

// ---- the derives on a token stream ------------------------------------------

// Every derive through the C entry: the answer must be well-formed (the
// adapter could rebuild it). The costlier check, the output's source
// rendering, takes three derives of ten, in turn by input, so that most of
// the time goes to the core.
void run_derives(const TokenStream& tokens, bool utf8, std::string_view context) {
    const InputRecords in = flatten(tokens);
    const test::InputIds ids = test::ids_of(in);
    const abaq_stream stream = in.stream();
    const std::size_t turn = context.size();
    for (std::uint32_t derive = 1; derive <= derive_count; ++derive) {
        const bool deep = (derive + turn) % derive_count < 3;
        abaq_result result;
        abaq_derive_expand(derive, &stream, text_host(), &result);
        if (std::string problem = test::check_result(result, ids, utf8); !problem.empty())
            fail(std::string(derive_name(derive)) + ": " + problem, context);
        if (deep && result.status == ABAQ_OK)
            check_round_trip(rebuild(result, in), derive_name(derive));
        abaq_derive_free(&result);
        if (result.internal != nullptr || result.tokens.record_count != 0)
            fail("abaq_derive_free left the result filled");
        abaq_derive_free(&result);  // safe on a released result
    }
}

void run_source(std::string_view source) {
    LexResult lexed = lex(source, LexMode::Source);
    if (!lexed.ok) {
        if (lexed.error.empty()) fail("lexer error without a message", source);
        if (lexed.offset > source.size()) fail("lexer error offset past the end", source);
        return;
    }
    TreeCheck check;
    check_trees(lexed.tokens, check);
    if (!check.problem.empty()) fail("lexer: " + check.problem, source);
    if (lexed.next_id != check.next) fail("lexer: next_id is not the first unused id", source);
    if (lexed.offsets.size() != check.next - 1) fail("lexer: one offset per tree expected", source);
    for (std::size_t i = 0; i < lexed.offsets.size(); ++i) {
        if (lexed.offsets[i] >= source.size()) fail("lexer: offset past the end", source);
        if (i > 0 && lexed.offsets[i] < lexed.offsets[i - 1])
            fail("lexer: offsets out of order", source);
    }
    check_round_trip(lexed.tokens, "input");

    const ParsedItem parsed = parse_item(lexed.tokens);
    if (parsed.ok) {
        if (parsed.name.empty() || parsed.name_span == call_site ||
            parsed.name_span >= lexed.next_id)
            fail("the item's name is not an input tree", source);
    } else if (parsed.error.empty()) {
        fail("parse error without a message", source);
    } else if (parsed.error_span >= lexed.next_id) {
        fail("parse error at a span that names no input tree", source);
    }
    run_derives(lexed.tokens, unicode::valid_utf8(source), source);
}

// ---- structure-aware mode -------------------------------------------------------

// Writes an item from the fuzz bytes. Once the bytes run out every choice
// takes its first option, or the least count, so the tail of a short input
// still gives an ordinary item (a tuple struct with one field).
class ItemWriter {
  public:
    explicit ItemWriter(FuzzedDataProvider& fdp) : fdp_(fdp) {}

    std::string item() {
        std::string out;
        attributes(out, 4, true);
        out += pick({"", "pub ", "pub(crate) ", "pub(self) ", "pub(super) ", "pub(in crate::m) ",
                     "crate ", "pub(x) "});
        const int shape = fdp_.ConsumeIntegralInRange(0, 9);
        const char* keyword = shape <= 4 ? "struct" : shape <= 8 ? "enum" : "union";
        out += keyword;
        out += ' ';
        out += pick({"S", "Name", "r#Type", "r#match", "_",
                     "\xC3\x9C"
                     "ber",
                     "S2", "Self"});
        generics(out);
        if (shape <= 2) {  // tuple struct, mostly newtypes
            const int fields = fdp_.ConsumeBool() ? fdp_.ConsumeIntegralInRange(0, 3) : 1;
            out += '(';
            for (int i = 0; i < fields; ++i) {
                if (i) out += ", ";
                attributes(out, 2, false);
                out += pick({"", "pub ", "pub(crate) ", "pub (u8) "});
                type(out, 0);
            }
            if (fdp_.ConsumeBool()) out += ',';
            out += ')';
            where_clause(out);
            out += ';';
        } else if (shape == 3 || shape == 9) {  // named fields
            where_clause(out);
            named_fields(out);
        } else if (shape == 4) {  // unit struct
            where_clause(out);
            out += ';';
        } else {
            where_clause(out);
            out += " {";
            const int variants = fdp_.ConsumeIntegralInRange(0, 6);
            for (int i = 0; i < variants; ++i) {
                if (i) out += ',';
                out += ' ';
                attributes(out, 2, false);
                out += pick({"A", "B", "C", "r#enum", "Zero", "_V", "A"});
                const int kind = fdp_.ConsumeIntegralInRange(0, 7);
                if (kind == 1) {
                    out += '(';
                    type(out, 0);
                    out += ')';
                } else if (kind == 2) {
                    named_fields(out);
                } else if (kind == 3) {
                    out += "()";
                }
                if (fdp_.ConsumeBool()) {
                    out += " = ";
                    expression(out, 0);
                }
            }
            if (fdp_.ConsumeBool()) out += ',';
            out += " }";
        }
        noise(out);
        return out;
    }

  private:
    std::string_view pick(std::initializer_list<std::string_view> choices) {
        const std::size_t i = fdp_.ConsumeIntegralInRange<std::size_t>(0, choices.size() - 1);
        return choices.begin()[i];
    }

    // Now and then a few raw bytes, so that near-valid items appear too.
    void noise(std::string& out) {
        if (fdp_.ConsumeIntegralInRange(0, 15) == 0) out += fdp_.ConsumeRandomLengthString(6);
    }

    void attributes(std::string& out, int most, bool helper) {
        const int n = fdp_.ConsumeIntegralInRange(0, most);
        for (int i = 0; i < n; ++i) {
            if (helper && fdp_.ConsumeBool()) {
                out += helper_attribute();
            } else {
                out += pick({"#[derive(Clone, Copy)]",
                             "#[repr(u8)]",
                             "#[repr(i64)]",
                             "/// A doc comment with \"quotes\" and \\ backslash\n",
                             "/** block doc */",
                             "/*! inner */",
                             "#[doc = \"x\"]",
                             "#[cfg_attr(all(), allow(dead_code))]",
                             "#[a = 1 + 2]",
                             "#[a::b]",
                             "#[::a]",
                             "#[a(b)]",
                             "#[a[b]]",
                             "#[a{b}]",
                             "#[a = ]",
                             "#[]",
                             "#[= 1]",
                             "#![inner]",
                             "#[a b c]",
                             "#[a::b = \"c\"]"});
            }
            out += ' ';
        }
    }

    std::string helper_attribute() {
        std::string attr =
            std::string(pick({"#[abaq_traits = ", "#[abaq_traits=", "#[::abaq_traits = ",
                              "#[abaq_traits::x = ", "#[r#abaq_traits = ", "#[abaq_traits",
                              "#[abaq_traits(", "#[abaq_traits[", "#[abaq_traits = -"}));
        const int value = fdp_.ConsumeIntegralInRange(0, 7);
        if (value == 0) {
            attr += pick({"\"some_other_ident\"", "\"x\"", "r\"x\"", "r#\"x\"#", "\"\"", "\"a::b\"",
                          "\"1a\"", "\"r#x\"", "\"self\"", "\"_\"", "\"\\u{e9}t\\u{e9}\"",
                          "\"a b\"", "\"\\x41\"", "\"\\\"\"", "\"a\\\nb\"", "\"\xC3\xA9\"",
                          "\"\\u{0}\"", "\"\\u{_41}\""});
        } else if (value == 1) {
            attr += pick({"5", "b\"x\"", "'x'", "true", "(\"x\")", "x", "\"x\"suffix", "c\"x\"",
                          "{ \"x\" }", "\"x\" \"y\"", "[\"x\"]"});
        } else if (value == 2) {
            // A string literal of fuzzed contents, escaped as Rust needs.
            attr += '"';
            for (char c : fdp_.ConsumeRandomLengthString(12)) {
                if (c == '"' || c == '\\') attr += '\\';
                attr += c;
            }
            attr += '"';
        } else {
            attr += "\"some_other_ident\"";
        }
        attr += pick({"]", "]", ")]", "]]", ""});
        return attr;
    }

    void generics(std::string& out) {
        if (!fdp_.ConsumeBool()) return;
        out += '<';
        const int n = fdp_.ConsumeIntegralInRange(0, 3);
        for (int i = 0; i < n; ++i) {
            if (i) out += ", ";
            out += pick({"T", "'a", "'a: 'b + 'c", "T: Clone + 'a", "T = u8", "const N: usize",
                         "const N: usize = 3", "const N: i8 = -1", "const N: u8 = { 1 + 2 }",
                         "T: ?Sized", "T: for<'a> Fn(&'a u8) -> u8", "#[cfg(x)] T",
                         "T: Iterator<Item = u8>", "T: Tr<Assoc<'a> = u8>", "T: ~const Tr",
                         "T: Tr<N>", "U: Into<T>"});
        }
        if (fdp_.ConsumeBool()) out += ',';
        out += '>';
    }

    void where_clause(std::string& out) {
        if (fdp_.ConsumeIntegralInRange(0, 3) != 3) return;
        out += " where ";
        const int n = fdp_.ConsumeIntegralInRange(0, 3);
        for (int i = 0; i < n; ++i) {
            if (i) out += ", ";
            out += pick({"T: Copy", "'a: 'b", "for<'a> &'a T: Tr", "[u8; N]: Sized",
                         "<T as Tr>::A: Eq", "T::A: Tr<B = u8>", "Vec<T>: Default"});
        }
    }

    void named_fields(std::string& out) {
        out += " {";
        const int n = fdp_.ConsumeBool() ? fdp_.ConsumeIntegralInRange(0, 3) : 1;
        for (int i = 0; i < n; ++i) {
            if (i) out += ',';
            out += ' ';
            attributes(out, 1, false);
            out += pick({"", "pub ", "pub(crate) "});
            out += pick({"a", "b", "r#type", "_x", "c0"});
            out += ": ";
            type(out, 0);
        }
        if (fdp_.ConsumeBool()) out += ',';
        out += " }";
    }

    void type(std::string& out, int depth) {
        if (depth > 6 || fdp_.remaining_bytes() == 0) {
            out += "u8";
            return;
        }
        switch (fdp_.ConsumeIntegralInRange(0, 30)) {
            case 0: out += pick({"f64", "f32", "i32", "u64", "usize", "i128", "T", "Self"}); break;
            case 1:
                out += "Vec<";
                type(out, depth + 1);
                out += '>';
                break;
            case 2:
                out += "&'a ";
                type(out, depth + 1);
                break;
            case 3:
                out += "&mut ";
                type(out, depth + 1);
                break;
            case 4:
                out += "*const ";
                type(out, depth + 1);
                break;
            case 5:
                out += "*mut ";
                type(out, depth + 1);
                break;
            case 6:
                out += '[';
                type(out, depth + 1);
                out += "; ";
                expression(out, depth + 1);
                out += ']';
                break;
            case 7:
                out += '[';
                type(out, depth + 1);
                out += ']';
                break;
            case 8:
                out += '(';
                type(out, depth + 1);
                out += ", ";
                type(out, depth + 1);
                out += ')';
                break;
            case 9: out += "()"; break;
            case 10:
                out += "fn(";
                type(out, depth + 1);
                out += ") -> ";
                type(out, depth + 1);
                break;
            case 11: out += "dyn Tr + Send + 'a"; break;
            case 12:
                out += "impl Iterator<Item = ";
                type(out, depth + 1);
                out += '>';
                break;
            case 13:
                out += '<';
                type(out, depth + 1);
                out += " as Tr>::Assoc";
                break;
            case 14:
                out += "::std::option::Option<";
                type(out, depth + 1);
                out += '>';
                break;
            case 15: out += pick({"m!(x)", "m![x]", "m!{x}", "a::m!(x)"}); break;
            case 16: out += pick({"!", "_"}); break;
            case 17:
                out += "Box<dyn Fn(";
                type(out, depth + 1);
                out += ") -> ";
                type(out, depth + 1);
                out += " + 'a>";
                break;
            case 18:
                out += "HashMap<";
                type(out, depth + 1);
                out += ", ";
                type(out, depth + 1);
                out += '>';
                break;
            case 19:
                out +=
                    pick({"for<'a> fn(&'a u8)", "unsafe extern \"C\" fn(u8, ...)", "extern fn()"});
                break;
            case 20:
                out += pick({"Self::Assoc", "T::Assoc<'a>", "<T>::A", "<T as a::Tr<u8>>::A::B"});
                break;
            case 21: out += "A<{ N + 1 }>"; break;
            case 22: out += pick({"A<-1>", "A<'a, T, 3>", "A<true>", "A<'x'>", "A<N>"}); break;
            case 23:
                out += "Gat<Assoc<";
                type(out, depth + 1);
                out += "> = ";
                type(out, depth + 1);
                out += '>';
                break;
            case 24: out += "Iter<Item: Clone>"; break;
            case 25:
                out += "Vec::<";
                type(out, depth + 1);
                out += '>';
                break;
            case 26: out += "dyn for<'a> Tr<'a>"; break;
            case 27: out += "impl ?Sized + use<'a, T>"; break;
            case 28:
                out += '(';
                type(out, depth + 1);
                out += ",)";
                break;
            case 29:
                out += "&&";
                type(out, depth + 1);
                break;
            default: out += fdp_.ConsumeRandomLengthString(4); break;
        }
    }

    void expression(std::string& out, int depth) {
        if (depth > 6 || fdp_.remaining_bytes() == 0) {
            out += '0';
            return;
        }
        switch (fdp_.ConsumeIntegralInRange(0, 16)) {
            case 0:
                out += pick({"0", "1", "42", "-1", "0x7f_u8", "1_000i64", "'a'", "b'a'", "1.5"});
                break;
            case 1:
                expression(out, depth + 1);
                out += pick({" + ", " << ", " < ", " <= ", " == ", " && ", " | ", " .. "});
                expression(out, depth + 1);
                break;
            case 2:
                out += '-';
                expression(out, depth + 1);
                break;
            case 3:
                out += '(';
                expression(out, depth + 1);
                out += ')';
                break;
            case 4:
                out += pick({"i64::MAX", "u8::MAX as i64", "<T as Tr>::C", "<u8>::MAX", "X"});
                break;
            case 5:
                out += "f::<";
                type(out, depth + 1);
                out += ">(1)";
                break;
            case 6: out += pick({"|x| x", "|| 1", "|x: u8| -> u8 { x }", "move || 0"}); break;
            case 7: out += "if a { 1 } else { 2 }"; break;
            case 8:
                expression(out, depth + 1);
                out += " as ";
                type(out, depth + 1);
                break;
            case 9: out += "[1, 2][0]"; break;
            case 10: out += "{ 1 }"; break;
            case 11: out += "a as u8 < 3"; break;
            case 12: out += "match x { _ => 1 }"; break;
            case 13: out += "S { a: 1 }.a"; break;
            case 14: out += "x?"; break;
            case 15: out += "!0"; break;
            default: out += fdp_.ConsumeRandomLengthString(4); break;
        }
    }

    FuzzedDataProvider& fdp_;
};

// Renumbers the trees depth-first from `next`, as the adapter numbers them.
void renumber(TokenStream& tokens, SpanId& next) {
    for (TokenTree& t : tokens) {
        t.span = next++;
        t.from_input = true;
        if (t.is_group()) renumber(t.inner, next);
    }
}

// Wraps some trees in invisible groups, as macro fragments arrive
// (`$vis:vis`, `$t:ty`, `$e:expr`).
void wrap_invisible(TokenStream& tokens, FuzzedDataProvider& fdp, int depth) {
    for (std::size_t i = 0; i < tokens.size() && fdp.remaining_bytes() > 0; ++i) {
        const int choice = fdp.ConsumeIntegralInRange(0, 15);
        if (choice == 0) {
            const std::size_t len = fdp.ConsumeIntegralInRange<std::size_t>(0, tokens.size() - i);
            TokenStream inner(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                              tokens.begin() + static_cast<std::ptrdiff_t>(i + len));
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                         tokens.begin() + static_cast<std::ptrdiff_t>(i + len));
            tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                          TokenTree::group(Delimiter::None, std::move(inner)));
        } else if (choice == 1 && tokens[i].is_group() && depth < 8) {
            wrap_invisible(tokens[i].inner, fdp, depth + 1);
        }
    }
}

void run_structured(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fdp(data, size);
    const bool invisible = fdp.ConsumeIntegralInRange(0, 3) == 0;
    const std::string source = ItemWriter(fdp).item();
    // ABAQ_FUZZ_PRINT=1 shows the generated items (run on a corpus with -runs=0).
    static const bool print = std::getenv("ABAQ_FUZZ_PRINT") != nullptr;
    if (print) std::fprintf(stderr, "item: %s\n", source.c_str());
    if (!invisible) return run_source(source);
    LexResult lexed = lex(source, LexMode::Source);
    if (!lexed.ok) return;
    wrap_invisible(lexed.tokens, fdp, 0);
    SpanId next = 1;
    renumber(lexed.tokens, next);
    run_derives(lexed.tokens, unicode::valid_utf8(source), source);
}

// ---- raw records ------------------------------------------------------------------

int32_t refusing_make_ident(void*, const char*, size_t, uint32_t, const char** message,
                            size_t* message_len) {
    *message = nullptr;  // a refusal without a reason
    *message_len = 0;
    return 0;
}

const abaq_host refusing_host{nullptr, &refusing_make_ident};

// Records as a careless host might write them: any kind, delimiter,
// spacing, span and text range. The C entry must answer with an abort
// naming the fault, or with well-formed output.
void run_records(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fdp(data, size);
    const std::uint8_t flags = fdp.ConsumeIntegral<std::uint8_t>();
    std::uint32_t derive = fdp.ConsumeIntegralInRange<std::uint32_t>(0, derive_count + 1);
    const std::size_t count = fdp.ConsumeIntegralInRange<std::size_t>(0, 512);
    std::vector<abaq_record> records;
    for (std::size_t i = 0; i < count && fdp.remaining_bytes() > 0; ++i) {
        abaq_record r{};
        r.kind = fdp.ConsumeIntegralInRange<std::uint8_t>(0, 7);
        r.aux = fdp.ConsumeIntegralInRange<std::uint8_t>(0, 4);
        r.span = fdp.ConsumeBool() ? static_cast<std::uint32_t>(i + 1)
                                   : fdp.ConsumeIntegral<std::uint32_t>();
        r.text_offset = fdp.ConsumeIntegralInRange<std::uint32_t>(0, 64);
        r.text_len = fdp.ConsumeIntegralInRange<std::uint32_t>(0, 8);
        records.push_back(r);
    }
    const std::string text = fdp.ConsumeRemainingBytesAsString();
    abaq_stream stream{records.data(), records.size(), text.data(), text.size()};
    if (flags & 1) stream.records = nullptr;
    if (flags & 2) stream.text = nullptr;
    const abaq_host* host = (flags & 4) ? &refusing_host : text_host();

    // Every span of an input tree may be named in the output.
    test::InputIds ids;
    for (const abaq_record& r : records)
        if (r.kind != ABAQ_GROUP_CLOSE) ids.sparse.push_back(r.span);
    std::sort(ids.sparse.begin(), ids.sparse.end());

    // The adapter's records hold UTF-8 texts; only then must the answer's be.
    bool utf8 = true;
    for (const abaq_record& r : records) {
        if (static_cast<std::size_t>(r.text_offset) + r.text_len <= text.size())
            utf8 = utf8 &&
                   unicode::valid_utf8(std::string_view(text).substr(r.text_offset, r.text_len));
    }
    for (int round = 0; round < 2; ++round, derive = derive % derive_count + 1) {
        abaq_result result;
        abaq_derive_expand(derive, (flags & 8) ? nullptr : &stream, host, &result);
        if (std::string problem = test::check_result(result, ids, utf8); !problem.empty())
            fail("records: " + problem);
        abaq_derive_free(&result);
    }
    abaq_derive_expand(1, &stream, host, nullptr);  // no result: nothing happens
    abaq_derive_free(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 0x01) {
        run_structured(data + 1, size - 1);
    } else if (size > 0 && data[0] == 0x02) {
        run_records(data + 1, size - 1);
    } else {
        run_source(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    return 0;
}
