// The meaning of a fuzz input's bytes, shared by the fuzz targets
// (fuzz_derive.cpp and fuzz_differential.cpp), so that one corpus serves
// both. The first byte picks the mode:
//   0x01       a generated item (`generated_item`);
//   0x02       raw boundary records (`raw_records`);
//   otherwise  the whole input is item source text.
// Only the C boundary and the text side are used here, not the core's
// internals, so that the header builds against any checkout's core.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "abaq_derive.h"
#include "fragment_support.hpp"
#include "text/host.hpp"
#include "text/lexer.hpp"
#include "text/tree.hpp"

namespace abaq::fuzz {

// ---- generated items ------------------------------------------------------------

// Writes an item from the fuzz bytes. Once the bytes run out every choice
// takes its first option, or the least count, so the tail of a short input
// still gives an ordinary item (a tuple struct with one field).
//
// With `fragments`, the item is written as `macro_rules!` would hand it over:
// some of the nodes that a macro fragment may stand for (a lifetime, a path,
// a type, an expression, a literal, a visibility, an attribute's contents)
// marked `«…»` (fragment_support.hpp), as the bytes choose. Without, the
// marks are dropped and the bytes mean what they always did.
class ItemWriter {
  public:
    explicit ItemWriter(FuzzedDataProvider& fdp, bool fragments = false)
        : fdp_(fdp), fragments_(fragments) {}

    std::string item() {
        std::string out;
        attributes(out, 4, true);
        out += pick({"«»", "«pub» ", "«pub(crate)» ", "«pub(self)» ", "«pub(super)» ",
                     "«pub(in crate::m)» ", "crate ", "pub(x) "});
        const int shape = fdp_.ConsumeIntegralInRange(0, 9);
        const char* keyword = shape <= 4 ? "struct" : shape <= 8 ? "enum" : "union";
        out += keyword;
        out += ' ';
        out += pick({"S", "Name", "r#Type", "r#match", "_",
                     "\xC3\x9C"
                     "ber",
                     "S2", "Self", "n", "r#other"});
        generics(out);
        if (shape <= 2) {  // tuple struct, mostly newtypes
            const int fields = fdp_.ConsumeBool() ? fdp_.ConsumeIntegralInRange(0, 3) : 1;
            out += '(';
            for (int i = 0; i < fields; ++i) {
                if (i) out += ", ";
                attributes(out, 2, false);
                out += pick({"«»", "«pub» ", "«pub(crate)» ", "pub (u8) "});
                field_type(out);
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
            if (variants == 6 && fdp_.ConsumeIntegralInRange(0, 7) == 0) {
                // Past the size where the conversions stop nesting their
                // comparisons: unit variants, one of them with a value.
                const int many = 4097 + fdp_.ConsumeIntegralInRange(0, 64);
                const int valued = fdp_.ConsumeIntegralInRange(0, many - 1);
                for (int i = 0; i < many; ++i) {
                    out += i ? ", V" : " V";
                    out += std::to_string(i);
                    if (i == valued) out += " = 9000";
                }
                out += " }";
                noise(out);
                return out;
            }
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
    std::string pick(std::initializer_list<std::string_view> choices) {
        const std::size_t i = fdp_.ConsumeIntegralInRange<std::size_t>(0, choices.size() - 1);
        return marks(choices.begin()[i]);
    }

    // `text` with each of its `«…»` pairs kept or dropped as the bytes
    // choose; without fragments, all dropped and no byte read.
    std::string marks(std::string_view text) {
        std::string out;
        std::vector<bool> kept;
        for (std::size_t i = 0; i < text.size();) {
            if (text.substr(i, test::fragment_open.size()) == test::fragment_open) {
                kept.push_back(fragments_ && fdp_.ConsumeBool());
                if (kept.back()) out += test::fragment_open;
                i += test::fragment_open.size();
            } else if (text.substr(i, test::fragment_close.size()) == test::fragment_close) {
                if (kept.back()) out += test::fragment_close;
                kept.pop_back();
                i += test::fragment_close.size();
            } else {
                out += text[i++];
            }
        }
        return out;
    }

    // Whether the node written next is a fragment; never without fragments.
    bool fragment() { return fragments_ && fdp_.ConsumeIntegralInRange(0, 3) == 0; }

    // Raw bytes, without the marks when there are fragments (the marks are
    // the writer's own).
    std::string random_text(std::size_t most) {
        std::string text = fdp_.ConsumeRandomLengthString(most);
        return fragments_ ? test::unmarked(text) : text;
    }

    // Now and then a few raw bytes, so that near-valid items appear too.
    void noise(std::string& out) {
        if (fdp_.ConsumeIntegralInRange(0, 15) == 0) out += random_text(6);
    }

    void attributes(std::string& out, int most, bool helper) {
        const int n = fdp_.ConsumeIntegralInRange(0, most);
        for (int i = 0; i < n; ++i) {
            // The helper attribute belongs on the item: on a field or a
            // variant it is refused, now and then.
            if (helper ? fdp_.ConsumeBool() : fdp_.ConsumeIntegralInRange(0, 15) == 0) {
                out += helper_attribute();
            } else {
                out += pick({"#[derive(Clone, Copy)]",
                             "#[«repr»(u8)]",
                             "#[«repr(i64)»]",
                             "/// A doc comment with \"quotes\" and \\ backslash\n",
                             "/** block doc */",
                             "/*! inner */",
                             "#[«doc = \"x\"»]",
                             "#[cfg_attr(all(), allow(dead_code))]",
                             "#[«a» = 1 + 2]",
                             "#[«a::b»]",
                             "#[::a]",
                             "#[«a»(b)]",
                             "#[a[b]]",
                             "#[a{b}]",
                             "#[a = ]",
                             "#[]",
                             "#[= 1]",
                             "#![inner]",
                             "#[a b c]",
                             "#[«a::b» = «\"c\"»]",
                             "#[«repr»(packed)]",
                             "#[repr(C, packed(2))]",
                             "#[«repr»(u128)]",
                             "#[repr(i128)]",
                             "#[repr(r#u128)]",
                             "#[r#repr(r#packed)]"});
            }
            out += ' ';
        }
    }

    std::string helper_attribute() {
        std::string attr =
            std::string(pick({"#[«abaq_traits» = ", "#[abaq_traits=", "#[::abaq_traits = ",
                              "#[abaq_traits::x = ", "#[r#abaq_traits = ", "#[abaq_traits",
                              "#[abaq_traits(", "#[abaq_traits[", "#[abaq_traits = -"}));
        const int value = fdp_.ConsumeIntegralInRange(0, 7);
        if (value == 0) {
            const bool literal_fragment = fragment();
            if (literal_fragment) attr += test::fragment_open;
            attr += pick({"\"some_other_ident\"", "\"x\"", "r\"x\"", "r#\"x\"#", "\"\"", "\"a::b\"",
                          "\"1a\"", "\"r#x\"", "\"self\"", "\"_\"", "\"\\u{e9}t\\u{e9}\"",
                          "\"a b\"", "\"\\x41\"", "\"\\\"\"", "\"a\\\nb\"", "\"\xC3\xA9\"",
                          "\"\\u{0}\"", "\"\\u{_41}\""});
            if (literal_fragment) attr += test::fragment_close;
        } else if (value == 1) {
            attr += pick({"5", "b\"x\"", "'x'", "true", "(\"x\")", "x", "\"x\"suffix", "c\"x\"",
                          "{ \"x\" }", "\"x\" \"y\"", "[\"x\"]"});
        } else if (value == 2) {
            // A string literal of fuzzed contents, escaped as Rust needs.
            attr += '"';
            for (char c : random_text(12)) {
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
            out += pick({"T", "«'a»", "«'a»: «'b» + «'c»", "T: «Clone» + «'a»", "T = «u8»",
                         "const N: «usize»", "const N: usize = «3»", "const x: usize",
                         "const N: i8 = «-1»", "const N: u8 = «{ 1 + 2 }»", "T: ?«Sized»",
                         "T: for<«'a»> «Fn(&«'a» «u8») -> «u8»»", "#[«cfg(x)»] T",
                         "T: «Iterator<Item = «u8»>»", "T: Tr<Assoc<«'a»> = «u8»>",
                         "T: ~const «Tr»", "T: Tr<«N»>", "U: «Into<«T»>» + «'a»"});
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
            out += pick({"«T»: «Copy»", "«'a»: «'b»", "for<«'a»> &«'a» «T»: «Tr»",
                         "«[u8; «N»]»: Sized", "<«T» as «Tr»>::A: Eq", "T::A: Tr<B = «u8»>",
                         "«Vec<T>»: Default"});
        }
    }

    void named_fields(std::string& out) {
        out += " {";
        const int n = fdp_.ConsumeBool() ? fdp_.ConsumeIntegralInRange(0, 3) : 1;
        for (int i = 0; i < n; ++i) {
            if (i) out += ',';
            out += ' ';
            attributes(out, 1, false);
            out += pick({"«»", "«pub» ", "«pub(crate)» "});
            out += pick({"a", "b", "r#type", "_x", "c0"});
            out += ": ";
            field_type(out);
        }
        if (fdp_.ConsumeBool()) out += ',';
        out += " }";
    }

    // A field's type: now and then a marker beside the value (a path that
    // ends in `PhantomData`, or one that only looks like it), else any type.
    void field_type(std::string& out) {
        if (fdp_.ConsumeIntegralInRange(0, 3) != 0) {
            type(out, 0);
            return;
        }
        out += pick({"PhantomData<T>", "::core::marker::PhantomData<u8>",
                     "std::marker::PhantomData", "PhantomData::<(T, T)>",
                     "r#PhantomData<fn() -> T>", "PhantomData<T>::A", "Vec<PhantomData<T>>"});
    }

    // A type, now and then a `$t:ty` fragment.
    void type(std::string& out, int depth) {
        const bool wrap = fragment();
        std::string ty;
        if (type_node(ty, depth) && wrap) {
            out += test::fragment_open;
            out += ty;
            out += test::fragment_close;
        } else {
            out += ty;
        }
    }

    // False for raw bytes, which no fragment holds.
    bool type_node(std::string& out, int depth) {
        if (depth > 6 || fdp_.remaining_bytes() == 0) {
            out += "u8";
            return true;
        }
        switch (fdp_.ConsumeIntegralInRange(0, 30)) {
            case 0: out += pick({"f64", "f32", "i32", "u64", "usize", "i128", "T", "Self"}); break;
            case 1:
                out += "Vec<";
                type(out, depth + 1);
                out += '>';
                break;
            case 2:
                out += marks("&«'a» ");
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
            case 11: out += marks("dyn «Tr» + «Send» + «'a»"); break;
            case 12:
                out += "impl Iterator<Item = ";
                type(out, depth + 1);
                out += '>';
                break;
            case 13:
                out += '<';
                type(out, depth + 1);
                out += marks(" as «Tr»>::Assoc");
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
                out += marks(" + «'a»>");
                break;
            case 18:
                out += "HashMap<";
                type(out, depth + 1);
                out += ", ";
                type(out, depth + 1);
                out += '>';
                break;
            case 19:
                out += pick(
                    {"for<«'a»> fn(&«'a» u8)", "unsafe extern «\"C\"» fn(u8, ...)", "extern fn()"});
                break;
            case 20:
                out +=
                    pick({"Self::Assoc", "T::Assoc<«'a»>", "<«T»>::A", "<T as «a::Tr<u8>»>::A::B"});
                break;
            case 21: out += marks("A<«{ N + 1 }»>"); break;
            case 22:
                out += pick({"A<«-1»>", "A<«'a», «T», «3»>", "A<«true»>", "A<«'x'»>", "A<«N»>"});
                break;
            case 23:
                out += "Gat<Assoc<";
                type(out, depth + 1);
                out += "> = ";
                type(out, depth + 1);
                out += '>';
                break;
            case 24: out += marks("Iter<Item: «Clone»>"); break;
            case 25:
                out += "Vec::<";
                type(out, depth + 1);
                out += '>';
                break;
            case 26: out += marks("dyn for<«'a»> «Tr<'a>»"); break;
            case 27: out += marks("impl ?«Sized» + use<«'a», T>"); break;
            case 28:
                out += '(';
                type(out, depth + 1);
                out += ",)";
                break;
            case 29:
                out += "&&";
                type(out, depth + 1);
                break;
            default: out += random_text(4); return false;
        }
        return true;
    }

    // An expression, now and then an `$e:expr` (or `$l:literal`) fragment.
    void expression(std::string& out, int depth) {
        const bool wrap = fragment();
        std::string e;
        if (expression_node(e, depth) && wrap) {
            out += test::fragment_open;
            out += e;
            out += test::fragment_close;
        } else {
            out += e;
        }
    }

    // False for raw bytes and for what no expression is (`a as u8 < 3`).
    bool expression_node(std::string& out, int depth) {
        if (depth > 6 || fdp_.remaining_bytes() == 0) {
            out += '0';
            return true;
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
            case 11: out += "a as u8 < 3"; return false;
            case 12: out += "match x { _ => 1 }"; break;
            case 13: out += "S { a: 1 }.a"; break;
            case 14: out += "x?"; break;
            case 15: out += "!0"; break;
            default: out += random_text(4); return false;
        }
        return true;
    }

    FuzzedDataProvider& fdp_;
    bool fragments_;
};

// Renumbers the trees depth-first from `next`, as the adapter numbers them.
inline void renumber(TokenStream& tokens, SpanId& next) {
    for (TokenTree& t : tokens) {
        // A group is numbered before its contents, and `next` is passed by reference so that the
        // count carries on after them: `a (b c) d` from 1 gives a 1, the group 2, b 3, c 4 and d
        // 5.
        t.span = next++;
        t.from_input = true;
        if (t.is_group()) renumber(t.inner, next);
    }
}

// Wraps some trees in invisible groups, as macro fragments arrive
// (`$vis:vis`, `$t:ty`, `$e:expr`).
inline void wrap_invisible(TokenStream& tokens, FuzzedDataProvider& fdp, int depth) {
    // The check for remaining bytes is what ends the loop. Without it, exhausted input would draw
    // choice 0 and length 0 for ever, and each empty group inserted would lengthen the stream by
    // as much as `i` advances.
    for (std::size_t i = 0; i < tokens.size() && fdp.remaining_bytes() > 0; ++i) {
        const int choice = fdp.ConsumeIntegralInRange(0, 15);
        if (choice == 0) {
            // Length 0 inserts an empty group and takes no tree away, which is how an empty
            // `$vis:vis` arrives.
            const std::size_t len = fdp.ConsumeIntegralInRange<std::size_t>(0, tokens.size() - i);
            TokenStream inner(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                              tokens.begin() + static_cast<std::ptrdiff_t>(i + len));
            // The run was copied first, since erasing destroys it, and positions are worked out
            // again from `i` because erasing and inserting invalidate iterators. With trees `a b c
            // d`, `i` 1 and length 2, the result is `a`, a group of `b c`, then `d`, and the loop
            // goes on at `d`.
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                         tokens.begin() + static_cast<std::ptrdiff_t>(i + len));
            tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                          TokenTree::group(Delimiter::None, std::move(inner)));
        } else if (choice == 1 && tokens[i].is_group() && depth < 8) {
            // Groups more than eight levels down are left as they are, which bounds the recursion.
            // The other choices, 2 to 15, leave the tree alone.
            wrap_invisible(tokens[i].inner, fdp, depth + 1);
        }
    }
}

// An item written from the bytes. One in four also has its tokens, some of
// them wrapped in invisible groups and all renumbered; one in four is
// written with macro fragments (`ItemWriter`), its tokens with them as
// invisible groups, its source without; the others are left to the caller
// as source text.
struct GeneratedItem {
    std::string source;
    bool invisible = false;
    bool fragments = false;  // the invisible groups are whole fragments
    bool lexed = false;      // `tokens` hold the wrapped trees (invisible items only)
    TokenStream tokens;
};

inline GeneratedItem generated_item(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fdp(data, size);
    GeneratedItem item;
    const int mode = fdp.ConsumeIntegralInRange(0, 3);
    item.invisible = mode <= 1;
    item.fragments = mode == 1;
    if (item.fragments) {
        const std::string marked = ItemWriter(fdp, true).item();
        item.source = test::unmarked(marked);
        if (!test::lex_fragments(marked, item.tokens)) return item;
        SpanId next = 1;
        renumber(item.tokens, next);
        item.lexed = true;
        return item;
    }
    item.source = ItemWriter(fdp).item();
    if (!item.invisible) return item;
    LexResult lexed = lex(item.source, LexMode::Source);
    if (!lexed.ok) return item;
    wrap_invisible(lexed.tokens, fdp, 0);
    SpanId next = 1;
    renumber(lexed.tokens, next);
    item.lexed = true;
    item.tokens = std::move(lexed.tokens);
    return item;
}

// ---- raw records ------------------------------------------------------------------

inline int32_t refusing_make_ident(void*, const char*, size_t, uint32_t, const char** message,
                                   size_t* message_len) {
    *message = nullptr;  // a refusal without a reason
    *message_len = 0;
    return 0;
}

// `RawRecords::host` hands out the address of this object, so it needs static storage; `inline`
// gives all the translation units the same one.
inline const abaq_host refusing_host{nullptr, &refusing_make_ident};

// Records as a careless host might write them: any kind, delimiter,
// spacing, span and text range, with a derive number (0 to `derives + 1`)
// and flags that leave out the record array (1), the text (2) or the whole
// stream (8), or choose a host that refuses every identifier (4).
struct RawRecords {
    // The bits combine: 3 leaves out both records and text, and 8 overrides both by dropping the
    // stream. Bits from 16 up have no effect.
    std::uint8_t flags = 0;
    std::uint32_t derive = 0;
    std::vector<abaq_record> records;
    std::string text;

    // The stream to pass (pointing into this object), or null.
    const abaq_stream* input() {
        // Built anew on each call, from pointers into `records` and `text`. Call this once both
        // are final and the object is in its place: changing, moving or copying it afterwards
        // leaves an earlier stream pointing at old storage.
        stream_ = abaq_stream{records.data(), records.size(), text.data(), text.size()};
        // The count beside the pointer is kept, so the callee can see a null array that claims to
        // have elements.
        if (flags & 1) stream_.records = nullptr;
        if (flags & 2) stream_.text = nullptr;
        return (flags & 8) ? nullptr : &stream_;
    }
    const abaq_host* host() const { return (flags & 4) ? &refusing_host : text_host(); }

  private:
    abaq_stream stream_{};
};

// `derives` must be below the largest 32-bit value, as `derives + 1` would otherwise wrap to 0.
inline RawRecords raw_records(const std::uint8_t* data, std::size_t size, std::uint32_t derives) {
    FuzzedDataProvider fdp(data, size);
    RawRecords raw;
    raw.flags = fdp.ConsumeIntegral<std::uint8_t>();
    raw.derive = fdp.ConsumeIntegralInRange<std::uint32_t>(0, derives + 1);
    const std::size_t count = fdp.ConsumeIntegralInRange<std::size_t>(0, 512);
    // The count is an upper limit. Stopping when the bytes run out avoids padding the list with
    // identical default records.
    for (std::size_t i = 0; i < count && fdp.remaining_bytes() > 0; ++i) {
        abaq_record r{};
        r.kind = fdp.ConsumeIntegralInRange<std::uint8_t>(0, 7);
        r.aux = fdp.ConsumeIntegralInRange<std::uint8_t>(0, 4);
        // Half of the spans follow the record's position, counting from 1, as a well-behaved host
        // might number them; the others are arbitrary.
        r.span = fdp.ConsumeBool() ? static_cast<std::uint32_t>(i + 1)
                                   : fdp.ConsumeIntegral<std::uint32_t>();
        // Offset and length are drawn without regard to the text, so a range may run past its end:
        // offset 60 and length 8 over a text of 20 bytes, for instance.
        r.text_offset = fdp.ConsumeIntegralInRange<std::uint32_t>(0, 64);
        r.text_len = fdp.ConsumeIntegralInRange<std::uint32_t>(0, 8);
        raw.records.push_back(r);
    }
    // The provider takes integers from the back of the input, so the text is what remains at the
    // front, possibly nothing.
    raw.text = fdp.ConsumeRemainingBytesAsString();
    return raw;
}

}  // namespace abaq::fuzz
