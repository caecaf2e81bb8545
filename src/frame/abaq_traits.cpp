#include "frame/abaq_traits.hpp"

#include "frame/abort.hpp"
#include "frame/literal.hpp"
#include "frame/messages.hpp"
#include "frame/words.hpp"

namespace abaq {
namespace {

// The literal of `#[abaq_traits = "…"]`: exactly one string literal token,
// looking through invisible groups left by macro fragments.
std::uint32_t string_value(const Tape& tape, Range value) {
    // Each round strips one group that spans the whole value, so nested ones go too; a group with
    // tokens after it stays and fails the test below.
    while (!value.empty() && tape.after(value.begin) == value.end &&
           tape.is_group(value.begin, ABAQ_NONE))
        value = tape.inner(value.begin);
    if (value.empty() || tape.after(value.begin) != value.end || !tape.is_literal(value.begin))
        return no_token;
    return value.begin;
}

// Aborts when `value`, which the host may take as an identifier, cannot name
// the trait crate as the first segment of a path. `_` and the keywords are
// identifiers to the compiler but cannot; of the keywords that start paths,
// `crate`, `self` and `super` can (the trait library imported at the crate's
// root, in the item's module or in its parent), `Self` cannot (it names a
// type, in which no trait is found). A keyword of later editions only is a
// crate's name in earlier ones, and named raw in every one.
void require_crate_name(Str value) {
    if (value == Str("crate") || value == Str("self") || value == Str("super")) return;
    if (value == Str("_")) abort_with(messages::invalid_identifier(value));
    if (is_keyword(value) && !is_later_keyword(value)) abort_with(messages::keyword_value(value));
}

// Writes the name of `part` (an identifier, `'a` for a lifetime) in
// backquotes.
void quoted(Text& out, const Tape& tape, Range part) {
    out << '`';
    if (tape.is_punct(part.begin)) out << '\'';
    display(out, tape, part.end - 1);
    out << '`';
}

// Where attribute `k` of the item's array stands that is not the item's,
// for the message: a generic parameter, a variant or a field (its
// attributes or its type), or elsewhere inside the item.
void describe_part(Text& out, const Item& item, std::uint32_t k) {
    const Tape& tape = *item.tape;
    auto in = [k](Run run) { return k >= run.begin && k < run.end; };
    const std::uint32_t pound = item.attributes[k].pound;
    auto field_holds = [&](const Field& f) {
        return in(f.attrs) || (pound >= f.ty.begin && pound < f.ty.end);
    };
    auto field = [&](const View<Field>& fields, const Field& f) {
        out << messages::part::field;
        if (f.ident != no_token) {
            quoted(out, tape, Range{f.ident, f.ident + 1});
        } else {
            out << fields.position(f);
        }
    };
    for (const GenericParam& p : item.params_of(item.generics)) {
        if (!in(p.attrs)) continue;
        out << messages::part::generic_parameter;
        quoted(out, tape, p.name);
        return;
    }
    const View<Field> fields = item.fields_of(item.data.fields);
    for (const Field& f : fields) {
        if (!field_holds(f)) continue;
        field(fields, f);
        return;
    }
    for (const Variant& v : item.variants_of(item.data)) {
        const Range name{v.ident, v.ident + 1};
        if (in(v.attrs)) {
            out << messages::part::variant;
            quoted(out, tape, name);
            return;
        }
        const View<Field> of_variant = item.fields_of(v);
        for (const Field& f : of_variant) {
            if (!field_holds(f)) continue;
            field(of_variant, f);
            out << messages::part::of_variant;
            quoted(out, tape, name);
            return;
        }
    }
    out << messages::part::inside;
}

// Aborts when a helper attribute stands anywhere in the item but on the
// item itself (the first such in source order): it would configure nothing.
// The compiler takes it there, as the attribute is the derive's.
void refuse_misplaced(const Item& item) {
    const Tape& tape = *item.tape;
    const auto all = static_cast<std::uint32_t>(item.attributes.size());
    for (std::uint32_t k = 0; k < all; ++k) {
        if ((k >= item.attrs.begin && k < item.attrs.end) ||
            !path_is(tape, item.attributes[k], "abaq_traits"))
            continue;
        Text part;
        describe_part(part, item, k);
        abort_with(messages::misplaced_attribute(part.str()));
    }
}

// The item's own helper attribute, the first that decides: its value and
// its literal's span.
struct ExplicitPath {
    Text value;
    SpanId span = call_site;
    bool given = false;
};

ExplicitPath explicit_path(const Item& item, const Host& host) {
    const Tape& tape = *item.tape;
    for (const Attribute& attr : item.attrs_of(item)) {
        if (!path_is(tape, attr, "abaq_traits")) continue;
        const std::uint32_t literal =
            attr.form == Attribute::Form::NameValue ? string_value(tape, attr.args) : no_token;
        Text value;
        if (literal == no_token || !string_literal_value(tape.text(literal), value))
            abort_with(messages::attribute_not_a_str);
        require_crate_name(value.str());
        Str rejected;
        if (!host.make_ident(value.str(), tape.span(literal), rejected)) abort_with(rejected);
        return ExplicitPath{static_cast<Text&&>(value), tape.span(literal), true};
    }
    return ExplicitPath{};
}

}  // namespace

AbaqTraits AbaqTraits::read(const Item& item, const Host& host) {
    ExplicitPath path = explicit_path(item, host);
    refuse_misplaced(item);
    AbaqTraits traits;
    if (path.given) {
        traits.raw_ = is_later_keyword(path.value.str());
        traits.value_ = static_cast<Text&&>(path.value);
        traits.span_ = path.span;
        traits.explicit_ = true;
    }
    return traits;
}

void AbaqTraits::wrap(Out& out, Value output) const {
    if (explicit_) {
        output.write(out);
    } else {
        anon_const_trick(out, output);
    }
}

void anon_const_trick(Out& out, Value output) {
    static const StaticTemplate wrapper{R"(
        const _: () = {
            extern crate abaq_traits as _abaq_traits;
            #body
        };
    )"};
    wrapper.expand(out, {{"body", output}});
}

}  // namespace abaq
