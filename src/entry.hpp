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

#include "frame/base.hpp"
#include "frame/host.hpp"
#include "frame/item.hpp"
#include "frame/token.hpp"

namespace abaq {

// Derive numbers, in the fixed order of the derive table.
enum class Derive : std::uint32_t {
    FromPrimitive = 1,
    ToPrimitive = 2,
    AbaqOps = 3,
    AbaqCast = 4,
    Zero = 5,
    One = 6,
    Abaq = 7,
    Float = 8,
    Signed = 9,
    Unsigned = 10,
};
inline constexpr std::uint32_t derive_count = 10;

// Name of derive `n` (1-based), or an empty view.
Str derive_name(std::uint32_t n) noexcept;
// Number of the derive called `name`, or 0.
std::uint32_t derive_number(Str name) noexcept;

// The derives. Each takes the parsed item, runs the rest of its road
// (trait-crate path, newtype recognition, generation, wrapper) and writes the
// generated code to `out`; each may abort. Keyword clashes get a trailing
// underscore.
namespace derives {
void from_primitive(const Item& item, const Host& host, Out& out);
void to_primitive(const Item& item, const Host& host, Out& out);
void abaq_ops(const Item& item, const Host& host, Out& out);
void abaq_cast(const Item& item, const Host& host, Out& out);
void zero(const Item& item, const Host& host, Out& out);
void one(const Item& item, const Host& host, Out& out);
void abaq(const Item& item, const Host& host, Out& out);
void float_(const Item& item, const Host& host, Out& out);
void signed_(const Item& item, const Host& host, Out& out);
void unsigned_(const Item& item, const Host& host, Out& out);
}  // namespace derives

}  // namespace abaq
