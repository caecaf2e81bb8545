/* The C boundary between the Rust host adapter and the C++ core.
 *
 * The host walks its input token stream depth-first (pre-order) and writes one
 * record per token tree; a group writes an OPEN record, its contents, then a
 * CLOSE record. Every input tree gets its own id, counted from 1 in that
 * order (a group's CLOSE record repeats the id of its OPEN record); id 0 is the
 * call site. The host keeps the original trees under those ids.
 *
 * The core answers with records of the same kinds plus ABAQ_INPUT_TREE, which
 * stands for a clone of input tree `span`. Created tokens carry span 0 (call
 * site) or the id of the input tree whose span they take.
 *
 * Nothing unwinds across this boundary in either direction. Memory is freed by
 * the side that allocated it: the output of abaq_derive_expand is released with
 * abaq_derive_free; a message handed back by a host callback stays owned by the
 * host.
 */
#ifndef ABAQ_DERIVE_H
#define ABAQ_DERIVE_H

/* A C header: it keeps C's includes and typedefs. */
/* NOLINTBEGIN(modernize-deprecated-headers,modernize-use-using) */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) || defined(__clang__)
#define ABAQ_EXPORT __attribute__((visibility("default")))
#else
#define ABAQ_EXPORT
#endif

enum abaq_record_kind {
    ABAQ_IDENT = 0,      /* text: the identifier, without any r# prefix     */
    ABAQ_RAW_IDENT = 1,  /* text: the identifier, without the r# prefix     */
    ABAQ_PUNCT = 2,      /* text: one ASCII character; aux: spacing         */
    ABAQ_LITERAL = 3,    /* text: the literal as written, suffix included   */
    ABAQ_GROUP_OPEN = 4, /* aux: delimiter                                  */
    ABAQ_GROUP_CLOSE = 5,
    ABAQ_INPUT_TREE = 6 /* output only: a clone of input tree `span`       */
};

enum abaq_spacing { ABAQ_ALONE = 0, ABAQ_JOINT = 1 };

enum abaq_delimiter {
    ABAQ_PARENTHESIS = 0,
    ABAQ_BRACE = 1,
    ABAQ_BRACKET = 2,
    ABAQ_NONE = 3 /* invisible delimiter: may arrive from macro expansions */
};

typedef struct abaq_record {
    uint8_t kind; /* enum abaq_record_kind                      */
    uint8_t aux;  /* enum abaq_spacing or enum abaq_delimiter   */
    uint16_t reserved;
    uint32_t span;        /* span id (input tree id for ABAQ_INPUT_TREE) */
    uint32_t text_offset; /* into the text buffer, UTF-8 */
    uint32_t text_len;
} abaq_record;

typedef struct abaq_stream {
    const abaq_record* records;
    size_t record_count;
    const char* text;
    size_t text_len;
} abaq_stream;

typedef struct abaq_host {
    void* context;
    /* Asks the host to make an identifier from `text` (UTF-8) with the span of
     * input tree `span`. Returns 1 when the host accepts it. Otherwise returns
     * 0 and points *message / *message_len at the host's reason (owned by the
     * host, valid until the host's next callback or the end of the call). */
    int32_t (*make_ident)(void* context, const char* text, size_t text_len, uint32_t span,
                          const char** message, size_t* message_len);
} abaq_host;

enum abaq_status {
    ABAQ_OK = 0,   /* `tokens` holds the output (for a parse failure: compile errors) */
    ABAQ_ABORT = 1 /* `message` holds the abort message; `tokens` is empty */
};

typedef struct abaq_result {
    int32_t status; /* enum abaq_status */
    abaq_stream tokens;
    const char* message; /* UTF-8, not NUL-terminated */
    size_t message_len;
    void* internal; /* owned by the core; released by abaq_derive_free */
} abaq_result;

/* Runs derive number `derive` (its place in the derive list of
 * derive_list.hpp, counted from 1) on the item in `input`. Always fills
 * *result; never throws. */
ABAQ_EXPORT void abaq_derive_expand(uint32_t derive, const abaq_stream* input,
                                    const abaq_host* host, abaq_result* result);

/* Releases what abaq_derive_expand put into *result. Safe on a zeroed result. */
ABAQ_EXPORT void abaq_derive_free(abaq_result* result);

#ifdef __cplusplus
}
#endif

/* NOLINTEND(modernize-deprecated-headers,modernize-use-using) */

#endif
