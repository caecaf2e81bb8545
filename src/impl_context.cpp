#include "impl_context.hpp"

#include "frame/abort.hpp"

namespace abaq {
namespace {

// The names that the generated code binds: parameters, locals and closure
// arguments, each with what it becomes in an item whose own names it would
// meet. A tuple or unit struct and a const parameter are in scope where the
// item's impls stand, and a binding cannot shadow them (E0530): an item
// named `n`, or with a `const n: usize`, gets `abaq_n` for `n` and the like
// for every other name here. (A user's item elsewhere in scope of such a name
// still clashes: no stable span hides an item from a binding.) A generated
// name missing here is a fault of the core (`local_name`).
struct LocalName {
    Str plain;
    Str renamed;
};
// clang-format off
constexpr LocalName local_names[] = {
    {"n", "abaq_n"},         {"x", "abaq_x"},         {"y", "abaq_y"},
    {"s", "abaq_s"},         {"radix", "abaq_radix"}, {"a", "abaq_a"},
    {"b", "abaq_b"},         {"other", "abaq_other"}, {"base", "abaq_base"},
    {"v", "abaq_v"},         {"exp", "abaq_exp"},     {"iter", "abaq_iter"},
    {"field", "abaq_field"}, {"values", "abaq_values"}, {"index", "abaq_index"},
    {"value", "abaq_value"},
};
// clang-format on

// `0` of `self.0`.
const Template& first_field() {
    static const StaticTemplate zero{"0"};
    return zero.get();
}

// The member of field `k`: its name, or its place (`1`).
void member(Out& out, const Item& item, const Field& field, std::uint32_t k) {
    if (field.ident != no_token) {
        out.tree(*item.tape, field.ident);
        return;
    }
    char digits[12];  // NOLINT(cppcoreguidelines-avoid-c-arrays): a u32 in decimal
    std::size_t n = sizeof digits;
    do {
        digits[--n] = static_cast<char>('0' + k % 10);
        k /= 10;
    } while (k != 0);
    out.literal(Str(digits + n, sizeof digits - n));
}

// `value:` for a braced field, nothing for a tuple's.
void label(Out& out, const Item& item, const Field& field) {
    if (field.ident == no_token) return;
    out.tree(*item.tape, field.ident);
    out.punct(':');
}

// Whether `word` is one of the generated names.
bool is_local_name(Str word) noexcept {
    for (const LocalName& local : local_names)
        if (word == local.plain) return true;
    return false;
}

// Whether a name that `item` puts in scope where its impls stand, and that
// a binding cannot shadow, is one of the generated ones: the item's own as a
// tuple or unit struct, or a const parameter's. (A raw identifier's text is
// its word: `r#n` is `n`.)
bool meets_local_names(const Item& item) {
    const Tape& tape = *item.tape;
    if (item.data.kind == Data::Kind::Struct && item.data.fields.kind != Fields::Kind::Named &&
        is_local_name(tape.text(item.ident)))
        return true;
    if (item.generics.list.size() == 0) return false;
    for (const GenericParam& p : item.params_of(item.generics)) {
        if (p.kind == GenericParam::Kind::Const && is_local_name(tape.text(p.name.begin)))
            return true;
    }
    return false;
}

}  // namespace

Str local_name(Str plain, bool renamed) {
    for (const LocalName& local : local_names) {
        if (plain == local.plain) return renamed ? local.renamed : plain;
    }
    Text message;
    message << "a generated name that is not among the local names: `" << plain << '`';
    internal_error(static_cast<Text&&>(message));
}

// Each result is built in place, its checks in their order.
ImplContext::Checked ImplContext::check(const Item& item, const Host& host, CheckOrder kind) {
    switch (kind) {
        case CheckOrder::PathThenShape: {
            Checked c{kind, AbaqTraits::read(item, host), false, Newtype{}};
            c.newtype = find_newtype(item, c.shape);
            return c;
        }
        case CheckOrder::ShapeThenPath: {
            const Newtype shape = require_newtype(item);
            return Checked{kind, AbaqTraits::read(item, host), true, shape};
        }
        case CheckOrder::ShapeOnly: return Checked{kind, AbaqTraits{}, true, require_newtype(item)};
        case CheckOrder::PathOnly: {
            // Any item will do; only a tuple of one field is bounded, as it
            // was before newtypes of other shapes were known.
            Checked c{kind, AbaqTraits::read(item, host), false, Newtype{}};
            c.newtype = is_tuple_of_one(item, c.shape.inner);
            return c;
        }
    }
    return Checked{};
}

ImplContext::ImplContext(const Item& item, const Host& host, const ImplOptions& options)
    : item_(item),
      checked_(check(item, host, check_order_of(options.derive))),
      field_(options.borrows_field && checked_.newtype ? FieldRead(item) : FieldRead()),
      renames_locals_(meets_local_names(item)),
      bound_sized_(options.self_size == SelfSize::Sized && relaxes_a_bound(item)),
      generics_(item, checked_.newtype ? Value(bound_) : Value::none()),
      // In the order of `Shared`; what the context does not have is not
      // given, so that no template can name it.
      shared_{{{has_path(), checked_.traits},
               {true, item.name()},
               {checked_.newtype, checked_.shape.inner},
               {true, Ident{options.trait}},
               {true, generics_.attrs()},
               {true, generics_.params()},
               {true, generics_.args()},
               {true, generics_.where()},
               {checked_.newtype, first_field()},
               {checked_.newtype, Value::none()},
               {checked_.newtype, Value::none()},
               {checked_.newtype, item.name()},
               {true, generics_.lifetime()},
               {true, generics_.lifetime_params()}}} {
    const Newtype& shape = checked_.shape;
    if (!checked_.newtype || shape.is_tuple_of_one()) return;
    // The markers' values, `::core::marker::PhantomData`, before and after
    // the value, in the fields' order (which braced fields need not keep).
    static const StaticTemplate marker{"::core::marker::PhantomData"};
    const View<Field> fields = item.fields_of(item.data.fields);
    for (std::uint32_t k = 0; k < fields.size(); ++k) {
        if (k == shape.field) continue;
        Out& to = k < shape.field ? before_ : after_;
        if (k > shape.field) to.punct(',');
        label(to, item, fields[k]);
        marker.expand(to, {});
        if (k < shape.field) to.punct(',');
    }
    label(before_, item, fields[shape.field]);
    member(member_, item, fields[shape.field], shape.field);
    shared_.set(Shared::Field, member_);
    shared_.set(Shared::Before, before_);
    shared_.set(Shared::After, after_);
    // Where a function is needed: `|x| #Name(#Before x #After)`, with braces
    // for braced fields.
    static const StaticTemplate parens{"|#x| #Name(#Before #x #After)"};
    static const StaticTemplate braces{"|#x| #Name { #Before #x #After }"};
    (shape.braced ? braces : parens).expand(wrap_, shared_, {{"x", local("x")}});
    shared_.set(Shared::Wrap, wrap_);
}

void ImplContext::set_bound(const Template& bound) {
    static const StaticTemplate copy{", #Inner: ::core::marker::Copy"};
    static const StaticTemplate sized{", #Inner: ::core::marker::Sized"};
    // Only a generic item's impls have a where clause.
    if (!checked_.newtype || !item_.is_generic()) return;
    bound_.clear();
    bound.expand(bound_, shared_, {});
    if (field_.copies) copy.expand(bound_, shared_, {});
    if (bound_sized_) sized.expand(bound_, shared_, {});
}

}  // namespace abaq
