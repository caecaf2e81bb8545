#include "frame/host.hpp"

#include <new>

#include "frame/messages.hpp"
#include "frame/unicode.hpp"

namespace abaq_oracle {

std::optional<std::string> Host::make_ident(std::string_view text, SpanId span) const {
    const char* message = nullptr;
    std::size_t message_len = 0;
    if (host_ == nullptr || host_->make_ident == nullptr) return std::nullopt;
    if (host_->make_ident(host_->context, text.data(), text.size(), span, &message, &message_len) !=
        0)
        return std::nullopt;
    if (message == nullptr) return std::string("invalid identifier");
    return std::string(message, message_len);
}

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
        text_host_message = messages::invalid_identifier(t);
        *message = text_host_message.data();
        *message_len = text_host_message.size();
    } catch (const std::bad_alloc&) {
        static constexpr char out_of_memory[] = "abaq-derive ran out of memory";
        *message = out_of_memory;
        *message_len = sizeof out_of_memory - 1;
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

}  // namespace abaq_oracle
