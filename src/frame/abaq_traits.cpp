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
    while (!value.empty() && tape.after(value.begin) == value.end &&
           tape.is_group(value.begin, ABAQ_NONE))
        value = tape.inner(value.begin);
    if (value.empty() || tape.after(value.begin) != value.end || !tape.is_literal(value.begin))
        return no_token;
    return value.begin;
}

// Aborts when `value`, which the host may take as an identifier, cannot name
// the trait crate as the first segment of a path. `_` and the keywords are identifiers
// to the compiler but cannot; of the keywords that start paths, `crate`,
// `self` and `super` can (the trait library imported at the crate's root, in
// the item's module or in its parent), `Self` cannot (it names a type, in
// which no trait is found).
void require_crate_name(Str value) {
    if (value == Str("crate") || value == Str("self") || value == Str("super")) return;
    if (value == Str("_")) abort_with(messages::invalid_identifier(value));
    if (is_keyword(value)) abort_with(messages::keyword_value(value));
}

// The item's own helper attribute, the first that decides.
AbaqTraits explicit_path(const Item& item, const Host& host) {
    const Tape& tape = *item.tape;
    for (const Attribute& attr : item.attrs_of(item)) {
        if (!path_is(tape, attr, "abaq_traits")) continue;
        const std::uint32_t literal =
            attr.form == Attribute::Form::NameValue ? string_value(tape, attr.args) : no_token;
        AbaqTraits traits;
        if (literal == no_token || !string_literal_value(tape.text(literal), traits.value))
            abort_with(messages::attribute_not_a_str);
        require_crate_name(traits.value.str());
        Str rejected;
        if (!host.make_ident(traits.value.str(), tape.span(literal), rejected))
            abort_with(rejected);
        traits.ident = Ident{traits.value.str(), tape.span(literal)};
        traits.explicit_ = true;
        return traits;
    }
    return AbaqTraits{};
}

}  // namespace

AbaqTraits AbaqTraits::new_(const Item& item, const Host& host) {
    return explicit_path(item, host);
}

void AbaqTraits::wrap(Out& out, Value output) const {
    if (explicit_) {
        output.write(out);
    } else {
        anon_const_trick(out, output);
    }
}

void anon_const_trick(Out& out, Value output) {
    static const Template wrapper{R"(
        #[allow(non_upper_case_globals, unused_qualifications)]
        const _: () = {
            #[allow(clippy::useless_attribute)]
            #[allow(rust_2018_idioms)]
            extern crate abaq_traits as _abaq_traits;
            #body
        };
    )"};
    wrapper.expand(out, {{"body", output}});
}

}  // namespace abaq
