// The core's own strings (`Str`, `Text`) beside the standard ones in test
// expectations and failure reports.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/base.hpp"

namespace abaq {

inline std::string str(Str s) {
    return std::string(s.data() != nullptr ? s.data() : "", s.size());
}
inline std::string str(const Text& t) {
    return str(t.str());
}

template <class T>
inline constexpr bool is_core_string = std::is_same_v<T, Str> || std::is_same_v<T, Text>;

// A core string against anything a standard string view compares with
// (templates: no conversion makes a standard string one of the core's).
template <class T, class U, class = std::enable_if_t<is_core_string<T> && !is_core_string<U>>>
bool operator==(const T& a, const U& b) {
    return std::string_view(str(a)) == std::string_view(b);
}

inline std::ostream& operator<<(std::ostream& os, Str s) {
    return os << str(s);
}
inline std::ostream& operator<<(std::ostream& os, const Text& t) {
    return os << str(t);
}
inline void PrintTo(Str s, std::ostream* os) {
    *os << '"' << str(s) << '"';
}
inline void PrintTo(const Text& t, std::ostream* os) {
    *os << '"' << str(t) << '"';
}

}  // namespace abaq
