// What a derive does after its item parsed, but for writing its methods: the
// checks before the generator, in the order that decides which message an
// item with two faults gets (`CheckOrder`), and then what every impl it
// writes shares: the trait-crate path, the field type, the impl's header
// with its generics and the field type's bound, and the wrapper.
//
//     ImplContext context(item, host, {Derive::Unsigned, "Unsigned"});
//     static const StaticTemplate impl{"#Attrs impl #Params #TraitCrate::Unsigned for #Name #Args
//     #Where
//     {}"}; context.write(out, impl);
#pragma once

#include <cstdint>
#include <initializer_list>

#include "entry.hpp"
#include "frame/abaq_traits.hpp"
#include "frame/generics.hpp"
#include "frame/newtype.hpp"
#include "frame/quote.hpp"

namespace abaq {

// The orders of a derive's checks, by their steps.
enum class CheckOrder : std::uint8_t {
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

// Each derive's order of checks, as the derive list gives it (derives that
// share one are cases with the same branch).
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses,bugprone-branch-clone)
constexpr CheckOrder check_order_of(Derive derive) noexcept {
    switch (derive) {
#define ABAQ_DERIVE(name, generator, description, checks) \
    case Derive::name: return CheckOrder::checks;
        ABAQ_DERIVE_LIST
#undef ABAQ_DERIVE
        case Derive::none: break;
    }
    return CheckOrder::ShapeThenPath;
}
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses,bugprone-branch-clone)

// Whether the trait's methods need the newtype to be `Sized`: they take or
// return it by value, and the trait does not require `Sized` itself (the core
// library's operators), so the field type's bound does not imply it.
enum class SelfSize : std::uint8_t { Any, Sized };

// What a derive tells its context about the impls it writes.
struct ImplOptions {
    Derive derive = Derive::FromPrimitive;
    // The trait, `#Trait`.
    Str trait;
    // Its methods take a reference to the field: in a packed item they read
    // it through a copy (`copies_field()`), and a generic one bounds the
    // field type by `Copy`.
    bool borrows_field = false;
    // `SelfSize::Sized`: an item that relaxes a parameter (`T: ?Sized`) gets
    // `#Inner: ::core::marker::Sized` after the bound.
    SelfSize self_size = SelfSize::Any;
};

// Runs the derive's checks (each may abort) and holds what its templates
// share: `#Attrs #Params #Name #Args #Where` (the impl's header), `#Trait`,
// `#TraitCrate` where the checks read the trait-crate path, and for a
// newtype `#Inner` and the field's reads and constructor: `#Field`, `#Before`,
// `#After` and `#Wrap` (quote.hpp), made for its shape:
//
//     struct M(f64);                    `self.0`      `M(v)`     `.map(M)`
//     struct M { value: f64 }           `self.value`  `M { value: v }`
//                                                     `.map(|x| M { value: x })`
//     struct L<U>(f64, PhantomData<U>)  `self.0`      `L(v, ::core::marker::PhantomData)`
//                                                     `.map(|x| L(x, ::core::marker::PhantomData))`
// The spelling of `plain`, a name that the generated code binds (a
// parameter, a local, a closure argument: `n`, `other`, `field`, …), renamed
// or not (impl_context.cpp lists them, each with its renamed spelling).
Str local_name(Str plain, bool renamed);

class ImplContext {
  public:
    ImplContext(const Item& item, const Host& host, const ImplOptions& options);
    // The shared arguments point at this record: it stays where it is made.
    ImplContext(const ImplContext&) = delete;
    ImplContext& operator=(const ImplContext&) = delete;
    ImplContext(ImplContext&&) = delete;
    ImplContext& operator=(ImplContext&&) = delete;
    ~ImplContext() = default;

    const Item& item() const noexcept { return item_; }
    const AbaqTraits& traits() const noexcept { return checked_.traits; }
    // Whether the item is a newtype, and its field type.
    bool newtype() const noexcept { return checked_.newtype; }
    Trees inner() const noexcept { return checked_.shape.inner; }
    // Whether the newtype's fields are braced: its templates are the braced
    // ones (`#Name { #Before … #After }`).
    bool braced() const noexcept { return checked_.shape.braced; }
    // Whether the newtype is a tuple struct of one field (no markers).
    bool single_field() const noexcept {
        return checked_.newtype && checked_.shape.is_tuple_of_one();
    }
    // Whether the methods read the field through a copy (a packed item of a
    // derive that borrows the field, `FieldRead::copies`).
    bool copies_field() const noexcept { return field_.copies; }
    // Whether the item's own names meet a generated name (`local_names`):
    // its generated names are then the renamed ones.
    bool renames_locals() const noexcept { return renames_locals_; }
    // A generated name as this item spells it.
    Ident local(Str plain) const { return Ident{local_name(plain, renames_locals_)}; }

    // The shared arguments, for `Template::expand`.
    const SharedArgs& shared() const noexcept { return shared_; }

    // The impls written next bound the field type by `bound`, expanded with
    // the shared arguments (`#Inner: #TraitCrate::Zero`), in their where
    // clause. A newtype's impls need one; the item's own predicates come
    // first, the field type's `Copy` and `Sized` where needed after.
    void set_bound(const Template& bound);

    // Writes what `build(out)` writes, wrapped where the checks read a path.
    template <class F>
    void write(Out& out, const F& build) const {
        if (has_path()) {
            checked_.traits.wrap(out, emit(build));
        } else {
            build(out);
        }
    }
    // Writes `impl` with the shared arguments and `args`, wrapped where the
    // checks read a path.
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
        CheckOrder kind = CheckOrder::ShapeThenPath;
        AbaqTraits traits;
        bool newtype = false;
        Newtype shape;
    };
    static Checked check(const Item& item, const Host& host, CheckOrder kind);
    bool has_path() const noexcept { return checked_.kind != CheckOrder::ShapeOnly; }

    const Item& item_;
    Checked checked_;
    FieldRead field_;
    bool renames_locals_;
    bool bound_sized_;  // the bound is followed by `#Inner: Sized`
    Out bound_;         // the field type's bound, for a generic newtype
    ImplGenerics generics_;
    // The reads and the constructor of a newtype of another shape than a
    // tuple of one field (which needs none of them).
    Out member_;
    Out before_;
    Out after_;
    Out wrap_;
    SharedArgs shared_;
};

}  // namespace abaq
