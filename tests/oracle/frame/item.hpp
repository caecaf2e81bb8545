// The item model: what the parser makes of the item that carries a derive.
// The derives read the attributes, the identifier and the data; visibility
// and generics are parsed (so that every item the compiler accepts is
// consumed) but kept only as tokens.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "frame/token.hpp"

namespace abaq_oracle {

struct Attribute {
    enum class Form {
        Path,       // #[path]
        List,       // #[path(...)], #[path[...]], #[path{...}]
        NameValue,  // #[path = value]
        Other,      // any other tokens after the path
    };
    TokenTree pound;   // the `#`
    TokenStream path;  // the path's tokens
    Form form = Form::Path;
    TokenStream args;  // List: the delimited group; NameValue: the value; Other: the rest
    // The path is exactly the one identifier `name`: no leading `::`, one
    // segment, no generic arguments, not raw.
    bool path_is(std::string_view name) const noexcept;
};

struct Type {
    TokenStream tokens;  // the type as written, spans kept
};

struct Field {
    std::vector<Attribute> attrs;
    TokenStream vis;
    std::optional<TokenTree> ident;  // named fields only
    Type ty;
};

struct Fields {
    enum class Kind { Named, Unnamed, Unit };
    Kind kind = Kind::Unit;
    std::vector<Field> fields;
    std::size_t size() const noexcept { return fields.size(); }
};

struct Variant {
    std::vector<Attribute> attrs;
    TokenStream vis;
    TokenTree ident;
    Fields fields;
    std::optional<TokenStream> discriminant;
};

struct Data {
    enum class Kind { Struct, Enum, Union };
    Kind kind = Kind::Struct;
    Fields fields;                  // struct (any kind) and union (named)
    std::vector<Variant> variants;  // enum
};

struct Generics {
    TokenStream params;        // between `<` and `>`, without them
    TokenStream where_clause;  // after `where`, without it
};

struct DeriveInput {
    std::vector<Attribute> attrs;
    TokenStream vis;
    TokenTree keyword;  // `struct`, `enum` or `union`
    TokenTree ident;
    Generics generics;
    Data data;
};

struct ParseError {
    std::string message;
    SpanId span = call_site;  // the token where parsing failed
};

struct ParseResult {
    std::optional<DeriveInput> item;  // set on success
    ParseError error;                 // otherwise
};

// Parses the whole stream as a derive input (struct, enum or union with its
// attributes, visibility and generics); trailing tokens are an error.
ParseResult parse_derive_input(const TokenStream& input);

// The compile-error tokens for a parse failure:
// `::core::compile_error! { "message" }`, every token at the error's span.
TokenStream compile_error(const ParseError& error);

// A compact dump of the item model for tests, e.g.
// `enum Color { Red, Blue, Green = 42 }` or `struct S(pub f64);`: the model's
// parts in source order, each token stream as `to_source` writes it.
std::string dump(const DeriveInput& item);

}  // namespace abaq_oracle
