/*
 * Turns a derive number and a stream of records into generated tokens or an abort message, across
 * a C boundary that lets no exception out. The C entry allocates a storage object, and the inner
 * run fills it by reading the tape, parsing the item and calling the generator picked from a
 * table. The result handed to the host only points into that storage, so its tokens and message
 * last until the host calls the free function. Compile-time checks pin the struct layouts that
 * both sides of the boundary rely on.
 */
#include "entry.hpp"

#include <cstddef>

#include "abaq_derive.h"
#include "frame/abort.hpp"
#include "frame/messages.hpp"
#include "frame/tape.hpp"

// The layout of the boundary, which the Rust adapter mirrors by hand
// (src/bridge/ffi.rs asserts the same numbers on its side): the numbers of
// the enums, and the sizes, alignments and field offsets of the structs, in
// words of a pointer's width.
static_assert(ABAQ_IDENT == 0 && ABAQ_RAW_IDENT == 1 && ABAQ_PUNCT == 2 && ABAQ_LITERAL == 3 &&
                  ABAQ_GROUP_OPEN == 4 && ABAQ_GROUP_CLOSE == 5 && ABAQ_INPUT_TREE == 6,
              "record kinds");
static_assert(ABAQ_ALONE == 0 && ABAQ_JOINT == 1, "spacings");
static_assert(ABAQ_PARENTHESIS == 0 && ABAQ_BRACE == 1 && ABAQ_BRACKET == 2 && ABAQ_NONE == 3,
              "delimiters");
static_assert(ABAQ_OK == 0 && ABAQ_ABORT == 1, "statuses");

namespace abaq_layout {
constexpr std::size_t word = sizeof(void*);
// The offsets below count length fields and pointers alike as one word, which holds only while
// both have the same width.
static_assert(sizeof(std::size_t) == word, "size_t and pointers of one width");
static_assert(alignof(std::size_t) == word, "size_t aligned as a pointer");
static_assert(alignof(void*) == word, "pointers aligned to their width");
// Fixed at 16 bytes on every platform: two single bytes, two reserved bytes, then three 4-byte
// fields at 4, 8 and 12.
static_assert(sizeof(abaq_record) == 16 && alignof(abaq_record) == 4, "abaq_record");
static_assert(offsetof(abaq_record, kind) == 0 && offsetof(abaq_record, aux) == 1 &&
                  offsetof(abaq_record, reserved) == 2 && offsetof(abaq_record, span) == 4 &&
                  offsetof(abaq_record, text_offset) == 8 && offsetof(abaq_record, text_len) == 12,
              "abaq_record fields");
static_assert(sizeof(abaq_stream) == 4 * word && alignof(abaq_stream) == word, "abaq_stream");
static_assert(offsetof(abaq_stream, records) == 0 && offsetof(abaq_stream, record_count) == word &&
                  offsetof(abaq_stream, text) == 2 * word &&
                  offsetof(abaq_stream, text_len) == 3 * word,
              "abaq_stream fields");
static_assert(sizeof(abaq_host) == 2 * word && alignof(abaq_host) == word, "abaq_host");
static_assert(offsetof(abaq_host, context) == 0 && offsetof(abaq_host, make_ident) == word,
              "abaq_host fields");
// Eight words: one for the status, padded if it is narrower, four for the token stream, then
// message, length and internal. With 8-byte pointers that makes 64 bytes, with the message at 40.
static_assert(sizeof(abaq_result) == 8 * word && alignof(abaq_result) == word, "abaq_result");
static_assert(offsetof(abaq_result, status) == 0 && offsetof(abaq_result, tokens) == word &&
                  offsetof(abaq_result, message) == 5 * word &&
                  offsetof(abaq_result, message_len) == 6 * word &&
                  offsetof(abaq_result, internal) == 7 * word,
              "abaq_result fields");
}  // namespace abaq_layout

namespace abaq {
namespace {

using DeriveFn = void (*)(const Item&, const Host&, Out&);

// Name and generator can differ, as in `Float` and `float_`, so the row keeps both.
struct DeriveEntry {
    Str name;
    DeriveFn run = nullptr;
};

// The derive table, in the order of the derive list (derive n is element n - 1).
// NOLINTBEGIN(cppcoreguidelines-macro-usage): the derive list
constexpr DeriveEntry derive_table[] = {
#define ABAQ_DERIVE(name, generator, ...) {#name, &derives::generator},
    ABAQ_DERIVE_LIST
#undef ABAQ_DERIVE
};
// NOLINTEND(cppcoreguidelines-macro-usage)
static_assert(sizeof derive_table / sizeof derive_table[0] == derive_count,
              "one row of the derive table per derive");

// What an invocation leaves to the host until abaq_derive_free.
struct Storage {
    Out out;
    Text message;
};

// The road of one invocation (see entry.hpp). An abort leaves its message in
// `storage.message` and returns false.
bool run(std::uint32_t derive, const abaq_stream& input, const Host& host, Storage& storage) {
    // Rejects 0 and numbers past the end, so the index `derive - 1` below stays inside the table.
    if (derive_name(derive).empty()) {
        storage.message = messages::unknown_derive(derive);
        return false;
    }
    Tape tape;
    ParseError error;
    switch (read_tape(input, tape, error)) {
        case TapeStatus::Ok: break;
        // Returns true although the input is refused: the host receives the error as ordinary
        // tokens with status `ABAQ_OK`. A malformed tape instead ends as an abort.
        case TapeStatus::TooDeep: compile_error(storage.out, error); return true;
        case TapeStatus::Malformed:
            storage.message = static_cast<Text&&>(error.message);
            return false;
    }
    // Covers only parsing and generation. An exception from reading the tape, or from building a
    // message inside a handler, passes on to the catch blocks of `abaq_derive_expand`.
    try {
        Item item;
        if (!parse_item(tape, item, error)) {
            compile_error(storage.out, error);
            return true;
        }
        derive_table[derive - 1].run(item, host, storage.out);
        return true;
    } catch (Abort& abort) {
        storage.message = static_cast<Text&&>(abort.message);
    } catch (InternalError& fault) {
        storage.message = messages::internal_error(fault.message.str());
    } catch (const std::bad_alloc&) {
        storage.message.clear();
        storage.message << messages::out_of_memory;
    }
    return false;
}

// Stores the message pointer without copying the text, so the text must live in the storage or be
// a constant. `internal` is left for the caller to set.
void set_abort(abaq_result* result, Str message) {
    result->status = ABAQ_ABORT;
    result->tokens = abaq_stream{nullptr, 0, nullptr, 0};
    result->message = message.ptr;
    result->message_len = message.len;
}

}  // namespace

Str derive_name(std::uint32_t n) noexcept {
    return n >= 1 && n <= derive_count ? derive_table[n - 1].name : Str();
}

// The inverse of `derive_name`: "Zero" sits at index 4 and gives 5.
std::uint32_t derive_number(Str name) noexcept {
    for (std::uint32_t i = 0; i < derive_count; ++i)
        if (derive_table[i].name == name) return i + 1;
    return 0;
}

}  // namespace abaq

extern "C" void abaq_derive_expand(uint32_t derive, const abaq_stream* input, const abaq_host* host,
                                   abaq_result* result) {
    // Without a result there is nowhere to report even a failure.
    if (result == nullptr) return;
    *result = abaq_result{};
    abaq::Storage* storage = nullptr;
    try {
        storage = new abaq::Storage;
        // A null input is read as a stream of zero records.
        static const abaq_stream empty{nullptr, 0, nullptr, 0};
        if (abaq::run(derive, input != nullptr ? *input : empty, abaq::Host(host), *storage)) {
            const abaq::Out& out = storage->out;
            result->status = ABAQ_OK;
            result->tokens =
                abaq_stream{out.records().data(), out.size(), out.text().data(), out.text().size()};
        } else {
            storage->out.clear();
            abaq::set_abort(result, storage->message.str());
        }
        // Ownership passes to the result as the last step, after everything that can throw, so the
        // handlers below never delete a storage the host already holds.
        result->internal = storage;
    } catch (const std::bad_alloc&) {
        // Null if the allocation itself failed, which `delete` accepts. The reset then drops
        // pointers into the deleted storage and leaves `internal` null, so a later free has
        // nothing to release.
        delete storage;
        *result = abaq_result{};
        abaq::set_abort(result, abaq::messages::out_of_memory);
    } catch (...) {
        // Only allocation is expected to fail out here; whatever else does is
        // reported as what it is, with a text that needs no memory.
        delete storage;
        *result = abaq_result{};
        abaq::set_abort(result, abaq::messages::internal_error_text);
    }
}

extern "C" void abaq_derive_free(abaq_result* result) {
    if (result == nullptr) return;
    // Ends the life of the tokens and message too. The reset that follows makes a second call on
    // the same result do nothing.
    delete static_cast<abaq::Storage*>(result->internal);
    *result = abaq_result{};
}
