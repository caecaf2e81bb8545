/* The previous core, kept whole as an oracle for the differential comparison:
 * the same C boundary (the record types of src/abaq_derive.h), entered under
 * names of its own so that it links into one program with the core of src/.
 * Its C++ code is in namespace abaq_oracle. */
#ifndef ABAQ_ORACLE_H
#define ABAQ_ORACLE_H

/* The record types are the real boundary's, reached by path: this copy sees
 * no other header of src/. */
#include "../../src/abaq_derive.h"

#ifdef __cplusplus
extern "C" {
#endif

/* As abaq_derive_expand and abaq_derive_free, run by the previous core. */
void abaq_oracle_derive_expand(uint32_t derive, const abaq_stream* input, const abaq_host* host,
                               abaq_result* result);
void abaq_oracle_derive_free(abaq_result* result);

#ifdef __cplusplus
}
#endif

#endif
