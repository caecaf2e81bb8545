// The ways an invocation ends early. `abort_with` throws `Abort`: the
// derive's message for the user. `internal_error` throws `InternalError`: a
// fault of the core itself (a template that does not fit its arguments).
// Only the entry catches them.
#pragma once

#include "frame/base.hpp"

namespace abaq {

struct Abort {
    Text message;
};

struct InternalError {
    Text message;
};

[[noreturn]] void abort_with(Str message);
[[noreturn]] void abort_with(Text&& message);
[[noreturn]] void internal_error(Text&& message);

}  // namespace abaq
