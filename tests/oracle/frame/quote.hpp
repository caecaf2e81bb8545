// Quasi-quoting: a template in Rust syntax, lexed once, expanded with named
// placeholders. `#name` is a placeholder; `#` followed by `[` (an attribute)
// or by anything but an identifier stays a literal `#`.
//
//     static const Template impl{"impl #P::Zero for #Name { #body }"};
//     TokenStream out = impl({{"P", traits}, {"Name", item.ident}, {"body", body}});
//
// Created tokens follow the token conventions of generated code: call-site
// spans, joint spacing only inside `::`, `->`, `=>` and `==`. Interpolated
// tokens are copied as they are, keeping their spans.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/token.hpp"

namespace abaq_oracle {

// A value that emits its own tokens (such as the trait-crate path record).
template <class T>
concept EmitsTokens =
    std::is_same_v<decltype(std::declval<const T&>().to_tokens()), const TokenTree&>;

// A run of tokens to interpolate.
class Fragment {
  public:
    Fragment(const TokenTree& tree) noexcept : data_(&tree), size_(1) {}
    Fragment(const TokenStream& stream) noexcept : data_(stream.data()), size_(stream.size()) {}
    // A stream that the expansion may take over: where its placeholder stands
    // once in the template, its trees are moved instead of copied.
    Fragment(TokenStream&& stream) noexcept
        : data_(stream.data()), size_(stream.size()), movable_(&stream) {}
    template <EmitsTokens T>
    Fragment(const T& value) noexcept : Fragment(value.to_tokens()) {}

    const TokenTree* begin() const noexcept { return data_; }
    const TokenTree* end() const noexcept { return data_ + size_; }
    TokenStream* movable() const noexcept { return movable_; }

  private:
    const TokenTree* data_ = nullptr;
    std::size_t size_ = 0;
    TokenStream* movable_ = nullptr;
};

struct Arg {
    std::string_view name;
    Fragment value;
};

class Template {
  public:
    // Lexes `text` once. A template that does not lex is a programming
    // error and throws std::logic_error.
    explicit Template(std::string_view text);

    // Appends the expansion to `out`. Every placeholder must have an argument
    // and every argument a placeholder (std::logic_error otherwise).
    void expand(TokenStream& out, std::initializer_list<Arg> args) const;
    TokenStream operator()(std::initializer_list<Arg> args) const;

  private:
    TokenStream tokens_;              // placeholders are identifiers with `from_input` set
    std::vector<std::string> names_;  // owned: a copied template stays valid
};

}  // namespace abaq_oracle
