// The primitive number types of the conversion traits, in the order of their
// methods: `from_i64` … `from_f64` and `to_i64` … `to_f64` follow this list.
#pragma once

#include <string_view>

namespace abaq_oracle::conversions {

inline constexpr std::string_view primitives[14] = {
    "i64",   "u64", "isize", "i8",  "i16",  "i32", "i128",
    "usize", "u8",  "u16",   "u32", "u128", "f32", "f64",
};

// The two that every implementation must provide (the other methods have
// defaults in the traits): the enum forms define exactly these.
inline constexpr std::string_view required_primitives[2] = {primitives[0], primitives[1]};

}  // namespace abaq_oracle::conversions
