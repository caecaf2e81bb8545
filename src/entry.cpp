#include "entry.hpp"

#include "abaq_derive.h"
#include "frame/abort.hpp"
#include "frame/messages.hpp"
#include "frame/tape.hpp"

namespace abaq {
namespace {

using DeriveFn = void (*)(const Item&, const Host&, Out&);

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
    if (derive_name(derive).empty()) {
        storage.message = messages::unknown_derive(derive);
        return false;
    }
    Tape tape;
    ParseError error;
    switch (read_tape(input, tape, error)) {
        case TapeStatus::Ok: break;
        case TapeStatus::TooDeep: compile_error(storage.out, error); return true;
        case TapeStatus::Malformed:
            storage.message = static_cast<Text&&>(error.message);
            return false;
    }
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

std::uint32_t derive_number(Str name) noexcept {
    for (std::uint32_t i = 0; i < derive_count; ++i)
        if (derive_table[i].name == name) return i + 1;
    return 0;
}

}  // namespace abaq

extern "C" void abaq_derive_expand(uint32_t derive, const abaq_stream* input, const abaq_host* host,
                                   abaq_result* result) {
    if (result == nullptr) return;
    *result = abaq_result{};
    abaq::Storage* storage = nullptr;
    try {
        storage = new abaq::Storage;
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
        result->internal = storage;
    } catch (const std::bad_alloc&) {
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
    delete static_cast<abaq::Storage*>(result->internal);
    *result = abaq_result{};
}
