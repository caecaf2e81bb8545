// The one way an invocation ends with a message: `abort_with` throws `Abort`,
// and only the entry catches it.
#pragma once

#include <string>
#include <utility>

namespace abaq_oracle {

struct Abort {
    std::string message;
};

[[noreturn]] inline void abort_with(std::string message) {
    throw Abort{std::move(message)};
}

}  // namespace abaq_oracle
