/*
 * Holds the out-of-line parts of the vocabulary types: raw memory for Buf, decimal output for
 * Text, and the throws that end an invocation.
 */
#include "frame/base.hpp"

#include "frame/abort.hpp"

namespace abaq {

void* allocate(std::size_t bytes) {
    return ::operator new(bytes);
}

void release(void* p) noexcept {
    ::operator delete(p);
}

Text& Text::operator<<(std::uint32_t n) {
    char digits[10];  // NOLINT(cppcoreguidelines-avoid-c-arrays): the digits of a uint32_t
    std::size_t len = 0;
    // Runs at least once, so 0 still prints a digit; 305 is stored as 5, 0, 3 and pushed in
    // reverse.
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (len > 0) buf_.push(digits[--len]);
    return *this;
}

void abort_with(Str message) {
    throw Abort{Text(message)};
}

void abort_with(Text&& message) {
    throw Abort{static_cast<Text&&>(message)};
}

void internal_error(Text&& message) {
    throw InternalError{static_cast<Text&&>(message)};
}

}  // namespace abaq
