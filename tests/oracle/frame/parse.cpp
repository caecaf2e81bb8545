// The item parser: consumes a whole struct, enum or union as the compiler
// hands it to a derive. Types, bounds and expressions are walked with enough
// structure to find where they end (a `,` inside `<…>` or after `as` does not
// end a field type or a discriminant); groups are taken whole.
#include <string>
#include <utility>

#include "frame/item.hpp"
#include "frame/messages.hpp"

namespace abaq_oracle {
namespace {

// Recursion of the type, bound and expression walkers is bounded so that
// adversarial input (`&&&&…`, `Vec<Vec<…>>`) cannot exhaust the stack.
constexpr int max_depth = 128;

// Carries a parse error out of any depth of the recursive walkers. It stays inside this file:
// `parse_derive_input` catches it and hands the error back as a value.
struct Failure {
    ParseError error;
};

// A read position over one token stream, which it points to without owning, so the stream must
// outlive the cursor and stay unchanged. A group counts as a single token, so its contents need a
// cursor of their own; `end_span` then says where to report an error once no token is left.
class Cursor {
  public:
    Cursor(const TokenStream& tokens, SpanId end_span) : tokens_(&tokens), end_span_(end_span) {}

    bool at_end() const noexcept { return pos_ >= tokens_->size(); }
    // Looking past the end gives null, so the `peek_*` tests built on this answer false there and
    // need no bounds check of their own.
    const TokenTree* peek(std::size_t ahead = 0) const noexcept {
        return pos_ + ahead < tokens_->size() ? &(*tokens_)[pos_ + ahead] : nullptr;
    }
    // The reference points into the stream, not into the cursor, so it stays valid while the
    // cursor moves on. Callers rely on this when they keep a group and walk its contents later.
    const TokenTree& next() {
        if (at_end()) fail("unexpected end of input");
        return (*tokens_)[pos_++];
    }
    std::size_t position() const noexcept { return pos_; }
    // Copies the tokens from `from` up to, but not including, the current position. To leave a
    // closing token out, take the slice before consuming that token.
    TokenStream slice(std::size_t from) const {
        return TokenStream(tokens_->begin() + static_cast<std::ptrdiff_t>(from),
                           tokens_->begin() + static_cast<std::ptrdiff_t>(pos_));
    }

    bool peek_punct(char c, std::size_t ahead = 0) const noexcept {
        const TokenTree* t = peek(ahead);
        return t != nullptr && t->is_punct(c);
    }
    bool peek_ident(std::string_view s, std::size_t ahead = 0) const noexcept {
        const TokenTree* t = peek(ahead);
        return t != nullptr && t->is_ident(s);
    }
    bool peek_any_ident(std::size_t ahead = 0) const noexcept {
        const TokenTree* t = peek(ahead);
        return t != nullptr && t->is_ident();
    }
    bool peek_group(Delimiter d, std::size_t ahead = 0) const noexcept {
        const TokenTree* t = peek(ahead);
        return t != nullptr && t->is_group(d);
    }
    // `::` as two joined colons.
    bool peek_path_sep(std::size_t ahead = 0) const noexcept {
        // Only the first colon's spacing is tested: `: :` written apart is not a separator, while
        // the second colon may itself be joined to what follows, as in `::<`.
        const TokenTree* t = peek(ahead);
        return t != nullptr && t->is_punct(':') && t->spacing == Spacing::Joint &&
               peek_punct(':', ahead + 1);
    }
    // `->` as a joined `-` and `>`.
    bool peek_arrow() const noexcept {
        const TokenTree* t = peek();
        return t != nullptr && t->is_punct('-') && t->spacing == Spacing::Joint &&
               peek_punct('>', 1);
    }
    // A lifetime is two tokens here, the quote and the name, so whoever consumes one advances
    // twice.
    bool peek_lifetime(std::size_t ahead = 0) const noexcept {
        const TokenTree* t = peek(ahead);
        return t != nullptr && t->is_punct('\'') && peek_any_ident(ahead + 1);
    }

    // The `eat_*` methods move only on a match and leave the position alone otherwise, so they can
    // be tried one after another as alternatives or called for an optional token with the result
    // ignored.
    bool eat_punct(char c) {
        if (!peek_punct(c)) return false;
        ++pos_;
        return true;
    }
    bool eat_ident(std::string_view s) {
        if (!peek_ident(s)) return false;
        ++pos_;
        return true;
    }
    bool eat_path_sep() {
        if (!peek_path_sep()) return false;
        pos_ += 2;
        return true;
    }
    void expect_punct(char c) {
        if (!eat_punct(c)) fail(std::string("expected `") + c + "`");
    }
    const TokenTree& expect_ident() {
        if (!peek_any_ident()) fail("expected identifier");
        return next();
    }
    void expect_end(std::string_view what) const {
        if (!at_end()) fail("unexpected token after " + std::string(what));
    }

    // Reports at the current token, so a check has to run before the offending token is consumed.
    // A missing semicolon before a brace reads "expected `;`, found `{`"; at the end of the stream
    // there is no "found" part and the end span is used.
    [[noreturn]] void fail(std::string message) const {
        const TokenTree* t = peek();
        if (t) {
            message += ", found ";
            message += describe(*t);
        }
        throw Failure{ParseError{std::move(message), t ? t->span : end_span_}};
    }

    // A group is named by its opening delimiter alone, which keeps a whole body out of the
    // message; an invisible group has no character to show.
    static std::string describe(const TokenTree& t) {
        switch (t.kind) {
            case TokenTree::Kind::Group:
                return t.delimiter == Delimiter::Parenthesis ? "`(`"
                       : t.delimiter == Delimiter::Bracket   ? "`[`"
                       : t.delimiter == Delimiter::Brace     ? "`{`"
                                                             : "a group";
            default: return "`" + t.display() + "`";
        }
    }

    SpanId end_span() const noexcept { return end_span_; }

  private:
    const TokenStream* tokens_;
    SpanId end_span_;
    std::size_t pos_ = 0;
};

// Recursive descent over cursors: each method starts at the first token of its construct and
// leaves the cursor just past the last. The walkers for types, bounds, paths and expressions build
// nothing; a caller that wants the tokens notes the position first and slices afterwards. The
// depth count belongs to the parser, so it runs on across nested cursors.
class Parser {
  public:
    DeriveInput item(Cursor& c) {
        DeriveInput input;
        input.attrs = attributes(c);
        input.vis = visibility(c, false);
        // `union` is an ordinary identifier elsewhere in Rust, so it counts as the keyword only
        // when a name follows.
        if (c.peek_ident("struct") || c.peek_ident("enum") ||
            (c.peek_ident("union") && c.peek_any_ident(1))) {
            input.keyword = c.next();
        } else {
            c.fail("expected `struct`, `enum` or `union`");
        }
        input.ident = c.expect_ident();
        input.generics.params = generic_params(c);
        if (input.keyword.is_ident("struct")) {
            input.data.kind = Data::Kind::Struct;
            // The order differs by kind: in `struct S<T>(T) where T: Copy;` the clause follows the
            // fields and a `;` must close the item, while a braced or unit struct has its clause
            // before the body or the `;`.
            if (c.peek_group(Delimiter::Parenthesis)) {
                input.data.fields = unnamed_fields(c.next());
                input.generics.where_clause = where_clause(c);
                c.expect_punct(';');
            } else {
                input.generics.where_clause = where_clause(c);
                if (c.peek_group(Delimiter::Brace)) {
                    input.data.fields = named_fields(c.next());
                } else if (c.eat_punct(';')) {
                    input.data.fields.kind = Fields::Kind::Unit;
                } else {
                    c.fail("expected `{`, `(` or `;` after struct name");
                }
            }
        } else {
            input.data.kind = input.keyword.is_ident("enum") ? Data::Kind::Enum : Data::Kind::Union;
            input.generics.where_clause = where_clause(c);
            // Enums and unions have no form without a body, so anything but a brace after the
            // where clause fails here, with the span of the token found.
            if (!c.peek_group(Delimiter::Brace)) c.fail("expected `{`");
            const TokenTree& body = c.next();
            if (input.data.kind == Data::Kind::Enum)
                input.data.variants = variants(body);
            else
                input.data.fields = named_fields(body);
        }
        c.expect_end("the item");
        return input;
    }

  private:
    // Counts one level for as long as the guard lives, so early returns and exceptions both give
    // the level back.
    struct Depth {
        explicit Depth(Parser& p, const Cursor& c) : p_(p) {
            // The 129th live guard throws. One written level may cost more than one guard: 126 `&`
            // before a plain `T` make 127 calls of `type` and one of `path`, exactly 128, and one
            // more `&` fails. If this constructor throws, its destructor does not run and the
            // count stays one high, which does not matter because the failure ends the whole
            // parse.
            if (++p_.depth_ > max_depth) {
                const TokenTree* t = c.peek();
                throw Failure{ParseError{std::string(messages::nesting_too_deep),
                                         t != nullptr ? t->span : c.end_span()}};
            }
        }
        ~Depth() { --p_.depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        Parser& p_;
    };

    // ---- attributes and visibility -------------------------------------

    std::vector<Attribute> attributes(Cursor& c) {
        std::vector<Attribute> attrs;
        while (c.peek_punct('#')) {
            // Both lookahead tests run before `#` is taken, so a failure is reported at the `#`
            // itself.
            if (c.peek_punct('!', 1)) c.fail("an inner attribute is not permitted here");
            if (!c.peek_group(Delimiter::Bracket, 1)) c.fail("expected `[` after `#`");
            Attribute attr;
            attr.pound = c.next();
            const TokenTree& body = c.next();
            attribute_body(attr, body);
            attrs.push_back(std::move(attr));
        }
        return attrs;
    }

    void attribute_body(Attribute& attr, const TokenTree& group) {
        // A `#[$m]` with a `$m:meta` fragment may arrive as an invisible group.
        const TokenStream* inner = &group.inner;
        // Such wrappers can be nested, so they are peeled until the content is something visible,
        // empty or more than one token. Only the pointer moves; nothing is copied.
        while (inner->size() == 1 && (*inner)[0].is_group(Delimiter::None))
            inner = &(*inner)[0].inner;
        Cursor c(*inner, group.span);
        std::size_t start = c.position();
        // The path: `::`? segment (`::` segment)*, any identifier as a
        // segment. Generic arguments, which the compiler does not allow here,
        // are kept in the path, so that it is not mistaken for a plain one.
        auto segment = [&c] {
            // Callers have already seen an identifier here, so this `next` cannot fail.
            c.next();
            if (c.peek_path_sep() && c.peek_punct('<', 2)) c.eat_path_sep();
            if (!c.peek_punct('<')) return;
            // Counts angle brackets to find the matching close: in `a<b<c>>` the depth goes 1, 2,
            // 1, 0. The loop also stops at the end of the body, so an unclosed `<` is kept in the
            // path and is no error.
            int depth = 0;
            do {
                const TokenTree& t = c.next();
                if (t.is_punct('<')) ++depth;
                if (t.is_punct('>')) --depth;
            } while (depth > 0 && !c.at_end());
        };
        c.eat_path_sep();
        if (c.peek_any_ident()) {
            segment();
            while (c.peek_path_sep() && c.peek_any_ident(2)) {
                c.eat_path_sep();
                segment();
            }
            attr.path = c.slice(start);
        } else {
            // Without a leading identifier the entire body goes to `args`, including a `::` that
            // was already consumed, because it is copied from the stream and not sliced from the
            // cursor.
            attr.path.clear();
            attr.form = Attribute::Form::Other;
            attr.args = *inner;
            return;
        }
        std::size_t rest = c.position();
        if (c.at_end()) {
            attr.form = Attribute::Form::Path;
        } else if (c.peek()->is_group() && c.peek()->delimiter != Delimiter::None &&
                   c.peek(1) == nullptr) {
            // The group has to be the last token: `#[a(b)]` is a list, but `#[a(b) c]` falls
            // through to the last branch with `(b) c` as its rest.
            attr.form = Attribute::Form::List;
            c.next();
            attr.args = c.slice(rest);
        } else if (c.peek_punct('=') && c.peek(1) != nullptr) {
            // At least one token must follow the `=`, so the value is never empty; `#[a =]` ends
            // in the last branch with `=` as its rest.
            attr.form = Attribute::Form::NameValue;
            c.next();
            std::size_t value = c.position();
            while (!c.at_end()) c.next();
            attr.args = c.slice(value);
        } else {
            attr.form = Attribute::Form::Other;
            while (!c.at_end()) c.next();
            attr.args = c.slice(rest);
        }
    }

    // `pub`, `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`. In a
    // tuple field, `pub (T)` is `pub` and a parenthesised type unless the
    // group holds one of those restrictions.
    TokenStream visibility(Cursor& c, bool tuple_field) {
        std::size_t start = c.position();
        // The invisible group is kept as one token in the result. One that holds something else,
        // such as a type in a tuple field, is left for the type walker.
        if (c.peek_group(Delimiter::None) && invisible_visibility(*c.peek())) {
            c.next();
            return c.slice(start);
        }
        // A missing visibility is no error: nothing is consumed and the result is empty.
        if (!c.eat_ident("pub")) return {};
        if (c.peek_group(Delimiter::Parenthesis)) {
            const TokenStream& inner = c.peek()->inner;
            bool restriction =
                (inner.size() == 1 && (inner[0].is_ident("crate") || inner[0].is_ident("self") ||
                                       inner[0].is_ident("super"))) ||
                (!inner.empty() && inner[0].is_ident("in"));
            // In `struct S(pub (A, B));` the group holds no restriction, so it stays unread: the
            // visibility is `pub` alone and `(A, B)` becomes the field's type.
            if (restriction) {
                c.next();
            } else if (!tuple_field) {
                c.fail("expected `crate`, `self`, `super` or `in path` in visibility");
            }
        }
        return c.slice(start);
    }

    // An invisible group from a `$vis:vis` fragment: empty, or a visibility.
    static bool invisible_visibility(const TokenTree& group) {
        return group.inner.empty() || group.inner[0].is_ident("pub");
    }

    // ---- generics -------------------------------------------------------

    TokenStream generic_params(Cursor& c) {
        // No `<` gives the same empty result as `<>`, with nothing consumed.
        if (!c.eat_punct('<')) return {};
        std::size_t start = c.position();
        while (!c.peek_punct('>')) {
            // The returned attributes are dropped, but their tokens stay in the result, which is
            // sliced from the stream.
            attributes(c);
            if (c.peek_lifetime()) {
                lifetime(c);
                if (c.eat_punct(':')) lifetime_bounds(c);
            } else if (c.eat_ident("const")) {
                c.expect_ident();
                c.expect_punct(':');
                type(c, false);
                if (c.eat_punct('=')) const_argument(c);
            } else if (c.peek_any_ident()) {
                c.next();
                if (c.eat_punct(':')) bounds(c, true);
                if (c.eat_punct('=')) type(c, true);
            } else {
                c.fail("expected generic parameter");
            }
            // Without a comma the list must be over, and the `>` expected below catches anything
            // else. A trailing comma is accepted because the loop condition then sees the `>`.
            if (!c.eat_punct(',')) break;
        }
        // Sliced before the `>` is consumed, so that the result holds only what lies between the
        // brackets.
        TokenStream params = c.slice(start);
        c.expect_punct('>');
        return params;
    }

    TokenStream where_clause(Cursor& c) {
        if (!c.eat_ident("where")) return {};
        std::size_t start = c.position();
        // A where clause has no closing token of its own; it runs up to the body, the `;` or the
        // end. Testing for these in each round allows an empty clause and a trailing comma, as in
        // `where T: Copy, {`.
        while (!c.at_end() && !c.peek_group(Delimiter::Brace) && !c.peek_punct(';')) {
            if (c.peek_lifetime()) {
                lifetime(c);
                c.expect_punct(':');
                lifetime_bounds(c);
            } else {
                // This `for<'a>` covers the whole predicate, so it is taken before the type. Left
                // to `type`, it would be read as the start of a function pointer or a trait
                // object.
                if (c.peek_ident("for")) higher_ranked(c);
                type(c, false);
                c.expect_punct(':');
                bounds(c, true);
            }
            if (!c.eat_punct(',')) break;
        }
        return c.slice(start);
    }

    void lifetime(Cursor& c) {
        if (!c.peek_lifetime()) c.fail("expected lifetime");
        c.next();
        c.next();
    }

    // Accepts an empty list and a trailing `+`, since the loop simply stops where no lifetime
    // follows.
    void lifetime_bounds(Cursor& c) {
        while (c.peek_lifetime()) {
            lifetime(c);
            if (!c.eat_punct('+')) break;
        }
    }

    // `for<'a, 'b>`
    void higher_ranked(Cursor& c) {
        c.eat_ident("for");
        if (!c.peek_punct('<')) c.fail("expected `<` after `for`");
        // The binder has the same bracket syntax as a parameter list, so the same walker reads it;
        // the returned tokens are not needed.
        generic_params(c);
    }

    // Bounds: `'a`, `?Sized`, `~const Tr`, `for<'a> Fn(&'a T) -> U`, `(Tr)`,
    // `use<'a, T>`, joined by `+`; an empty list is allowed.
    void bounds(Cursor& c, bool allow_plus) {
        // With `allow_plus` false, one bound is taken and a following `+` is left to the caller.
        // Where no bound starts, the walk ends without an error, which is how empty lists and a
        // trailing `+` get through.
        Depth guard(*this, c);
        while (true) {
            if (c.peek_lifetime()) {
                lifetime(c);
            } else if (c.peek_group(Delimiter::Parenthesis)) {
                c.next();
            } else if (c.peek_ident("use") && c.peek_punct('<', 1)) {
                c.next();
                generic_arguments(c);
            } else if (bound_start(c)) {
                // Modifiers are skipped in whatever number and order they come; the aim is to find
                // the end of the bound, not to judge it.
                while (c.eat_punct('?') || c.eat_punct('~') || c.eat_ident("const") ||
                       c.eat_ident("async")) {
                }
                if (c.peek_ident("for")) higher_ranked(c);
                path(c);
            } else {
                return;
            }
            if (!allow_plus || !c.eat_punct('+')) return;
        }
    }

    // `for`, `const` and `async` arrive as identifiers too, so the first test covers bounds that
    // begin with them.
    static bool bound_start(const Cursor& c) {
        return c.peek_any_ident() || c.peek_path_sep() || c.peek_punct('?') || c.peek_punct('~');
    }

    // ---- paths and types --------------------------------------------------

    // A type path: `::`? segment (`::` segment)*, each segment with optional
    // generic arguments (`<…>` or `::<…>`) or `Fn` sugar `(…) -> T`. With
    // `first_done` the first segment has been walked already.
    void path(Cursor& c, bool first_done = false) {
        Depth guard(*this, c);
        if (!first_done) {
            c.eat_path_sep();
            path_segment(c);
        }
        // A `::` that no identifier follows is left unread, for the caller to deal with.
        while (c.peek_path_sep() && c.peek_any_ident(2)) {
            c.eat_path_sep();
            path_segment(c);
        }
    }

    void path_segment(Cursor& c) {
        c.expect_ident();
        // `<` followed by `=` is taken as the comparison `<=`, so in the discriminant `x as u8 <=
        // 3` the type ends at `u8`.
        if (c.peek_punct('<') && !c.peek_punct('=', 1)) {
            generic_arguments(c);
        } else if (c.peek_path_sep() && c.peek_punct('<', 2)) {
            c.eat_path_sep();
            generic_arguments(c);
        } else if (c.peek_group(Delimiter::Parenthesis)) {
            c.next();
            if (c.peek_arrow()) {
                c.next();
                c.next();
                // The return type takes no `+`: in `Fn(A) -> B + Send` the `+ Send` is another
                // bound beside `Fn`, and the enclosing walker picks it up.
                type(c, false);
            }
        }
    }

    // The order of the tests matters: bindings and bounds also start with an identifier, as plain
    // types do, so they must be recognised by the tokens after it before the type walker is tried.
    void generic_arguments(Cursor& c) {
        Depth guard(*this, c);
        c.expect_punct('<');
        while (!c.peek_punct('>')) {
            if (c.peek_lifetime()) {
                lifetime(c);
            } else if (c.peek_any_ident() && (c.peek_punct('=', 1) && !c.peek_punct('=', 2))) {
                c.next();  // associated type binding `Item = T`
                c.next();
                // The last test keeps `std::X` from being read as a bound on `std`: a single colon
                // starts a bound, a joined pair continues a path.
                type(c, true);
            } else if (c.peek_any_ident() && c.peek_punct(':', 1) && !c.peek_path_sep(1)) {
                c.next();  // associated type bound `Item: Bound`
                c.next();
                bounds(c, true);
            } else if (c.peek_any_ident() && c.peek_punct('<', 1) && !c.peek_ident("for")) {
                // `Item<'a> = T`, `Item<T>: Bound`, or a type whose path starts
                // with this segment: the segment is walked once, whichever it is.
                c.next();
                // No second pass is made over these arguments. Reading them once to look ahead and
                // again for real would double the work at each level of nesting.
                generic_arguments(c);
                if (c.peek_punct('=') && !c.peek_punct('=', 1)) {
                    c.next();
                    type(c, true);
                } else if (c.peek_punct(':') && !c.peek_path_sep()) {
                    c.next();
                    bounds(c, true);
                } else {
                    path(c, true);
                    type_after_path(c, true);
                }
            } else if (const_argument_start(c)) {
                // This has to come before the type branch, since `true` and `false` are
                // identifiers and a minus sign starts no type.
                const_argument(c);
            } else {
                type(c, true);
            }
            if (!c.eat_punct(',')) break;
        }
        // Takes a single `>`. The tokens are single characters, so in `Vec<Vec<u8>>` the inner
        // call consumes the first `>` and the outer call the second.
        c.expect_punct('>');
    }

    // A named constant such as `N` is not recognised here: its tokens look like a type's, and the
    // type walker consumes it as a path just as well.
    static bool const_argument_start(const Cursor& c) {
        const TokenTree* t = c.peek();
        return t != nullptr && (t->is_literal() || t->is_group(Delimiter::Brace) ||
                                t->is_punct('-') || t->is_ident("true") || t->is_ident("false"));
    }

    // A const generic argument or default: a literal, `-literal`, a block, or a path.
    void const_argument(Cursor& c) {
        if (c.eat_punct('-')) {
            if (!c.peek() || !c.peek()->is_literal()) c.fail("expected literal after `-`");
            c.next();
        } else if (c.peek() && (c.peek()->is_literal() || c.peek()->is_group(Delimiter::Brace))) {
            c.next();
        } else {
            // `true`, `false` and named constants all end up here and are walked as paths.
            path(c);
        }
    }

    // `allow_plus` says whether `A + B` belongs to this type. Field types and generic arguments
    // pass true; after `&`, `*`, `as` or an arrow it is false, so `x as u8 + 1` stops before the
    // `+` and leaves it to the expression.
    void type(Cursor& c, bool allow_plus) {
        Depth guard(*this, c);
        const TokenTree* t = c.peek();
        if (!t) c.fail("expected type");
        // Tuples, arrays, slices and invisible fragments are single tokens and are taken unread,
        // so whatever they nest inside does not count towards the depth limit. Only a brace cannot
        // be a type.
        if (t->is_group()) {
            if (t->delimiter == Delimiter::Brace) c.fail("expected type");
            c.next();
            return;
        }
        // `_` is an identifier token here, so it is handled before the path branch.
        if (t->is_punct('!') || t->is_ident("_")) {
            c.next();
            return;
        }
        if (t->is_punct('*')) {
            c.next();
            if (!c.eat_ident("const") && !c.eat_ident("mut"))
                c.fail("expected `mut` or `const` after `*`");
            type(c, false);
            return;
        }
        if (t->is_punct('&')) {
            c.next();
            if (c.peek_lifetime()) lifetime(c);
            c.eat_ident("mut");
            // `&&T` arrives as two `&` tokens and is read as a reference to a reference, one
            // recursion each.
            type(c, false);
            return;
        }
        if (t->is_punct('<')) {
            qualified_path(c);
            return;
        }
        if (t->is_ident("fn") || t->is_ident("unsafe") || t->is_ident("extern")) {
            fn_pointer(c);
            return;
        }
        // What follows the binder decides: `for<'a> fn(&'a T)` is a function pointer, `for<'a>
        // Tr<'a> + Send` a trait object whose bounds are walked here.
        if (t->is_ident("for")) {
            higher_ranked(c);
            if (c.peek_ident("fn") || c.peek_ident("unsafe") || c.peek_ident("extern")) {
                fn_pointer(c);
            } else {
                bounds(c, allow_plus);
            }
            return;
        }
        // `dyn::T` is a path whose first segment is named `dyn`, so a following `::` turns the
        // keyword reading off.
        if ((t->is_ident("impl") || t->is_ident("dyn")) && !c.peek_path_sep(1)) {
            c.next();
            bounds(c, allow_plus);
            return;
        }
        if (t->is_punct('?')) {  // a bare trait object starting with `?Sized`
            bounds(c, allow_plus);
            return;
        }
        if (t->is_ident() || c.peek_path_sep()) {
            path(c);
            type_after_path(c, allow_plus);
            return;
        }
        c.fail("expected type");
    }

    // After a type's path: a macro's arguments (`m!(…)`), or more bounds of
    // a bare trait object (`Tr + Send`).
    void type_after_path(Cursor& c, bool allow_plus) {
        // Only a `!` with a visible group right after it belongs to the type; any other `!` is
        // left unread.
        if (c.peek_punct('!') && c.peek(1) && c.peek(1)->is_group() &&
            c.peek(1)->delimiter != Delimiter::None) {
            c.next();  // a macro in type position
            c.next();
            return;
        }
        // One `+` is enough to hand over: `bounds` then walks all the remaining ones, so `Tr +
        // Send + Sync` is consumed to its end.
        if (allow_plus && c.eat_punct('+')) bounds(c, true);
    }

    // `<T as Trait>::Assoc…` or `<T>::Assoc…`
    void qualified_path(Cursor& c) {
        c.expect_punct('<');
        type(c, false);
        if (c.eat_ident("as")) path(c);
        c.expect_punct('>');
        // The bracketed part alone names no type, so at least one `::` segment is required; the
        // loop then takes as many as there are.
        if (!c.peek_path_sep()) c.fail("expected `::` after qualified type");
        while (c.peek_path_sep()) {
            c.eat_path_sep();
            c.expect_ident();
            // As in `path_segment`, `<=` is not read as an argument list, which matters when the
            // path stands in a discriminant such as `<T>::N <= 3`.
            if (c.peek_punct('<') && !c.peek_punct('=', 1)) {
                generic_arguments(c);
            } else if (c.peek_path_sep() && c.peek_punct('<', 2)) {
                c.eat_path_sep();
                generic_arguments(c);
            }
        }
    }

    // `unsafe extern "C" fn(A, B) -> R`
    void fn_pointer(Cursor& c) {
        c.eat_ident("unsafe");
        if (c.eat_ident("extern")) {
            // The ABI string is optional: `extern fn()` is accepted as well as `extern "C" fn()`.
            if (c.peek() && c.peek()->is_literal()) c.next();
        }
        if (!c.eat_ident("fn")) c.fail("expected `fn`");
        if (!c.peek_group(Delimiter::Parenthesis)) c.fail("expected `(`");
        c.next();
        if (c.peek_arrow()) {
            c.next();
            c.next();
            // A `+` after the return type is left unread, as for the `Fn` sugar.
            type(c, false);
        }
    }

    // ---- expressions --------------------------------------------------------

    // Walks an expression up to a `,` outside any group, or the end: `::<…>`
    // and the type after `as` are taken whole, as is a closure's `|…|`.
    void expression(Cursor& c) {
        // Expressions are not checked for validity. The walk only has to avoid stopping at a comma
        // that belongs to generic arguments, a qualified path, a type after `as` or closure
        // parameters; commas inside groups are never seen.
        Depth guard(*this, c);
        // Decides how `<` and `|` are read. In `A | B` the name `A` sets it, so the bar is an
        // operator; at the start of an expression it is false, so `|a, b|` is a closure and its
        // comma ends nothing.
        bool operand = false;  // the last thing walked can end an operand
        while (!c.at_end() && !c.peek_punct(',')) {
            const TokenTree* t = c.peek();
            // Tested before the general branch, which would step over the `::` and then meet the
            // arguments' commas one by one.
            if (c.peek_path_sep() && c.peek_punct('<', 2)) {
                c.eat_path_sep();
                generic_arguments(c);
                operand = true;
            } else if (t->is_ident("as")) {
                c.next();
                type(c, false);
                operand = true;
            } else if (!operand && t->is_punct('<')) {
                qualified_path(c);
                operand = true;
            } else if (!operand && t->is_punct('|')) {
                c.next();
                // `t` still points at the first bar, because it refers to the stream and not to
                // the cursor's position.
                if (t->spacing == Spacing::Joint && c.peek_punct('|')) {
                    c.next();  // `||`: a closure without parameters
                } else {
                    while (!c.at_end() && !c.peek_punct('|')) c.next();
                    c.expect_punct('|');
                }
                if (c.peek_arrow()) {
                    c.next();
                    c.next();
                    type(c, false);
                }
                // The closure's body comes next, so a `<` or `|` there begins a new operand.
                operand = false;
            } else {
                c.next();
                // A multi-character operator (`<<`, `<=`, `||`, `..=`) is one step:
                // its second `<` must not start a qualified path, nor its second
                // `|` a closure. Other joint punctuation stays apart (`-<T as
                // Tr>::N` negates a qualified path).
                if (t->is_punct()) {
                    char before = '\0';
                    const TokenTree* last = t;
                    // For `1 << 2` the first `<` is joint and the second continues it, so both are
                    // consumed and the loop stops at `2`. For `-<T as Tr>::N` nothing continues
                    // the minus, so the `<` is left to start a qualified path in the next round.
                    while (last->spacing == Spacing::Joint && c.peek() && c.peek()->is_punct() &&
                           operator_continues(before, last->punct_char(), c.peek()->punct_char())) {
                        before = last->punct_char();
                        last = &c.next();
                    }
                }
                // Anything else, notably an operator, leaves the flag false, so the next `<` or
                // `|` is read as the start of an operand.
                operand = t->is_ident() || t->is_literal() || t->is_group() || t->is_punct('?');
                // Keywords are identifiers to the tokenizer, but an operand still has to follow
                // these: in `if <T as Tr>::N` the `<` opens a path and compares nothing.
                if (t->is_ident() && keyword_before_operand(*t)) operand = false;
            }
        }
    }

    // Whether `next` continues an operator whose last two characters are
    // `before` (or nothing) and `last`.
    static bool operator_continues(char before, char last, char next) {
        // Worked cases: `<<=` arrives with `before` and `last` both `<` and is accepted; after
        // `<=`, `before` is `<` and `last` is `=`, so a further `=` is refused.
        if (next == '=') {  // `<=`, `==`, `+=`, `<<=`, `..=`, …, but not `<==`
            return before == '\0'
                       ? std::string_view("<>=!+-*/%^&|").find(last) != std::string_view::npos
                       : (before == last && (last == '<' || last == '>' || last == '.'));
        }
        if (before != '\0') return before == '.' && last == '.' && next == '.';  // `...`
        if (next == last) return std::string_view("<>&|.:").find(last) != std::string_view::npos;
        return next == '>' && (last == '-' || last == '=');  // `->`, `=>`
    }

    static bool keyword_before_operand(const TokenTree& t) {
        static constexpr std::string_view words[] = {
            "return", "break", "in",  "if",     "else",  "match", "while", "for",   "let",   "move",
            "box",    "mut",   "ref", "unsafe", "async", "await", "yield", "const", "static"};
        for (std::string_view w : words)
            if (t.is_ident(w)) return true;
        return false;
    }

    // ---- fields and variants ---------------------------------------------

    Fields named_fields(const TokenTree& group) {
        // The body gets its own cursor with the group's span as its end, so a field cut short is
        // reported at the braces and not at the whole invocation.
        Fields fields;
        fields.kind = Fields::Kind::Named;
        Cursor c(group.inner, group.span);
        while (!c.at_end()) {
            Field field;
            field.attrs = attributes(c);
            field.vis = visibility(c, false);
            field.ident = c.expect_ident();
            c.expect_punct(':');
            // Noted after the colon, so the slice holds the type alone.
            std::size_t start = c.position();
            type(c, true);
            field.ty.tokens = c.slice(start);
            fields.fields.push_back(std::move(field));
            // A missing comma ends the list; in `a: u8 b: u8` the loop stops before `b`, and the
            // end check below reports that token.
            if (!c.eat_punct(',')) break;
        }
        c.expect_end("the fields");
        return fields;
    }

    Fields unnamed_fields(const TokenTree& group) {
        Fields fields;
        // Set before any field is read, so `struct S();` stays a tuple struct with zero fields and
        // is not confused with a unit struct.
        fields.kind = Fields::Kind::Unnamed;
        Cursor c(group.inner, group.span);
        while (!c.at_end()) {
            Field field;
            field.attrs = attributes(c);
            // The flag allows `pub` directly before a parenthesised type, which a named field
            // cannot have because its name comes in between.
            field.vis = visibility(c, true);
            std::size_t start = c.position();
            type(c, true);
            field.ty.tokens = c.slice(start);
            fields.fields.push_back(std::move(field));
            if (!c.eat_punct(',')) break;
        }
        c.expect_end("the fields");
        return fields;
    }

    std::vector<Variant> variants(const TokenTree& group) {
        std::vector<Variant> out;
        Cursor c(group.inner, group.span);
        while (!c.at_end()) {
            Variant v;
            v.attrs = attributes(c);
            // Kept in the model, though `dump` does not print it.
            v.vis = visibility(c, false);
            v.ident = c.expect_ident();
            if (c.peek_group(Delimiter::Parenthesis)) {
                v.fields = unnamed_fields(c.next());
            } else if (c.peek_group(Delimiter::Brace)) {
                v.fields = named_fields(c.next());
            } else {
                v.fields.kind = Fields::Kind::Unit;
            }
            if (c.eat_punct('=')) {
                std::size_t start = c.position();
                // `expression` accepts an empty walk without complaint, so `A = ,` has to be
                // refused here.
                if (c.at_end() || c.peek_punct(',')) c.fail("expected expression");
                // In `A = f::<X, Y>(), B` the comma between `X` and `Y` is consumed with the
                // generic arguments, so the walk stops at the one before `B`.
                expression(c);
                v.discriminant = c.slice(start);
            }
            out.push_back(std::move(v));
            if (!c.eat_punct(',')) break;
        }
        c.expect_end("the variants");
        return out;
    }

    // The number of live `Depth` guards, zero between top-level constructs.
    int depth_ = 0;
};

}  // namespace

// Tokens that run out at the top level are reported at `call_site`, since no enclosing group
// offers a better span; empty input fails that way. Only `Failure` is turned into a result, so
// other exceptions, such as a failed allocation, reach the caller.
ParseResult parse_derive_input(const TokenStream& input) {
    ParseResult result;
    try {
        Cursor c(input, call_site);
        Parser parser;
        // The item is assigned only after the whole parse has returned, so after a failure `item`
        // is unset and no half-built model is visible.
        result.item = parser.item(c);
    } catch (const Failure& failure) {
        result.error = failure.error;
    }
    return result;
}

}  // namespace abaq_oracle
