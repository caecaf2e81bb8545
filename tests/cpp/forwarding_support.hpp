// What the forwarding derives' table takes from the tests of a single
// derive: expected outputs built from a table of that derive's own.
#pragma once

#include <string>
#include <string_view>

namespace abaq::test {

// float_test.cpp: the whole `Float` impl as its method table makes it, for
// the trait crate's path `p`, the item `name` and the field type `inner`.
std::string float_implementation(std::string_view p, std::string_view name, std::string_view inner);

}  // namespace abaq::test
