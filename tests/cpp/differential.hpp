// The differential comparison: the core's answer to an invocation against the
// previous core's (tests/oracle) on the same records with the same host. The
// answers must be the same status, message and records: kind, delimiter or
// spacing, span and text of every record (where in the text buffer a text
// lies is the core's own business). Shared by the tests' helpers, the fuzz
// target and abaq_differential; no GoogleTest here, and nothing of src/
// beyond the C boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "oracle/oracle.h"

namespace abaq_differential {

inline std::string_view kind_name(std::uint8_t kind) {
    switch (kind) {
        case ABAQ_IDENT: return "ident";
        case ABAQ_RAW_IDENT: return "raw-ident";
        case ABAQ_PUNCT: return "punct";
        case ABAQ_LITERAL: return "literal";
        case ABAQ_GROUP_OPEN: return "open";
        case ABAQ_GROUP_CLOSE: return "close";
        case ABAQ_INPUT_TREE: return "input-tree";
        default: return "kind?";
    }
}

// The text of record `r` of `s`; false when it lies outside the buffer.
inline bool record_text(const abaq_stream& s, const abaq_record& r, std::string_view& text) {
    if (r.text_len == 0) {
        text = {};
        return true;
    }
    if (s.text == nullptr || static_cast<std::uint64_t>(r.text_offset) + r.text_len > s.text_len)
        return false;
    text = std::string_view(s.text + r.text_offset, r.text_len);
    return true;
}

// `kind/aux/span/text` of record `i` of `s`, e.g. `ident/0/5/"Meters"`.
inline std::string describe_record(const abaq_stream& s, std::size_t i) {
    if (i >= s.record_count) return "(none)";
    const abaq_record& r = s.records[i];
    std::string out(kind_name(r.kind));
    out += '/' + std::to_string(r.aux) + '/' + std::to_string(r.span) + '/';
    std::string_view text;
    if (!record_text(s, r, text)) return out + "(text out of bounds)";
    out += '"';
    out += text;
    out += '"';
    return out;
}

inline std::string describe_status(const abaq_result& r) {
    if (r.status == ABAQ_OK) return "ok with " + std::to_string(r.tokens.record_count) + " records";
    if (r.status == ABAQ_ABORT)
        return "abort: " + std::string(r.message == nullptr ? "" : r.message, r.message_len);
    return "status " + std::to_string(r.status);
}

// The first difference between the answer of the core (`core`) and of the
// oracle (`oracle`), or an empty string when they are the same. It reads
// after "differ in": `the answer` (status or message) with both, or `record
// N of ...` with the first record that differs from both sides.
inline std::string compare(const abaq_result& core, const abaq_result& oracle) {
    if (core.status != oracle.status || core.status != ABAQ_OK) {
        if (core.status == oracle.status &&
            std::string_view(core.message == nullptr ? "" : core.message, core.message_len) ==
                std::string_view(oracle.message == nullptr ? "" : oracle.message,
                                 oracle.message_len))
            return {};
        return "the answer\n  core:   " + describe_status(core) +
               "\n  oracle: " + describe_status(oracle);
    }
    const abaq_stream& a = core.tokens;
    const abaq_stream& b = oracle.tokens;
    const std::size_t n = a.record_count < b.record_count ? a.record_count : b.record_count;
    std::size_t i = 0;
    for (; i < n; ++i) {
        const abaq_record& x = a.records[i];
        const abaq_record& y = b.records[i];
        std::string_view tx, ty;
        const bool bx = record_text(a, x, tx), by = record_text(b, y, ty);
        if (x.kind != y.kind || x.aux != y.aux || x.span != y.span || !bx || !by || tx != ty) break;
    }
    if (i == n && a.record_count == b.record_count) return {};
    std::string out = "record " + std::to_string(i) + " of " + std::to_string(a.record_count) +
                      " (core) and " + std::to_string(b.record_count) + " (oracle)";
    if (i > 0) out += "\n  after:  " + describe_record(b, i - 1);
    out += "\n  core:   " + describe_record(a, i);
    out += "\n  oracle: " + describe_record(b, i);
    return out;
}

// Runs the oracle on the input that gave `core` and compares the answers.
inline std::string against_oracle(std::uint32_t derive, const abaq_stream* input,
                                  const abaq_host* host, const abaq_result& core) {
    abaq_result oracle;
    abaq_oracle_derive_expand(derive, input, host, &oracle);
    std::string difference = compare(core, oracle);
    abaq_oracle_derive_free(&oracle);
    return difference;
}

// Runs both cores on one input and compares their answers.
inline std::string both(std::uint32_t derive, const abaq_stream* input, const abaq_host* host) {
    abaq_result core;
    abaq_derive_expand(derive, input, host, &core);
    std::string difference = against_oracle(derive, input, host, core);
    abaq_derive_free(&core);
    return difference;
}

}  // namespace abaq_differential
