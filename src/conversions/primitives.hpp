// The primitive number types of the conversion traits, in the order of their
// methods: `from_i64` … `from_f64` and `to_i64` … `to_f64` follow this list.
#pragma once

#include "frame/base.hpp"
#include "frame/item.hpp"
#include "frame/quote.hpp"
#include "frame/token.hpp"
#include "road.hpp"

namespace abaq::conversions {

struct Primitive {
    Str type;  // `i64`
    Str from;  // `from_i64`
    Str to;    // `to_i64`

    bool is_float() const noexcept { return type == Str("f32") || type == Str("f64"); }
};

inline constexpr Primitive primitives[14] = {
    {"i64", "from_i64", "to_i64"},       {"u64", "from_u64", "to_u64"},
    {"isize", "from_isize", "to_isize"}, {"i8", "from_i8", "to_i8"},
    {"i16", "from_i16", "to_i16"},       {"i32", "from_i32", "to_i32"},
    {"i128", "from_i128", "to_i128"},    {"usize", "from_usize", "to_usize"},
    {"u8", "from_u8", "to_u8"},          {"u16", "from_u16", "to_u16"},
    {"u32", "from_u32", "to_u32"},       {"u128", "from_u128", "to_u128"},
    {"f32", "from_f32", "to_f32"},       {"f64", "from_f64", "to_f64"},
};

// The two that every implementation must provide (the other methods have
// defaults in the traits): the enum forms define exactly these.
inline constexpr const Primitive* required_primitives[2] = {&primitives[0], &primitives[1]};

// The methods that the enum forms of a 128-bit representation define: the
// trait's defaults for these go through the 64-bit methods and would miss
// the values beyond them. The defaults for the narrower integers stay exact.
inline constexpr const Primitive* primitives_128[6] = {&primitives[0],  &primitives[1],
                                                       &primitives[6],  &primitives[11],
                                                       &primitives[12], &primitives[13]};

// Writes the impl of either trait, `#Attrs impl #Params #P::#Trait for #Name
// #Args #Where { «methods» }`.
void write_impl(const Road& road, Value methods, Out& out);

// What a conversion derive writes, by the item it is for.
struct Forms {
    Derive derive = Derive::FromPrimitive;
    Str trait;                   // `FromPrimitive`
    bool borrows_field = false;  // the newtype's methods take `&#self_field`
    // A newtype's method, expanded for each of the fourteen primitives with
    // `#method` (the row's `name`: `from` or `to`) and `#prim`.
    const Template* newtype_method = nullptr;
    Str Primitive::*name = &Primitive::from;
    // A unit-only enum's methods, and those of a 128-bit representation
    // (`repr` is its type).
    void (*enum_form)(const Road& road, Out& out) = nullptr;
    void (*form_128)(const Road& road, Str repr, Out& out) = nullptr;
};

// Runs a conversion derive: its road, then the newtype form, or for an enum
// of unit variants the form of its representation. Aborts for any other
// item.
void derive(const Item& item, const Host& host, const Forms& forms, Out& out);

// The row of an integer type (`u128`); `type` must be one of the table's.
const Primitive& primitive(Str type) noexcept;

// The most variants that the enum forms write out in each of their methods:
// `FromPrimitive` nests its comparisons as one `if … else if …` chain, and
// `ToPrimitive` matches in both of its methods. The compiler's stack holds
// deeper chains, but not much deeper: with default settings rustc 1.63
// overflows from about 8,500 variants on and 1.95 from about 13,000. Past
// this both derives take the form of a 128-bit representation with `i128`,
// comparing or matching once, in `from_i128` or `to_i128`, and the
// comparisons are flat (from_primitive.cpp).
inline constexpr std::uint32_t max_chain_variants = 4096;

// Whether the enum takes the forms past `max_chain_variants`.
inline bool past_chain_limit(const Item& item) noexcept {
    return item.data.variants.size() > max_chain_variants;
}

// The enum forms take unit variants only: aborts with the derive's
// not-unitary message at the first variant that has fields.
void require_unit_variants(const Item& item, Str trait);

// The path through which the enum forms cast a variant to its value: the
// item's identifier, or `Self` for a generic item (a bare `Name::V as i128`
// leaves the item's const parameters to infer, and nothing decides them).
inline Value cast_path(const Item& item) noexcept {
    return item.is_generic() ? Value(Ident{"Self"}) : Value(item.name());
}

// The same past `max_chain_variants`: for a generic item the item's name
// with its arguments, `Name::<N>`. The compiler finds a variant named
// through `Self` by a walk over all the variants, so that an enum's casts
// through `Self` take time in the square of its variants; a path through
// the item's name is resolved before type checking, by name.
Value wide_cast_path(const Road& road) noexcept;

// Aborts with the derive's neither message.
[[noreturn]] void neither(const Item& item, Str trait);

}  // namespace abaq::conversions
