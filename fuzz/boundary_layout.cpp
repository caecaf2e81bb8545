// The C boundary's types as the abaq_derive.h on the include path declares
// them: sizes, alignments, field offsets and enumerators. The differential
// fuzz target links this file twice, once beside each core (the oracle's
// copy under a name of its own), and refuses to start when the two differ:
// both cores share one set of C types, so they must agree on them.
#include <cstddef>

#include "abaq_derive.h"

// Writes up to `capacity` values to `out`; returns how many there are.
extern "C" std::size_t abaq_boundary_layout(std::size_t* out, std::size_t capacity) {
    const std::size_t values[] = {
        sizeof(abaq_record),
        alignof(abaq_record),
        offsetof(abaq_record, kind),
        offsetof(abaq_record, aux),
        offsetof(abaq_record, reserved),
        offsetof(abaq_record, span),
        offsetof(abaq_record, text_offset),
        offsetof(abaq_record, text_len),
        sizeof(abaq_stream),
        offsetof(abaq_stream, records),
        offsetof(abaq_stream, record_count),
        offsetof(abaq_stream, text),
        offsetof(abaq_stream, text_len),
        sizeof(abaq_host),
        offsetof(abaq_host, context),
        offsetof(abaq_host, make_ident),
        sizeof(abaq_result),
        offsetof(abaq_result, status),
        offsetof(abaq_result, tokens),
        offsetof(abaq_result, message),
        offsetof(abaq_result, message_len),
        offsetof(abaq_result, internal),
        ABAQ_IDENT,
        ABAQ_RAW_IDENT,
        ABAQ_PUNCT,
        ABAQ_LITERAL,
        ABAQ_GROUP_OPEN,
        ABAQ_GROUP_CLOSE,
        ABAQ_INPUT_TREE,
        ABAQ_ALONE,
        ABAQ_JOINT,
        ABAQ_PARENTHESIS,
        ABAQ_BRACE,
        ABAQ_BRACKET,
        ABAQ_NONE,
        ABAQ_OK,
        ABAQ_ABORT,
    };
    const std::size_t count = sizeof values / sizeof values[0];
    for (std::size_t i = 0; i < count && i < capacity; ++i) out[i] = values[i];
    return count;
}
