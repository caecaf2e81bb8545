#include "text/host.hpp"

#include <new>
#include <string>
#include <string_view>

#include "frame/messages.hpp"
#include "text/unicode.hpp"

namespace abaq {
namespace {

// The text host keeps its last message per thread, so that one host serves
// many threads at once.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): per thread, by design
thread_local std::string text_host_message;

// A C callback: nothing may unwind out of it. Without memory for its
// reason it refuses with a fixed text.
int32_t text_make_ident(void*, const char* text, std::size_t text_len, uint32_t,
                        const char** message, std::size_t* message_len) noexcept {
    std::string_view t(text, text_len);
    if (unicode::is_identifier(t)) return 1;
    try {
        const Text m = messages::invalid_identifier(Str(text, text_len));
        text_host_message.assign(m.str().data(), m.size());
        *message = text_host_message.data();
        *message_len = text_host_message.size();
    } catch (const std::bad_alloc&) {
        *message = messages::out_of_memory.ptr;
        *message_len = messages::out_of_memory.len;
    } catch (...) {
        static constexpr char internal_error[] = "internal error in abaq-derive's text host";
        *message = internal_error;
        *message_len = sizeof internal_error - 1;
    }
    return 0;
}

const abaq_host text_host_value{nullptr, &text_make_ident};

}  // namespace

const abaq_host* text_host() noexcept {
    return &text_host_value;
}

}  // namespace abaq
