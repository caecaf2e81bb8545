// Newtype recognition: the one place that decides whether an item is a
// newtype, a struct with one value field, beside which it may have marker
// fields (fields of a type `PhantomData<…>`), with its fields in parentheses
// or braces.
#pragma once

#include "frame/item.hpp"
#include "frame/quote.hpp"

namespace abaq {

// A newtype's value field: `struct Meters(f64);`, `struct Meters { value:
// f64 }`, `struct Length<U>(f64, PhantomData<U>);`.
struct Newtype {
    Trees inner;              // the value field's type
    std::uint32_t field = 0;  // its place among the fields
    bool braced = false;      // named fields: built with braces, read by name
    bool markers = false;     // fields beside the value field, all markers

    // A tuple struct of the one field, `struct Meters(f64);`: read as
    // `.0`, built as `Meters(…)`.
    bool is_tuple_of_one() const noexcept { return !braced && !markers; }
};

// Whether the type is a path whose last segment is `PhantomData`, with or
// without generic arguments (`PhantomData<U>`, `::core::marker::PhantomData`),
// seen through the invisible groups of macro fragments.
bool is_marker(const Tape& tape, Range type) noexcept;

// Whether the item is a newtype, and then its value field. A struct whose
// fields are all markers is a newtype only with one field, which is then
// its value field. Never aborts; a run of the item outside its array is an
// internal error in checked builds, as for every view.
bool find_newtype(const Item& item, Newtype& newtype);

// Whether the item is a tuple struct with exactly one field, and then the
// field's type: the newtype that a derive of any item's shape bounds by its
// trait.
bool is_tuple_of_one(const Item& item, Trees& inner);

// For derives that need a newtype: its value field, or the abort
// `messages::not_a_newtype`.
Newtype require_newtype(const Item& item);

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
