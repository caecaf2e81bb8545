// The entry of the core: one derive's road from the item's records to the
// generated records or an abort message. The C entry (abaq_derive.h) runs it:
//
//   records --read_tape--> Tape --parse_item--> Item --derive--> Out
//
// A tape that is too deep or an item that does not parse ends in the
// compile-error tokens of `compile_error`; an abort (abort.hpp) anywhere on
// the road ends the invocation with its message, and nothing written to the
// output is kept.
#pragma once

#include <cstdint>

#include "derive_list.hpp"
#include "frame/base.hpp"
#include "frame/host.hpp"
#include "frame/item.hpp"
#include "frame/token.hpp"

namespace abaq {

// Derive numbers: a derive's place in the derive list (derive_list.hpp),
// counted from 1; 0 names no derive.
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses): the derive list
enum class Derive : std::uint32_t {
    none = 0,
#define ABAQ_DERIVE(name, ...) name,
    ABAQ_DERIVE_LIST
#undef ABAQ_DERIVE
};
inline constexpr std::uint32_t derive_count = 0
#define ABAQ_DERIVE(...) +1
    ABAQ_DERIVE_LIST
#undef ABAQ_DERIVE
    ;
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)

// Name of derive `n` (1-based), or an empty view.
Str derive_name(std::uint32_t n) noexcept;
// Number of the derive called `name`, or 0.
std::uint32_t derive_number(Str name) noexcept;

// The derives. Each takes the parsed item, runs its checks
// (trait-crate path, newtype recognition, generation, wrapper) and writes the
// generated code to `out`; each may abort. Keyword clashes get a trailing
// underscore.
namespace derives {
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses): the derive list
#define ABAQ_DERIVE(name, generator, ...) \
    void generator(const Item& item, const Host& host, Out& out);
ABAQ_DERIVE_LIST
#undef ABAQ_DERIVE
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
}  // namespace derives

}  // namespace abaq
