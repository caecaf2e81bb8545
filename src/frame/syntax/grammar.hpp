// The item parser's walkers, one syntax concept a source. Each consumes its
// construct at the cursor, or fails there; those that record what they walk
// return the range (or the run of the item's array) it took. Types, bounds
// and expressions are walked with enough structure to find where they end (a
// `,` inside `<…>` or after `as` does not end a field type or a discriminant);
// groups are stepped over whole.
#pragma once

#include <cstdint>

#include "frame/item.hpp"
#include "frame/syntax/cursor.hpp"
#include "frame/token.hpp"

namespace abaq::syntax {

// attributes.cpp: outer attributes `#[…]`, recorded in the item's array.
Run attributes(Cursor& c);

// visibility.cpp: `pub`, `pub(crate)`, …; `tuple_field` lets `pub (T)` be
// `pub` and a parenthesised type.
Range visibility(Cursor& c, bool tuple_field);

// generics.cpp: `<…>` of the item (its parameters recorded in `list`) or of a
// `for<…>` (when `list` is null); where clauses; lifetimes.
Range generic_params(Cursor& c, Run* list);
Range where_clause(Cursor& c);
void higher_ranked(Cursor& c);
void lifetime(Cursor& c);
void lifetime_bounds(Cursor& c);

// paths.cpp: type paths, their segments' arguments, qualified paths, const
// arguments.
void path(Cursor& c, bool first_done = false);
void generic_arguments(Cursor& c);
bool turbofish(Cursor& c);
void qualified_path(Cursor& c);
void const_argument(Cursor& c);

// types.cpp: types, `-> Type`, bounds.
void type(Cursor& c, bool allow_plus);
void type_after_path(Cursor& c, bool allow_plus);
void return_type(Cursor& c);
void bounds(Cursor& c, bool allow_plus);

// expressions.cpp: a discriminant, up to a `,` outside any group.
void expression(Cursor& c);

}  // namespace abaq::syntax
