// The generics of an impl for the item, the way Rust's own derives carry
// them: `#[automatically_derived] impl<'a: 'b, T: Copy, const N: usize> Trait
// for Name<'a, T, N> where «the item's predicates», «what the derive needs»`.
// The attribute tells the compiler's lints that the impl is generated (a
// lifetime named once in it is no fault of the user's). For an item without
// generic parameters and without a where clause all four parts are empty, so
// its impls are bare and name the bare type.
#pragma once

#include "frame/base.hpp"
#include "frame/item.hpp"
#include "frame/quote.hpp"
#include "frame/token.hpp"

namespace abaq {

class ImplGenerics {
  public:
    // `bound`: what the derive needs of the field type, written after the
    // item's own predicates (`Value::none()` for nothing). It must outlive
    // this record.
    ImplGenerics(const Item& item, Value bound) noexcept : item_(item), bound_(bound) {}
    // The values below point at this record: it stays where it is made.
    ImplGenerics(const ImplGenerics&) = delete;
    ImplGenerics& operator=(const ImplGenerics&) = delete;
    ImplGenerics(ImplGenerics&&) = delete;
    ImplGenerics& operator=(ImplGenerics&&) = delete;
    ~ImplGenerics() = default;

    // The parts of an impl's header, `#Attrs impl #Params … for #Name #Args
    // #Where`, which the impl context binds for its templates. `#Attrs`:
    // `#[automatically_derived]` for a generic item; nothing otherwise.
    Value attrs() const noexcept { return Value::writer(&write_attrs, this); }

    // `<'a: 'b, T: Copy, const N: usize>`: the parameters with their bounds,
    // without defaults; nothing without parameters.
    Value params() const noexcept { return Value::writer(&write_params, this); }
    // `<'a, T, N>`: the parameters' names; nothing without parameters.
    Value args() const noexcept { return Value::writer(&write_args, this); }
    // `where «predicates», «bound»`; nothing for an item that is not generic
    // or has neither.
    Value where() const noexcept { return Value::writer(&write_where, this); }
    // `'a`: a lifetime for the impl itself that the item's parameters do not
    // use: `'a` if free, else the first free of `'a0`, `'a1`, ….
    Value lifetime() const noexcept { return Value::writer(&write_lifetime, this); }
    // `<'a, 'b: 'c, T: Copy>`: that lifetime before the item's parameters,
    // for an impl that declares it.
    Value lifetime_params() const noexcept { return Value::writer(&write_lifetime_params, this); }

  private:
    static void write_attrs(const void* self, Out& out);
    static void write_params(const void* self, Out& out);
    static void write_args(const void* self, Out& out);
    static void write_where(const void* self, Out& out);
    static void write_lifetime(const void* self, Out& out);
    static void write_lifetime_params(const void* self, Out& out);

    const Item& item_;
    Value bound_;
};

// Whether the item's generics relax a bound (`T: ?Sized`, in a parameter or
// in its where clause): the field's type may then be unsized.
bool relaxes_a_bound(const Item& item) noexcept;

// A name for a type parameter of a generated method that the item's own
// parameters do not use: `preferred` if free, else the first free of
// `preferred0`, `preferred1`, … (written into `storage`).
Ident fresh_type_param(const Item& item, Str preferred, Text& storage);

}  // namespace abaq
