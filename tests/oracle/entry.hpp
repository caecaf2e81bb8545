// The entry of the core: one derive's road from the item's tokens to the
// generated tokens or an abort message.
#pragma once

#include <cstdint>
#include <string>

#include "frame/host.hpp"
#include "frame/item.hpp"
#include "frame/token.hpp"

namespace abaq_oracle {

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
std::string_view derive_name(std::uint32_t n) noexcept;
// Number of the derive called `name`, or 0.
std::uint32_t derive_number(std::string_view name) noexcept;

struct Expansion {
    bool aborted = false;
    TokenStream tokens;   // output; for a parse failure the compile-error tokens
    std::string message;  // when aborted
};

// Runs derive `derive` on `input`. Never throws: every exception becomes an
// abort with a message.
Expansion expand(std::uint32_t derive, const TokenStream& input, const Host& host) noexcept;

// The derives. Each takes the parsed item and runs the rest of its road
// (trait-crate path, newtype recognition, generation, wrapper); each may
// abort. Keyword clashes get a trailing underscore.
namespace derives {
TokenStream from_primitive(const DeriveInput& item, const Host& host);
TokenStream to_primitive(const DeriveInput& item, const Host& host);
TokenStream abaq_ops(const DeriveInput& item, const Host& host);
TokenStream abaq_cast(const DeriveInput& item, const Host& host);
TokenStream zero(const DeriveInput& item, const Host& host);
TokenStream one(const DeriveInput& item, const Host& host);
TokenStream abaq(const DeriveInput& item, const Host& host);
TokenStream float_(const DeriveInput& item, const Host& host);
TokenStream signed_(const DeriveInput& item, const Host& host);
TokenStream unsigned_(const DeriveInput& item, const Host& host);
}  // namespace derives

}  // namespace abaq_oracle
