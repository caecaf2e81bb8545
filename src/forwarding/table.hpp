// A forwarding derive as data. The impls that such a derive writes for a
// newtype are rows of a table, and one engine (engine.cpp) writes them:
//
//     constexpr const char* zero_methods[] = {"fn zero() -> Self", "fn is_zero(&self) -> bool"};
//     constexpr ImplTable zero_impls[] = {{TraitHome::TraitCrate, "Zero", zero_methods}};
//
// An `ImplTable` is one impl: its trait, where the trait's path comes from,
// what the impl declares besides its methods (`type Output = Self;`) and its
// methods, each its signature as the trait writes it. From a signature the
// engine makes the method's body, which forwards to the field type's own
// method, `<#Inner as Trait>::method(…)`:
//
// - the arguments: the receiver and every parameter of the newtype's own type
//   as their field (`self` as `self.0`, `&self` as `&self.0`, `&mut self` as
//   `&mut self.0`, `other: Self` as `other.0`, `other: &Self` as `&other.0`),
//   every other parameter as it came (`n: i32` as `n`);
// - the result, by the return type: `Self` wrapped in the newtype's
//   constructor, `::core::option::Option<Self>` and
//   `::core::result::Result<Self, …>` mapped into it (`.map(#Wrap)`),
//   `(Self, Self)` wrapped half by half; any other type, or none, as the
//   field type's method gives it;
// - a parameter of the method's own iterator type over the newtype's values
//   (`iter: I` for `<I: ::core::iter::Iterator<Item = Self>>`, or
//   `Item = &'a Self`) as an iterator over their fields
//   (`iter.map(|x| x.#Field)`, `iter.map(|x| &x.#Field)`).
//
// A trait with a type argument (`Shl<u32>`, `Sum<&'a Self>`) names it in
// terms of `Self`: the impl's header reads it with the newtype for `Self`,
// the forwarded call and the field type's bound with the field type. An
// impl whose argument names `#Lifetime` declares that lifetime of its own
// before the item's parameters.
//
// The field is `#Field` (`.0`, or `.value` of a braced newtype) and the
// constructor `#Name(#Before … #After)`, or `#Name { #Before … #After }` for
// braced fields, the markers' values in `#Before` and `#After`: what the
// impl context binds for the item's shape. A table's texts come in both
// forms, each lexed when an item first needs it.
//
// In a packed item, whose field takes no reference, the engine reads the
// field through a copy where a method borrows it (`&{ self.0 }`, and an
// iterator over references iterates over copies, for the field type's impl
// over values), and a `&mut self` method works on a copy that it writes
// back. The impl's header (generics, the field type's bound `#Inner: Trait`,
// the wrapper) is the impl context's (impl_context.hpp).
//
// The texts are Rust as templates take it (quote.hpp), lexed once per
// process: `#TraitCrate`, `#Inner` and `#Name` stand for the trait-crate path, the
// field type and the item's name, `#Field`, `#Before`, `#After` and `#Wrap`
// for the field's member and the constructor's parts; a placeholder of the derive's own (`#T`)
// takes the argument that the derive passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "frame/base.hpp"
#include "frame/quote.hpp"
#include "impl_context.hpp"

namespace abaq::forwarding {

// Where the path of an impl's trait comes from.
enum class TraitHome : std::uint8_t {
    TraitCrate,  // the trait library, through the trait-crate path: `#TraitCrate::Zero`
    CoreOps,     // the core library's operators: `::core::ops::Add`
    CoreIter,    // the core library's iterator traits: `::core::iter::Sum`
};

// The texts are C strings: a table is read once, when it is lexed.
struct ImplTable {
    TraitHome home = TraitHome::TraitCrate;
    const char* trait = "";  // `Zero`
    // The methods' signatures, in the trait's order: `fn zero() -> Self`.
    const char* const* methods = nullptr;
    std::size_t method_count = 0;
    // What the impl declares before its methods: `type Output = Self;`.
    const char* declares = "";
    // What the field type's bound adds to the trait's argument: `Output =
    // #Inner` makes it `#Inner: ::core::ops::Add<Output = #Inner>`.
    const char* bindings = "";
    // The trait's type argument in terms of `Self` (`u32`, `&#Lifetime
    // Self`), or none.
    const char* arg = "";
    // Bounds on the field type after its trait's: ` + ::core::ops::Add<Output
    // = #Inner>`.
    const char* more_bounds = "";

    constexpr ImplTable() = default;
    template <std::size_t N>
    constexpr ImplTable(TraitHome home_, const char* trait_, const char* const (&methods_)[N],
                        const char* declares_ = "", const char* bindings_ = "",
                        const char* arg_ = "", const char* more_bounds_ = "") noexcept
        : home(home_),
          trait(trait_),
          methods(methods_),
          method_count(N),
          declares(declares_),
          bindings(bindings_),
          arg(arg_),
          more_bounds(more_bounds_) {}
    // An impl without methods (a marker trait).
    constexpr ImplTable(TraitHome home_, const char* trait_) noexcept
        : home(home_), trait(trait_) {}
};

// A derive's impls, in the order it writes them.
struct DeriveTable {
    Derive derive = Derive::none;
    const ImplTable* impls = nullptr;
    std::size_t count = 0;

    template <std::size_t N>
    constexpr DeriveTable(Derive derive_, const ImplTable (&impls_)[N]) noexcept
        : derive(derive_), impls(impls_), count(N) {}
};

// The forms a table's texts take, by the item: a packed item's field read
// through copies, braced fields (`#Name { … }`), and the generated names
// renamed where the item's own names meet them (`local_names`), and the
// shape's parts written in where the newtype is a tuple of one field.
struct Form {
    bool packed = false;
    bool braced = false;
    bool renamed = false;
    // A tuple struct of one field, the common newtype: its texts name the
    // field `0` and the constructor `#Name` themselves, with no placeholder
    // of the shape's to expand.
    bool single = false;
};

// The most impls of one derive.
inline constexpr std::size_t max_impls = 8;

// A derive's impls lexed into templates, for plain items or packed ones, with
// fields in parentheses or in braces, and what the table tells the derive's checks (`ImplOptions`:
// whether a method borrows the field, and whether the newtype must be `Sized`).
class LexedDerive {
  public:
    LexedDerive(const DeriveTable& table, Form form) { lex(table, form); }
    LexedDerive() = default;
    // Lexes the templates of `table` into this record, made empty.
    void lex(const DeriveTable& table, Form form);

    const ImplOptions& options() const noexcept { return options_; }
    const Template& impl(std::size_t i) const noexcept { return impls_[i]; }
    const Template& bound(std::size_t i) const noexcept { return bounds_[i]; }

  private:
    ImplOptions options_;
    // NOLINTBEGIN(cppcoreguidelines-avoid-c-arrays): one per impl of the table
    Template impls_[max_impls];
    Template bounds_[max_impls];
    // NOLINTEND(cppcoreguidelines-avoid-c-arrays)
};

// A table that `lexed` does not know: a fault of the core.
[[noreturn]] void unknown_table();

// What the table tells the derive's checks (whether a method borrows the
// field, whether the newtype must be `Sized`), read from its signatures.
// `LexedDerive::options()` holds it for a lexed table.
ImplOptions options_of(const DeriveTable& table);

// The templates of `table`, one of tables.cpp's, for plain items or packed
// ones, with fields in parentheses or in braces: lexed the first time an
// item needs them, once per process.
const LexedDerive& lexed(const DeriveTable& table, Form form);

// The most tables.
inline constexpr std::size_t most_tables = 32;

// The table of `derive`, or none (for the tests: what a table says, they
// read there).
const DeriveTable* table_of(Derive derive) noexcept;

// The newtype forms of the two conversions (tables.cpp), whose enum forms
// are code (conversions/).
extern const DeriveTable from_primitive_newtype;
extern const DeriveTable to_primitive_newtype;

// A forwarding derive: its checks, then its impls.
void derive(const Item& item, const Host& host, const DeriveTable& table, Out& out,
            std::initializer_list<Arg> args = {});

// Writes the table's impls for the context's newtype, wrapped where the
// context wraps (a derive whose checks ran already).
void write(ImplContext& context, const DeriveTable& table, Out& out,
           std::initializer_list<Arg> args = {});

}  // namespace abaq::forwarding
