// Newtype recognition: the one place that decides whether an item is a tuple
// struct with exactly one field.
#pragma once

#include "frame/item.hpp"

namespace abaq {

// The single unnamed field's type, or false. Aborts with
// `messages::named_field_newtype` for a struct with exactly one named field.
bool newtype_inner(const Item& item, Trees& inner);

// For derives that need a newtype: the field type, or the abort
// `messages::not_a_newtype`.
Trees require_newtype(const Item& item);

}  // namespace abaq
