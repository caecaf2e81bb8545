/*
 * Writes the parts of a generated impl's header by copying token ranges of the input item and
 * adding what must stand between them. The `write_*` functions are callbacks that get their
 * `ImplGenerics` back through `self` and keep no results between calls. For an item that is not
 * generic, the attribute, parameter, argument and where parts write nothing. Both name searches
 * try the plain name first, then numbered ones, until no parameter of the item has it.
 */
#include "frame/generics.hpp"

namespace abaq {
namespace {

// `<` one `,` two `>`, each part the input trees that `part` picks.
template <class Part>
void angle_list(Out& out, const Item& item, Part part) {
    if (!item.is_generic()) return;  // the common case, decided without a view
    const View<GenericParam> params = item.params_of(item.generics);
    if (params.empty()) return;
    out.punct('<');
    for (const GenericParam& p : params) {
        if (params.position(p) != 0) out.punct(',');
        out.trees(*item.tape, part(p));
    }
    out.punct('>');
}

}  // namespace

void ImplGenerics::write_attrs(const void* self, Out& out) {
    static const StaticTemplate attrs{"#[automatically_derived]"};
    const auto& g = *static_cast<const ImplGenerics*>(self);
    if (g.item_.is_generic()) attrs.expand(out, {});
}

void ImplGenerics::write_params(const void* self, Out& out) {
    const auto& g = *static_cast<const ImplGenerics*>(self);
    angle_list(out, g.item_, [](const GenericParam& p) { return p.decl; });
}

void ImplGenerics::write_args(const void* self, Out& out) {
    const auto& g = *static_cast<const ImplGenerics*>(self);
    angle_list(out, g.item_, [](const GenericParam& p) { return p.name; });
}

// A bound is dropped when the item is not generic. A bare `where` without predicates does count as
// generic, so the bound is still written then.
void ImplGenerics::write_where(const void* self, Out& out) {
    const auto& g = *static_cast<const ImplGenerics*>(self);
    if (!g.item_.is_generic()) return;
    const Tape& tape = *g.item_.tape;
    const Range predicates = g.item_.generics.where_clause;
    if (predicates.empty() && g.bound_.is_none()) return;
    out.ident("where");
    out.trees(tape, predicates);
    if (g.bound_.is_none()) return;
    if (!predicates.empty()) {
        // Steps tree by tree, since the token just before the end may belong to a group. `T:
        // Copy,` already has its comma; `T: Copy` gets one before the bound.
        std::uint32_t last = predicates.begin;
        while (tape.after(last) != predicates.end) last = tape.after(last);
        if (!tape.is_punct(last, ',')) out.punct(',');
    }
    g.bound_.write(out);
}

namespace {

// Whether lifetime `name` (its quote and its word, or a `$lt:lifetime`
// fragment around them) is `'word`.
bool is_lifetime(const Tape& tape, Range name, Str word) noexcept {
    while (!name.empty() && tape.after(name.begin) == name.end &&
           tape.is_group(name.begin, ABAQ_NONE))
        name = tape.inner(name.begin);
    // The length is tested first, so an empty range gives false without a token being read.
    return name.end - name.begin == 2 && tape.is_punct(name.begin, '\'') &&
           tape.is_word(name.begin + 1, word);
}

}  // namespace

void ImplGenerics::write_lifetime(const void* self, Out& out) {
    const Item& item = static_cast<const ImplGenerics*>(self)->item_;
    auto used = [&item](Str name) {
        if (!item.is_generic()) return false;
        for (const GenericParam& p : item.params_of(item.generics)) {
            if (p.kind == GenericParam::Kind::Lifetime && is_lifetime(*item.tape, p.name, name))
                return true;
        }
        return false;
    };
    Text name;
    name << 'a';
    // An item that declares `'a` and `'a0` gets `'a1`.
    for (std::uint32_t n = 0; used(name.str()); ++n) {
        name.clear();
        name << 'a' << n;
    }
    out.punct('\'', true);
    out.ident(name.str());
}

// Repeats the search behind `lifetime()`, so the declared name matches its uses. As the lifetime
// comes first, a comma can precede each parameter; without parameters the result is `<'a>`.
void ImplGenerics::write_lifetime_params(const void* self, Out& out) {
    const auto& g = *static_cast<const ImplGenerics*>(self);
    out.punct('<');
    write_lifetime(self, out);
    if (g.item_.is_generic()) {
        for (const GenericParam& p : g.item_.params_of(g.item_.generics)) {
            out.punct(',');
            out.trees(*g.item_.tape, p.decl);
        }
    }
    out.punct('>');
}

bool relaxes_a_bound(const Item& item) noexcept {
    if (!item.is_generic()) return false;
    const Tape& tape = *item.tape;
    // `?` stands in generics only before a bound that it relaxes.
    for (const Range r : {item.generics.params, item.generics.where_clause}) {
        // Goes token by token, not by `tape.after`, so that a `?` inside a group, as in `T:
        // (?Sized)`, is found too.
        for (std::uint32_t i = r.begin; i != r.end; ++i) {
            if (tape.is_punct(i, '?')) return true;
        }
    }
    return false;
}

// Const parameters count as used, lifetimes do not. The result views `storage`, which must stay
// unchanged while the name is in use.
Ident fresh_type_param(const Item& item, Str preferred, Text& storage) {
    auto used = [&item](Str name) {
        for (const GenericParam& p : item.params_of(item.generics)) {
            if (p.kind != GenericParam::Kind::Lifetime && item.tape->is_word(p.name.begin, name))
                return true;
        }
        return false;
    };
    storage.clear();
    storage << preferred;
    for (std::uint32_t n = 0; used(storage.str()); ++n) {
        storage.clear();
        storage << preferred << n;
    }
    return Ident{storage.str()};
}

}  // namespace abaq
