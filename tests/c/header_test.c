/* The boundary from C: abaq_derive.h compiles as C (C99 with the strict
 * warnings of tests/c's target), and a C host runs a derive through it. The
 * item is `struct S(f64);`, written as the records a host makes; the first
 * derive of the list takes newtypes, so its answer is tokens. */
#include <stdio.h>
#include <string.h>

#include "abaq_derive.h"

static int32_t accept_ident(void* context, const char* text, size_t text_len, uint32_t span,
                            const char** message, size_t* message_len) {
    (void)context;
    (void)text;
    (void)text_len;
    (void)span;
    *message = NULL;
    *message_len = 0;
    return 1;
}

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

int main(void) {
    static const char text[] = "structSf64;";
    /* kind, aux, reserved, span, text_offset, text_len */
    const abaq_record records[] = {
        {ABAQ_IDENT, 0, 0, 1, 0, 6},
        {ABAQ_IDENT, 0, 0, 2, 6, 1},
        {ABAQ_GROUP_OPEN, ABAQ_PARENTHESIS, 0, 3, 0, 0},
        {ABAQ_IDENT, 0, 0, 4, 7, 3},
        {ABAQ_GROUP_CLOSE, 0, 0, 3, 0, 0},
        {ABAQ_PUNCT, ABAQ_ALONE, 0, 5, 10, 1},
    };
    const abaq_stream input = {records, sizeof records / sizeof records[0], text, sizeof text - 1};
    const abaq_host host = {NULL, accept_ident};
    abaq_result result;
    size_t i;
    int names_item = 0;

    memset(&result, 0, sizeof result);
    abaq_derive_expand(1, &input, &host, &result);
    check(result.status == ABAQ_OK, "the first derive on a newtype answers with tokens");
    check(result.tokens.record_count > 0, "the answer holds records");
    for (i = 0; i < result.tokens.record_count; ++i) {
        const abaq_record* r = &result.tokens.records[i];
        if (r->kind == ABAQ_INPUT_TREE && r->span == 2) names_item = 1;
        check(r->kind <= ABAQ_INPUT_TREE, "every record is of a known kind");
        check((size_t)r->text_offset + r->text_len <= result.tokens.text_len,
              "every text lies in the answer's text");
    }
    check(names_item, "the answer names the item through its input tree");
    abaq_derive_free(&result);

    /* A number that names no derive is refused with a message, not a crash. */
    memset(&result, 0, sizeof result);
    abaq_derive_expand(0, &input, &host, &result);
    check(result.status == ABAQ_ABORT && result.message_len > 0, "derive 0 is refused");
    abaq_derive_free(&result);

    /* Freeing a zeroed result is safe. */
    memset(&result, 0, sizeof result);
    abaq_derive_free(&result);
    return failures == 0 ? 0 : 1;
}
