#include "frame/newtype.hpp"

#include "frame/abort.hpp"
#include "frame/messages.hpp"

namespace abaq {
namespace {

// The run inside the invisible groups that are all of `r`.
Range seen_through(const Tape& tape, Range r) noexcept {
    while (!r.empty() && tape.after(r.begin) == r.end && tape.is_group(r.begin, ABAQ_NONE))
        r = tape.inner(r.begin);
    return r;
}

// `::` at `i`: two `:` puncts, the first joint.
bool is_path_sep(const Tape& tape, std::uint32_t i, std::uint32_t end) noexcept {
    return i + 1 < end && tape.is_punct(i, ':') && tape.joint(i) && tape.is_punct(i + 1, ':');
}

// Whether the generic arguments that open at `i` close at the end of `r`:
// `<` and `>` counted, but the `>` of `->`, and groups skipped whole.
bool args_end_at(const Tape& tape, std::uint32_t i, Range r) noexcept {
    int depth = 0;
    for (std::uint32_t prev = no_token; i < r.end; prev = i, i = tape.after(i)) {
        if (tape.is_punct(i, '<')) ++depth;
        const bool arrow = prev != no_token && tape.is_punct(prev, '-') && tape.joint(prev);
        if (tape.is_punct(i, '>') && !arrow && --depth == 0) return tape.after(i) == r.end;
    }
    return false;
}

}  // namespace

bool is_marker(const Tape& tape, Range type) noexcept {
    const Range r = seen_through(tape, type);
    std::uint32_t i = r.begin;
    if (is_path_sep(tape, i, r.end)) i += 2;
    // Segments `a::b::PhantomData`, each an identifier; the last one is
    // followed by nothing or by its generic arguments, `<…>` or `::<…>`.
    while (i < r.end && tape.is_ident(i)) {
        const std::uint32_t segment = i++;
        const bool last = tape.is_word(segment, "PhantomData");
        if (i == r.end) return last;
        if (is_path_sep(tape, i, r.end)) {
            i += 2;
            if (i < r.end && tape.is_punct(i, '<')) return last && args_end_at(tape, i, r);
        } else {
            return last && tape.is_punct(i, '<') && args_end_at(tape, i, r);
        }
    }
    return false;
}

bool find_newtype(const Item& item, Newtype& newtype) {
    const Fields& fields = item.data.fields;
    if (item.data.kind != Data::Kind::Struct || fields.kind == Fields::Kind::Unit ||
        fields.size() == 0)
        return false;
    const View<Field> all = item.fields_of(fields);
    std::uint32_t values = 0;
    std::uint32_t value = 0;
    for (std::uint32_t k = 0; k < all.size(); ++k) {
        if (is_marker(*item.tape, all[k].ty)) continue;
        ++values;
        value = k;
    }
    // Markers alone: the one field is the value.
    if (values > 1 || (values == 0 && all.size() > 1)) return false;
    newtype.inner = item.trees(all[value].ty);
    newtype.field = value;
    newtype.braced = fields.kind == Fields::Kind::Named;
    newtype.markers = all.size() > 1;
    return true;
}

bool is_tuple_of_one(const Item& item, Trees& inner) {
    const Fields& fields = item.data.fields;
    if (item.data.kind != Data::Kind::Struct || fields.kind != Fields::Kind::Unnamed ||
        fields.size() != 1)
        return false;
    inner = item.trees(item.fields_of(fields)[0].ty);
    return true;
}

Newtype require_newtype(const Item& item) {
    Newtype newtype;
    if (!find_newtype(item, newtype)) abort_with(messages::not_a_newtype);
    return newtype;
}

}  // namespace abaq
