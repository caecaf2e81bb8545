// The item model: what the parser makes of the item that carries a derive.
// It holds indices and ranges into the input tape (token.hpp), nothing
// copied. The derives read the attributes, the identifier and the data;
// visibility and generics are parsed (so that every item the compiler
// accepts is consumed) and kept as ranges.
//
// Attributes, fields, variants and generic parameters of the whole item live
// in four arrays of the `Item`; an owner names its run of them by a `Run`
// range, and a `View` of that run is how the derives walk it:
//
//     for (const Variant& v : item.variants_of(item.data)) …
//     for (const Field& f : item.fields_of(v)) …
#pragma once

#include <cstdint>

#include "frame/base.hpp"
#include "frame/token.hpp"

namespace abaq {

// A run of elements of one of the item's arrays.
struct Run {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::uint32_t size() const noexcept { return end - begin; }
};

// Checked builds (ABAQ_CHECKS: the tests, the sanitizer and fuzz builds)
// check every view against its array and raise a misuse as an internal
// error. build.rs does not define it: the crate's core is compiled at -O0
// for every dev build of a user's crate, where NDEBUG is not set either, and
// its invocations should not pay for checks that only the tests need.
#ifdef ABAQ_CHECKS
inline constexpr bool checked_views = true;
#else
inline constexpr bool checked_views = false;
#endif

// A view used outside its run, or made of a run outside its array.
[[noreturn]] void view_out_of_bounds(std::uint32_t at, std::uint32_t size);

// A run of one of the item's arrays. Positions count from the run's first
// element: `v[k]`, and `v.position(e)` for an element that a loop holds
// (numbering, messages).
template <class T>
class View {
  public:
    View(const Buf<T>& all, Run run) : size_(run.size()) {
        if constexpr (checked_views)
            if (run.begin > run.end || run.end > all.size())
                view_out_of_bounds(run.end, static_cast<std::uint32_t>(all.size()));
        first_ = all.data() + run.begin;
    }

    const T* begin() const noexcept { return first_; }
    const T* end() const noexcept { return first_ + size_; }
    std::uint32_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    const T& operator[](std::uint32_t k) const {
        if constexpr (checked_views)
            if (k >= size_) view_out_of_bounds(k, size_);
        return first_[k];
    }
    std::uint32_t position(const T& element) const {
        if constexpr (checked_views) {
            // Compared as addresses: pointers into another array have no
            // order against this one's, and such an element no position here.
            // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): see above
            const auto at = reinterpret_cast<std::uintptr_t>(&element);
            const auto first = reinterpret_cast<std::uintptr_t>(first_);
            // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
            if (at < first || at - first >= std::uintptr_t{size_} * sizeof(T))
                view_out_of_bounds(size_, size_);
        }
        return static_cast<std::uint32_t>(&element - first_);
    }

  private:
    const T* first_ = nullptr;
    std::uint32_t size_ = 0;
};

struct Attribute {
    enum class Form : std::uint8_t {
        Path,       // #[path]
        List,       // #[path(...)], #[path[...]], #[path{...}]
        NameValue,  // #[path = value]
        Other,      // any other tokens after the path
    };
    std::uint32_t pound = 0;  // the `#`
    Range path;               // the path's tokens
    Form form = Form::Path;
    Range args;  // List: the delimited group; NameValue: the value; Other: the rest
};

struct Field {
    Run attrs;
    Range vis;
    std::uint32_t ident = no_token;  // named fields only
    Range ty;                        // the type as written
};

struct Fields {
    enum class Kind : std::uint8_t { Named, Unnamed, Unit };
    Kind kind = Kind::Unit;
    Run fields;
    std::uint32_t size() const noexcept { return fields.size(); }
};

struct Variant {
    Run attrs;
    Range vis;
    std::uint32_t ident = 0;
    Fields fields;
    bool has_discriminant = false;
    Range discriminant;
};

struct Data {
    enum class Kind : std::uint8_t { Struct, Enum, Union };
    Kind kind = Kind::Struct;
    Fields fields;  // struct (any kind) and union (named)
    Run variants;   // enum
};

// One generic parameter of the item: `'a: 'b`, `T: Copy = f64`,
// `const N: usize = 4`.
struct GenericParam {
    enum class Kind : std::uint8_t { Lifetime, Type, Const };
    Kind kind = Kind::Type;
    Run attrs;
    Range name;  // `'a` (two tokens), `T`, `N`
    Range decl;  // the parameter without its attributes and its default
};

struct Generics {
    Range params;  // between `<` and `>`, without them
    Run list;      // the parameters, one by one
    bool has_where = false;
    Range where_clause;  // after `where`, without it
};

struct Item {
    const Tape* tape = nullptr;
    Run attrs;
    Range vis;
    std::uint32_t keyword = 0;  // `struct`, `enum` or `union`
    std::uint32_t ident = 0;
    Generics generics;
    Data data;

    // Written by the parser, read through the views below.
    Buf<Attribute> attributes;
    Buf<Field> fields;
    Buf<Variant> variants;
    Buf<GenericParam> params;

    // The runs that the item's parts name, to walk: `attrs_of(item)`,
    // `attrs_of(field)`, `fields_of(item.data.fields)`, `fields_of(variant)`.
    template <class Owner>
    View<Attribute> attrs_of(const Owner& owner) const {
        return View<Attribute>(attributes, owner.attrs);
    }
    View<Field> fields_of(const Fields& f) const { return View<Field>(fields, f.fields); }
    View<Field> fields_of(const Variant& v) const { return fields_of(v.fields); }
    View<Variant> variants_of(const Data& d) const { return View<Variant>(variants, d.variants); }
    View<GenericParam> params_of(const Generics& g) const {
        return View<GenericParam>(params, g.list);
    }

    // Generic parameters or a where clause: impls carry the item's generics.
    bool is_generic() const noexcept { return generics.list.size() != 0 || generics.has_where; }

    // The item's identifier, for templates.
    Trees name() const noexcept { return Trees{tape, Range{ident, ident + 1}}; }
    // The trees of `r`, for templates.
    Trees trees(Range r) const noexcept { return Trees{tape, r}; }
};

// The path is exactly the one identifier `name`: no leading `::`, one
// segment, no generic arguments; raw or not (`#[r#repr(u8)]` is `repr`).
bool path_is(const Tape& tape, const Attribute& attr, Str name) noexcept;

// What the item's `#[repr(...)]` attributes say (all of them, in order):
// the integer type that holds an enum's discriminants, and whether the
// fields are packed (`packed` or `packed(N)`), so that no reference to a
// field may be taken.
struct Repr {
    Str int_type;  // `u8` … `u128`, `isize`, `usize`; empty when none is named
    bool packed = false;

    // `u128` or `i128`: a discriminant may lie outside the 64-bit ranges.
    bool is_128() const noexcept { return int_type == Str("u128") || int_type == Str("i128"); }
};
Repr read_repr(const Item& item);

// Identifier `i` as Rust displays it (`r#` prefixed when raw), for messages.
void display(Text& out, const Tape& tape, std::uint32_t i);

struct ParseError {
    Text message;
    SpanId span = call_site;  // the token where parsing failed
};

// Parses the whole tape as a derive input (struct, enum or union with its
// attributes, visibility and generics); trailing tokens are an error.
// Returns false and fills `error` when the input is not such an item.
bool parse_item(const Tape& tape, Item& item, ParseError& error);

// The compile-error tokens for a parse failure:
// `::core::compile_error! { "message" }`, every token at the error's span.
void compile_error(Out& out, const ParseError& error);

}  // namespace abaq
