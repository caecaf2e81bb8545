#include "frame/abaq_traits.hpp"

#include "frame/abort.hpp"
#include "frame/literal.hpp"
#include "frame/messages.hpp"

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

}  // namespace

AbaqTraits AbaqTraits::new_(const Item& item, const Host& host) {
    const Tape& tape = *item.tape;
    for (const Attribute& attr : item.attrs_of(item)) {
        if (!path_is(tape, attr, "abaq_traits")) continue;
        const std::uint32_t literal =
            attr.form == Attribute::Form::NameValue ? string_value(tape, attr.args) : no_token;
        AbaqTraits traits;
        if (literal == no_token || !string_literal_value(tape.text(literal), traits.value))
            abort_with(messages::attribute_not_a_str);
        // `_` is an identifier to the compiler, but names no crate.
        if (traits.value.str() == Str("_"))
            abort_with(messages::invalid_identifier(traits.value.str()));
        Str rejected;
        if (!host.make_ident(traits.value.str(), tape.span(literal), rejected))
            abort_with(rejected);
        traits.ident = Ident{traits.value.str(), tape.span(literal)};
        traits.explicit_ = true;
        return traits;
    }
    return AbaqTraits{};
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
        const _: () = {
            extern crate abaq_traits as _abaq_traits;
            #body
        };
    )"};
    wrapper.expand(out, {{"body", output}});
}

}  // namespace abaq
