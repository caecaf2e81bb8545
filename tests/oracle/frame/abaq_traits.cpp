/*
 * Decides which path generated code uses to name the trait crate, and whether that code needs a
 * wrapper to bring the crate into scope. An explicit attribute supplies the name and output stays
 * bare; otherwise a fixed alias is used, and wrap adds the block that declares it.
 */
#include "frame/abaq_traits.hpp"

#include <string>
#include <utility>

#include "frame/abort.hpp"
#include "frame/lexer.hpp"
#include "frame/messages.hpp"
#include "frame/quote.hpp"

namespace abaq_oracle {
namespace {

// The literal of `#[abaq_traits = "…"]`: exactly one string literal token,
// looking through invisible groups left by macro fragments.
const TokenTree* string_value(const TokenStream& value) {
    // Walks by pointer without copying, so the result points into the caller's attribute and lives
    // only as long as it does.
    const TokenStream* v = &value;
    while (v->size() == 1 && (*v)[0].is_group(Delimiter::None)) v = &(*v)[0].inner;
    if (v->size() != 1 || !(*v)[0].is_literal()) return nullptr;
    return &v->front();
}

}  // namespace

AbaqTraits AbaqTraits::new_(const DeriveInput& item, const Host& host) {
    // The first matching attribute decides; later ones are not looked at.
    for (const Attribute& attr : item.attrs) {
        if (!attr.path_is("abaq_traits")) continue;
        const TokenTree* literal =
            attr.form == Attribute::Form::NameValue ? string_value(attr.args) : nullptr;
        std::string text;
        if (literal == nullptr || !string_literal_value(literal->text, text))
            abort_with(std::string(messages::attribute_not_a_str));
        // The host returns a message only on refusal. The literal's span places both the check and
        // the identifier at the user's string.
        if (std::optional<std::string> rejected = host.make_ident(text, literal->span))
            abort_with(std::move(*rejected));
        AbaqTraits traits;
        traits.ident = TokenTree::ident(text, literal->span);
        traits.explicit_ = true;
        return traits;
    }
    AbaqTraits traits;
    // Must match the alias that anon_const_trick declares with extern crate, or the generated
    // paths would not resolve.
    traits.ident = TokenTree::ident("_abaq_traits");
    return traits;
}

TokenStream AbaqTraits::wrap(TokenStream output) const {
    if (explicit_) return output;
    return anon_const_trick(std::move(output));
}

TokenStream anon_const_trick(TokenStream output) {
    static const Template wrapper{R"(
        #[allow(non_upper_case_globals, unused_qualifications)]
        const _: () = {
            #[allow(clippy::useless_attribute)]
            #[allow(rust_2018_idioms)]
            extern crate abaq_traits as _abaq_traits;
            #body
        };
    )"};
    // Moved, not copied, into the block: it may be large (an enum with many variants).
    return wrapper({{"body", std::move(output)}});
}

}  // namespace abaq_oracle
