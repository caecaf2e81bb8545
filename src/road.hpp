// The road of one derive after its item parsed: the checks before the
// generator, in the order that decides which message an item with two faults
// gets, and what every template of the derive then shares.
//
//     static const Template impl{"#Attrs impl #Params #P::Abaq for #Name #Args #Where { … }"};
//     Road(item, host, {Derive::Abaq, "Abaq"}).write(out, impl);
#pragma once

#include <cstdint>
#include <initializer_list>

#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/generics.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq {

// The roads, by their steps in order.
enum class RoadKind : std::uint8_t {
    // Trait-crate path; newtype recognition, optional (an item without a
    // field type takes the derive's enum form); build; wrap.
    PathThenShape,
    // Newtype recognition, required; trait-crate path; build; wrap.
    ShapeThenPath,
    // Newtype recognition, required; build. No trait-crate path is read (the
    // impls name their traits by absolute paths) and nothing is wrapped.
    ShapeOnly,
    // Trait-crate path; build; wrap. No shape check: any item will do, and a
    // newtype's field type gets the bound.
    PathOnly,
};

// Each derive's road, as the derive list gives it (derives that share a road
// are cases with the same branch).
// The derive list:
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses,bugprone-branch-clone)
constexpr RoadKind road_of(Derive derive) noexcept {
    switch (derive) {
#define ABAQ_DERIVE(name, generator, description, road) \
    case Derive::name: return RoadKind::road;
        ABAQ_DERIVE_LIST
#undef ABAQ_DERIVE
        case Derive::none: break;
    }
    return RoadKind::ShapeThenPath;
}
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses,bugprone-branch-clone)

// Whether the trait's methods need the newtype to be `Sized`: they take or
// return it by value, and the trait does not require `Sized` itself (the core
// library's operators), so the field type's bound does not imply it.
enum class SelfSize : std::uint8_t { Any, Sized };

// What a derive tells its road about the impls it writes.
struct Impls {
    Derive derive = Derive::FromPrimitive;
    // The trait, `#Trait` (AbaqOps: the first of its five, see `Road::set_trait`).
    Str trait;
    // Its methods take a reference to the field, `&#self_field` (or, for the
    // assigning operators, `&mut` to a copy where `copies_field()`): the road
    // binds `#self_field` and `#other_field` (`FieldRead`), and a generic
    // packed item adds the field type's `Copy` bound.
    bool borrows_field = false;
    // What the field type must implement, written after the item's own
    // predicates; `#Inner: #P::#Trait` when none is given.
    const Template* bound = nullptr;
    // `SelfSize::Sized`: an item that relaxes a parameter (`T: ?Sized`) gets
    // `#Inner: ::core::marker::Sized` after the bound.
    SelfSize self_size = SelfSize::Any;
};

// Runs the steps of the derive's road (each may abort) and holds what its
// templates share: `#Attrs #Params #Name #Args #Where` (the impl's header),
// `#Trait`, `#P` where the road reads the trait-crate path, `#Inner` for a
// newtype, and `#self_field #other_field` for a derive that borrows the field.
class Road {
  public:
    Road(const Item& item, const Host& host, const Impls& impls);
    // The shared arguments point at this record: it stays where it is made.
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;
    Road(Road&&) = delete;
    Road& operator=(Road&&) = delete;
    ~Road() = default;

    const Item& item() const noexcept { return item_; }
    const AbaqTraits& traits() const noexcept { return checked_.traits; }
    // Whether the item is a newtype, and its field type.
    bool newtype() const noexcept { return checked_.newtype; }
    Trees inner() const noexcept { return checked_.inner; }
    // Whether the methods read the field through a copy (a packed item of a
    // derive that borrows the field, `FieldRead::copies`).
    bool copies_field() const noexcept { return field_.copies; }

    // The shared arguments, for `Template::expand`.
    const SharedArgs& shared() const noexcept { return shared_; }

    // The impls written next bound the field type by `bound` (a derive that
    // writes impls of several traits).
    void set_bound(const Template& bound) noexcept { bound_ = &bound; }

    // Writes what `build(out)` writes, wrapped where the road wraps.
    template <class F>
    void write(Out& out, const F& build) const {
        if (has_path()) {
            checked_.traits.wrap(out, emit(build));
        } else {
            build(out);
        }
    }
    // Writes `impl` with the shared arguments and `args`, wrapped where the
    // road wraps.
    void write(Out& out, const Template& impl, std::initializer_list<Arg> args = {}) const {
        if (has_path()) {
            checked_.traits.wrap(out, emit([&](Out& o) { impl.expand(o, shared_, args); }));
        } else {
            impl.expand(out, shared_, args);
        }
    }

  private:
    // The results of the checks.
    struct Checked {
        RoadKind kind = RoadKind::ShapeThenPath;
        AbaqTraits traits;
        bool newtype = false;
        Trees inner;
    };
    static Checked check(const Item& item, const Host& host, RoadKind kind);
    bool has_path() const noexcept { return checked_.kind != RoadKind::ShapeOnly; }

    static void write_bound(const void* self, Out& out);

    const Item& item_;
    Checked checked_;
    bool borrows_;  // a newtype whose field the methods borrow
    FieldRead field_;
    const Template* bound_;
    bool bound_sized_;  // the bound is followed by `#Inner: Sized`
    ImplGenerics generics_;
    SharedArgs shared_;
};

}  // namespace abaq
