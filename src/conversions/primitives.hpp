// The primitive number types of the conversion traits, in the order of their
// methods: `from_i64` … `from_f64` and `to_i64` … `to_f64` follow this list.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace abaq::conversions {

inline constexpr std::array<std::string_view, 14> primitives{
    "i64",   "u64", "isize", "i8",  "i16",  "i32", "i128",
    "usize", "u8",  "u16",   "u32", "u128", "f32", "f64",
};

// The two that every implementation must provide (the other methods have
// defaults in the traits): the enum forms define exactly these.
inline constexpr std::span<const std::string_view, 2> required_primitives{primitives.data(), 2};

}  // namespace abaq::conversions
