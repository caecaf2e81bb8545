/*
 * Carries a derive number and an item's tokens across the C boundary and back. The C entry decodes
 * the caller's records into a token stream and passes it to expand, which parses the item and
 * calls the generator picked from the table. The outcome is either tokens flattened back into
 * records or an abort message. What the C result points at lives in one heap block held by its
 * internal pointer, so a result must be read before it is given to the free function.
 */
#include "entry.hpp"

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "frame/abort.hpp"
#include "frame/records.hpp"
#include "oracle.h"

namespace abaq_oracle {
namespace {

using DeriveFn = TokenStream (*)(const DeriveInput&, const Host&);

struct DeriveEntry {
    std::string_view name;
    DeriveFn run;
};

// The derive table, in its fixed order (derive n is element n - 1).
constexpr DeriveEntry derive_table[derive_count] = {
    {"FromPrimitive", &derives::from_primitive},
    {"ToPrimitive", &derives::to_primitive},
    {"AbaqOps", &derives::abaq_ops},
    {"AbaqCast", &derives::abaq_cast},
    {"Zero", &derives::zero},
    {"One", &derives::one},
    {"Abaq", &derives::abaq},
    {"Float", &derives::float_},
    {"Signed", &derives::signed_},
    {"Unsigned", &derives::unsigned_},
};

std::string unknown_derive(std::uint32_t n) {
    return "unknown derive number " + std::to_string(n);
}

}  // namespace

// The range test comes before the subtraction because n = 0 would wrap to a huge index. So 5 reads
// element 4, "Zero", while 0 and 11 give the empty view that callers take as unknown.
std::string_view derive_name(std::uint32_t n) noexcept {
    return n >= 1 && n <= derive_count ? derive_table[n - 1].name : std::string_view{};
}

// Inverse of derive_name: "Zero" sits at index 4 and gives 5, which leaves 0 free to mean no
// match.
std::uint32_t derive_number(std::string_view name) noexcept {
    for (std::uint32_t i = 0; i < derive_count; ++i)
        if (derive_table[i].name == name) return i + 1;
    return 0;
}

Expansion expand(std::uint32_t derive, const TokenStream& input, const Host& host) noexcept {
    Expansion result;
    try {
        // Must come before the table is indexed below; the throw lands in the Abort handler of
        // this same function.
        if (derive_name(derive).empty()) abort_with(unknown_derive(derive));
        ParseResult parsed = parse_derive_input(input);
        // A parse failure is a normal result: aborted stays false and the error travels as tokens.
        if (!parsed.item) {
            result.tokens = compile_error(parsed.error);
            return result;
        }
        result.tokens = derive_table[derive - 1].run(*parsed.item, host);
    } catch (Abort& abort) {
        result.tokens.clear();
        result.aborted = true;
        result.message = std::move(abort.message);
    } catch (const std::bad_alloc&) {
        result.tokens.clear();
        result.aborted = true;
        result.message = "out of memory";  // short enough not to allocate
    } catch (...) {
        result.tokens.clear();
        result.aborted = true;
        // Building the message can itself throw, and an exception leaving this noexcept function
        // would terminate the program. The inner rethrow recovers the exception's type to reach
        // what(); the outer handler falls back to a shorter text.
        try {
            try {
                throw;
            } catch (const std::exception& e) {
                result.message = std::string("internal error in abaq-derive: ") + e.what();
            } catch (...) {
                result.message = "internal error in abaq-derive";
            }
        } catch (...) {
            result.message = "internal error";
        }
    }
    return result;
}

}  // namespace abaq_oracle

namespace {

// Backing memory for one abaq_result, which holds only raw pointers into these members. They must
// not be changed once those pointers are taken.
struct ResultStorage {
    std::vector<abaq_record> records;
    std::string text;
    std::string message;
};

// Owns the storage until it is handed to the result.
class StorageOwner {
  public:
    explicit StorageOwner(ResultStorage* storage) noexcept : storage_(storage) {}
    StorageOwner(const StorageOwner&) = delete;
    StorageOwner& operator=(const StorageOwner&) = delete;
    ~StorageOwner() { delete storage_; }

    ResultStorage* operator->() const noexcept { return storage_; }
    ResultStorage* release() noexcept {
        ResultStorage* storage = storage_;
        storage_ = nullptr;
        return storage;
    }

  private:
    ResultStorage* storage_;
};

// Stores the pointer without copying, so the text must outlive the result: it is either a static
// array or the message inside the ResultStorage that the result owns.
void set_abort(abaq_result* result, const char* message, std::size_t len) {
    result->status = ABAQ_ABORT;
    result->tokens = abaq_stream{nullptr, 0, nullptr, 0};
    result->message = message;
    result->message_len = len;
}

}  // namespace

extern "C" void abaq_oracle_derive_expand(uint32_t derive, const abaq_stream* input,
                                          const abaq_host* host, abaq_result* result) {
    if (result == nullptr) return;
    *result = abaq_result{};
    try {
        StorageOwner storage{new ResultStorage};
        abaq_oracle::Expansion expansion;
        abaq_oracle::TokenStream tokens;
        abaq_oracle::ParseError error;
        // A null input is read as a stream of no records.
        static const abaq_stream empty{nullptr, 0, nullptr, 0};
        // An unknown derive is refused before the input is looked at.
        auto status = abaq_oracle::derive_name(derive).empty()
                          ? abaq_oracle::RecordsStatus::Ok
                          : abaq_oracle::from_records(input ? *input : empty, tokens, error);
        switch (status) {
            case abaq_oracle::RecordsStatus::Ok:
                expansion = abaq_oracle::expand(derive, tokens, abaq_oracle::Host(host));
                break;
            // Excessive nesting is reported like a parse failure, as compile-error tokens with
            // status ABAQ_OK, whereas malformed records become an abort.
            case abaq_oracle::RecordsStatus::TooDeep:
                expansion.tokens = abaq_oracle::compile_error(error);
                break;
            case abaq_oracle::RecordsStatus::Malformed:
                expansion.aborted = true;
                expansion.message = std::move(error.message);
                break;
        }
        if (expansion.aborted) {
            storage->message = std::move(expansion.message);
            set_abort(result, storage->message.data(), storage->message.size());
        } else {
            abaq_oracle::to_records(expansion.tokens, storage->records, storage->text);
            result->status = ABAQ_OK;
            // Pointers are taken only after to_records has filled both buffers, since growth could
            // move them.
            result->tokens = abaq_stream{storage->records.data(), storage->records.size(),
                                         storage->text.data(), storage->text.size()};
        }
        // Ownership passes last, when nothing more can throw. An exception before this point lets
        // StorageOwner free the block, and the handlers then overwrite the whole result so no
        // pointer into it remains.
        result->internal = storage.release();
    } catch (const std::bad_alloc&) {
        static constexpr char out_of_memory[] = "abaq-derive ran out of memory";
        *result = abaq_result{};
        // The length leaves out the terminating zero: the array has 30 bytes and the message 29.
        // With internal null, freeing this result deletes nothing.
        set_abort(result, out_of_memory, sizeof out_of_memory - 1);
    } catch (...) {
        // Only allocation is expected to fail out here; whatever else does is
        // reported as what it is, with a text that needs no memory.
        static constexpr char internal_error[] = "internal error in abaq-derive";
        *result = abaq_result{};
        set_abort(result, internal_error, sizeof internal_error - 1);
    }
}

extern "C" void abaq_oracle_derive_free(abaq_result* result) {
    if (result == nullptr) return;
    // Deleting null is harmless, which covers aborts with static text. The reset that follows
    // makes a second call on the same result do nothing.
    delete static_cast<ResultStorage*>(result->internal);
    *result = abaq_result{};
}
