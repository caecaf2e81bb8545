// The host's side of the C boundary, for tests and the fuzzer: flattening an
// input stream into records the way the Rust adapter does, checking that the
// core's answer is well-formed, and rebuilding its trees. No GoogleTest here,
// so that the fuzz target can use it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "abaq_derive.h"
#include "str_support.hpp"
#include "text/host.hpp"
#include "text/lexer.hpp"
#include "text/records.hpp"
#include "text/render.hpp"
#include "text/unicode.hpp"

namespace abaq::test {

// The characters that a punctuation token can be (`proc_macro::Punct::new`).
inline bool is_punct_char(char c) {
    return std::string_view("=<>!~+-*/%^&|@.,;:#$?'").find(c) != std::string_view::npos && c != 0;
}

// The ids that name input trees: 1..count, or a sorted list of any ids
// (records from a careless host need not number their trees in order).
struct InputIds {
    std::uint32_t count = 0;
    std::vector<std::uint32_t> sparse;

    bool contains(std::uint32_t id) const {
        if (sparse.empty()) return id >= 1 && id <= count;
        return std::binary_search(sparse.begin(), sparse.end(), id);
    }
};

// Checks that `result` is a well-formed answer of abaq_derive_expand: for an
// abort a non-empty message and no tokens; for success, records that the
// adapter can rebuild (known kinds, balanced groups, texts inside the buffer,
// input trees and spans that name trees of the input). When `utf8` is set
// every text must be UTF-8 (the input's texts were). Created identifiers must
// be identifiers, created literals must lex as one literal. Returns the first
// problem, or an empty string.
inline std::string check_result(const abaq_result& result, const InputIds& input_ids, bool utf8) {
    auto is_input_id = [&](std::uint32_t id) { return input_ids.contains(id); };
    if (result.status == ABAQ_ABORT) {
        if (result.message == nullptr || result.message_len == 0) return "abort without a message";
        if (result.tokens.record_count != 0) return "abort with tokens";
        if (utf8 && !unicode::valid_utf8(std::string_view(result.message, result.message_len)))
            return "abort message is not UTF-8";
        return {};
    }
    if (result.status != ABAQ_OK) return "unknown status " + std::to_string(result.status);
    if (result.internal == nullptr) return "success without storage";
    const abaq_stream& out = result.tokens;
    if (out.record_count != 0 && out.records == nullptr) return "records missing";
    std::vector<std::uint32_t> open;  // spans of the open groups
    for (std::size_t i = 0; i < out.record_count; ++i) {
        const abaq_record& r = out.records[i];
        auto where = [i] { return "record " + std::to_string(i) + ": "; };
        if (static_cast<std::uint64_t>(r.text_offset) + r.text_len > out.text_len)
            return where() + "text out of bounds";
        if (r.text_len != 0 && out.text == nullptr) return where() + "text missing";
        std::string_view text(r.text_len ? out.text + r.text_offset : "", r.text_len);
        if (utf8 && !unicode::valid_utf8(text)) return where() + "text is not UTF-8";
        if (r.kind != ABAQ_INPUT_TREE && r.span != call_site && !is_input_id(r.span))
            return where() + "span " + std::to_string(r.span) + " names no input tree";
        switch (r.kind) {
            case ABAQ_IDENT:
                if (!unicode::is_identifier(text))
                    return where() + "created identifier `" + std::string(text) + "` is invalid";
                break;
            case ABAQ_RAW_IDENT:
                if (!unicode::is_identifier(text) || text == "_" || text == "self" ||
                    text == "super" || text == "crate" || text == "Self")
                    return where() + "created raw identifier `" + std::string(text) +
                           "` is invalid";
                break;
            case ABAQ_PUNCT:
                if (text.size() != 1 || !is_punct_char(text[0]))
                    return where() + "invalid punctuation `" + std::string(text) + "`";
                if (r.aux != ABAQ_ALONE && r.aux != ABAQ_JOINT) return where() + "invalid spacing";
                break;
            case ABAQ_LITERAL: {
                LexResult lexed = lex(text, LexMode::Template);
                if (!lexed.ok || lexed.tokens.size() != 1 || !lexed.tokens[0].is_literal() ||
                    lexed.tokens[0].text != text)
                    return where() + "created literal `" + std::string(text) + "` does not lex";
                break;
            }
            case ABAQ_GROUP_OPEN:
                if (r.aux > ABAQ_NONE) return where() + "invalid delimiter";
                open.push_back(r.span);
                break;
            case ABAQ_GROUP_CLOSE:
                if (open.empty()) return where() + "close without open";
                open.pop_back();
                break;
            case ABAQ_INPUT_TREE:
                if (!is_input_id(r.span))
                    return where() + "input tree " + std::to_string(r.span) + " does not exist";
                break;
            default: return where() + "unknown kind " + std::to_string(r.kind);
        }
    }
    if (!open.empty()) return "unclosed group";
    return {};
}

// Writes input records directly, for inputs too large or too deep to hold
// as trees: ids count from 1, a close record repeats its open's id.
class RecordWriter {
  public:
    RecordWriter& ident(std::string_view text) { return put(ABAQ_IDENT, 0, text); }
    RecordWriter& punct(char c, Spacing spacing = Spacing::Alone) {
        return put(ABAQ_PUNCT, spacing == Spacing::Joint ? ABAQ_JOINT : ABAQ_ALONE,
                   std::string_view(&c, 1));
    }
    RecordWriter& literal(std::string_view text) { return put(ABAQ_LITERAL, 0, text); }
    RecordWriter& open(Delimiter d) {
        put(ABAQ_GROUP_OPEN, static_cast<std::uint8_t>(d), {});
        open_.push_back(in_.count);
        return *this;
    }
    RecordWriter& close() {
        in_.put(ABAQ_GROUP_CLOSE, 0, open_.back(), {});
        open_.pop_back();
        return *this;
    }
    InputRecords take() { return std::move(in_); }

  private:
    RecordWriter& put(std::uint8_t kind, std::uint8_t aux, std::string_view text) {
        in_.put(kind, aux, ++in_.count, text);
        return *this;
    }
    InputRecords in_;
    std::vector<std::uint32_t> open_;
};

// The ids of the input's trees, for `check_result`.
inline InputIds ids_of(const InputRecords& in) {
    return InputIds{in.count, {}};
}

// Runs derive `derive` through the C entry on `in` with the text host and
// describes the answer in one string: `ok: <spans rendering>` or
// `abort: <message>`, or `malformed: <problem>` when check_result objects.
inline std::string run_records(std::uint32_t derive, const InputRecords& in, const InputIds& ids) {
    abaq_result result;
    const abaq_stream stream = in.stream();
    abaq_derive_expand(derive, &stream, text_host(), &result);
    std::string described;
    std::string problem = check_result(result, ids, true);
    if (!problem.empty()) {
        described = "malformed: " + problem;
    } else if (result.status == ABAQ_ABORT) {
        described = "abort: " + std::string(result.message, result.message_len);
    } else {
        described = "ok: " + render_spans(rebuild(result, in));
    }
    abaq_derive_free(&result);
    return described;
}

}  // namespace abaq::test
