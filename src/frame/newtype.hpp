// Newtype recognition: the one place that decides whether an item is a tuple
// struct with exactly one field.
#pragma once

#include "frame/item.hpp"
#include "frame/quote.hpp"

namespace abaq {

// Whether the item is a newtype, a tuple struct with exactly one field, and
// then the field's type. Never aborts; a run of the item outside its array
// is an internal error in checked builds, as for every view.
bool is_newtype(const Item& item, Trees& inner);

// The single unnamed field's type, or false. Aborts with
// `messages::named_field_newtype` for a struct with exactly one named field.
bool newtype_inner(const Item& item, Trees& inner);

// For derives that need a newtype: the field type, or the abort
// `messages::not_a_newtype`.
Trees require_newtype(const Item& item);

// How a forwarding method reads the field where it passes a reference to it,
// `&self.0`. The field of a packed item may be misaligned, and a reference to
// it is refused; there the method passes a reference to a copy,
// `&{ self.0 }`, which needs the field type to be `Copy` (`copies`). Reads by
// value (`self.0` of `self: Self`) are fine in either item.
struct FieldRead {
    bool copies = false;

    FieldRead() noexcept = default;  // reads the field as it is
    explicit FieldRead(const Item& item) : copies(read_repr(item).packed) {}
};

}  // namespace abaq
