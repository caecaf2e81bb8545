// Newtype recognition: the one place that decides whether an item is a tuple
// struct with exactly one field.
#pragma once

#include <optional>

#include "frame/item.hpp"

namespace abaq_oracle {

// A copy of the single unnamed field's type, or nothing. Aborts with
// `messages::named_field_newtype` for a struct with exactly one named field.
std::optional<Type> newtype_inner(const Data& data);

// For derives that need a newtype: the field type, or the abort
// `messages::not_a_newtype`.
Type require_newtype(const Data& data);

}  // namespace abaq_oracle
