#include "frame/host.hpp"

#include "frame/messages.hpp"

namespace abaq {

bool Host::make_ident(Str text, SpanId span, Str& reason) const {
    if (host_ == nullptr || host_->make_ident == nullptr) return true;
    const char* message = nullptr;
    std::size_t message_len = 0;
    // The host reads the text as a slice: never hand it a null pointer.
    const char* chars = text.ptr != nullptr ? text.ptr : "";
    if (host_->make_ident(host_->context, chars, text.len, span, &message, &message_len) != 0)
        return true;
    reason = message == nullptr ? messages::host_refused_identifier : Str(message, message_len);
    return false;
}

}  // namespace abaq
