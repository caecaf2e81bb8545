// The item parser as it was before it was split by syntax concept, kept
// word for word in a namespace of its own so that the differential fuzz
// target (fuzz_parse_diff.cpp) can run it beside the current one.
// The item parser: consumes a whole struct, enum or union as the compiler
// hands it to a derive, walking the input tape. Types, bounds and
// expressions are walked with enough structure to find where they end (a `,`
// inside `<…>` or after `as` does not end a field type or a discriminant);
// groups are stepped over whole.
#include "frame/item.hpp"
#include "frame/messages.hpp"

namespace abaq_oracle {
using namespace abaq;
namespace {

// Recursion of the type, bound and expression walkers is bounded so that
// adversarial input (`&&&&…`, `Vec<Vec<…>>`) cannot exhaust the stack.
constexpr int max_depth = 128;

// Thrown by the walkers at any depth and caught in `parse_item`, so no method between the two has
// to pass an error along.
struct Failure {
    ParseError error;
};

// A position moving through one level of trees. It goes forward only, through `next`, and nothing
// backs up, so a walker has to settle on a reading by peeking before it consumes anything.
class Cursor {
  public:
    // Walks the trees of `range`; `end_span` is where a failure at the end
    // of the range points (the enclosing group, or the call site).
    Cursor(const Tape& tape, Range range, SpanId end_span) noexcept
        : t_(tape), pos_(range.begin), end_(range.end), end_span_(end_span) {}

    const Tape& tape() const noexcept { return t_; }
    bool at_end() const noexcept { return pos_ >= end_; }
    // The index of the tree `ahead` trees on, or no_token.
    std::uint32_t peek(int ahead = 0) const noexcept {
        // A group counts as one tree: at `a (b c) d`, `peek(2)` is `d`. The walk starts again from
        // the current position on each call, so keep `ahead` small.
        std::uint32_t i = pos_;
        for (; ahead > 0 && i < end_; --ahead) i = t_.after(i);
        // Past the end this gives no_token, which the `peek_…` tests below turn into false, so
        // their callers need no separate check for the end.
        return i < end_ ? i : no_token;
    }
    std::uint32_t next() {
        if (at_end()) fail("unexpected end of input");
        const std::uint32_t i = pos_;
        // `after` steps over a group with all its contents; to look inside one, a second cursor is
        // made over its inner range.
        pos_ = t_.after(pos_);
        return i;
    }
    std::uint32_t position() const noexcept { return pos_; }
    // Half-open, from `from` up to but not including the current tree. `from` must be an earlier
    // `position()` of this same cursor.
    Range slice(std::uint32_t from) const noexcept { return Range{from, pos_}; }

    bool peek_punct(char c, int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_punct(i, c);
    }
    bool peek_ident(Str s, int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_ident(i, s);
    }
    // No particular word is compared, so keywords pass as well. Callers that treat a keyword
    // specially have to test for it first.
    bool peek_any_ident(int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_ident(i);
    }
    bool peek_literal() const noexcept {
        const std::uint32_t i = peek();
        return i != no_token && t_.is_literal(i);
    }
    bool peek_group(abaq_delimiter d, int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_group(i, d);
    }
    // `::` as two joined colons.
    bool peek_path_sep(int ahead = 0) const noexcept {
        // The first colon must be joined to the second, so `: :` does not count. The separator
        // takes two trees, which is why callers look for what follows it at `ahead` 2.
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_punct(i, ':') && t_.joint(i) && peek_punct(':', ahead + 1);
    }
    // `->` as a joined `-` and `>`.
    bool peek_arrow() const noexcept {
        // Callers consume the arrow with two calls of `next`, as it is two trees.
        const std::uint32_t i = peek();
        return i != no_token && t_.is_punct(i, '-') && t_.joint(i) && peek_punct('>', 1);
    }
    bool peek_lifetime(int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_punct(i, '\'') && peek_any_ident(ahead + 1);
    }

    // On false the cursor has not moved, so the `eat_…` methods can be tried one after another.
    bool eat_punct(char c) {
        if (!peek_punct(c)) return false;
        next();
        return true;
    }
    bool eat_ident(Str s) {
        if (!peek_ident(s)) return false;
        next();
        return true;
    }
    bool eat_path_sep() {
        if (!peek_path_sep()) return false;
        next();
        next();
        return true;
    }
    void expect_punct(char c) {
        if (!eat_punct(c)) {
            Text m;
            m << "expected `" << c << '`';
            fail(static_cast<Text&&>(m));
        }
    }
    // The index returned is that of the identifier, which takes a single tape entry.
    std::uint32_t expect_ident() {
        if (!peek_any_ident()) fail("expected identifier");
        return next();
    }
    // `what` completes the message, to which `fail` adds the tree it met: "unexpected token after
    // the fields, found `x`".
    void expect_end(Str what) const {
        if (!at_end()) {
            Text m;
            m << "unexpected token after " << what;
            fail(static_cast<Text&&>(m));
        }
    }

    [[noreturn]] void fail(Str message) const { fail(Text(message)); }
    // The failure points at the tree under the cursor, so call this before consuming the offending
    // tree. At a `;` the message becomes "expected identifier, found `;`"; at the end of the range
    // the "found" part is left out and the span is `end_span_`.
    [[noreturn]] void fail(Text&& message) const {
        const std::uint32_t i = peek();
        if (i != no_token) {
            message << ", found ";
            describe(message, i);
        }
        throw Failure{
            ParseError{static_cast<Text&&>(message), i != no_token ? t_.span(i) : end_span_}};
    }

    // A visible group is named by its opening delimiter alone, which keeps the message from
    // repeating the whole contents.
    void describe(Text& out, std::uint32_t i) const {
        if (t_.is_group(i)) {
            switch (t_.delimiter(i)) {
                case ABAQ_PARENTHESIS: out << "`(`"; return;
                case ABAQ_BRACKET: out << "`[`"; return;
                case ABAQ_BRACE: out << "`{`"; return;
                default: out << "a group"; return;
            }
        }
        out << '`';
        display(out, t_, i);
        out << '`';
    }

    SpanId end_span() const noexcept { return end_span_; }

  private:
    const Tape& t_;
    std::uint32_t pos_;
    std::uint32_t end_;
    SpanId end_span_;
};

// Walks with cursors and records what it finds in `item_`, as ranges of tape indices and as index
// ranges into the item's flat lists. The lists are only appended to, and each entry's range must
// be contiguous, which fixes the order in which things are stored.
class Parser {
  public:
    // `item.tape` is dereferenced here, so it must be set before the parser is made.
    explicit Parser(Item& item) noexcept : item_(item), t_(*item.tape) {}

    void item(Cursor& c) {
        Item& input = item_;
        input.attrs = attributes(c);
        input.vis = visibility(c, false);
        // `union` is an ordinary identifier elsewhere in Rust, so it counts as the keyword only
        // with a name after it.
        if (c.peek_ident("struct") || c.peek_ident("enum") ||
            (c.peek_ident("union") && c.peek_any_ident(1))) {
            input.keyword = c.next();
        } else {
            c.fail("expected `struct`, `enum` or `union`");
        }
        input.ident = c.expect_ident();
        input.generics.params = generic_params(c, &input.generics.list);
        // The where clause of a tuple struct comes after the fields and before the `;`. In the
        // other forms it comes before the body, hence the separate calls on each branch.
        if (t_.is_ident(input.keyword, "struct")) {
            input.data.kind = Data::Kind::Struct;
            if (c.peek_group(ABAQ_PARENTHESIS)) {
                input.data.fields = unnamed_fields(c.next());
                input.generics.where_clause = where_clause(c);
                c.expect_punct(';');
            } else {
                input.generics.where_clause = where_clause(c);
                if (c.peek_group(ABAQ_BRACE)) {
                    input.data.fields = named_fields(c.next());
                } else if (c.eat_punct(';')) {
                    input.data.fields.kind = Fields::Kind::Unit;
                } else {
                    c.fail("expected `{`, `(` or `;` after struct name");
                }
            }
        } else {
            input.data.kind =
                t_.is_ident(input.keyword, "enum") ? Data::Kind::Enum : Data::Kind::Union;
            input.generics.where_clause = where_clause(c);
            if (!c.peek_group(ABAQ_BRACE)) c.fail("expected `{`");
            const std::uint32_t body = c.next();
            if (input.data.kind == Data::Kind::Enum)
                input.data.variants = variants(body);
            else
                input.data.fields = named_fields(body);
        }
        c.expect_end("the item");
    }

  private:
    // Counts one level of recursion for as long as it is in scope. The count is shared by types,
    // paths, generic arguments, bounds and expressions, so one piece of syntax can use several
    // levels.
    struct Depth {
        explicit Depth(Parser& p, const Cursor& c) : p_(p) {
            // Level 128 is allowed and 129 fails. In a field, 126 `&` before `u8` take 126 levels,
            // `u8` itself one and its path one more, 128 in all; another `&` is refused. When this
            // throws, the destructor does not run and the count stays raised, which does not
            // matter because the failure ends the parse.
            if (++p_.depth_ > max_depth) {
                const std::uint32_t i = c.peek();
                throw Failure{ParseError{Text(messages::nesting_too_deep),
                                         i != no_token ? c.tape().span(i) : c.end_span()}};
            }
        }
        ~Depth() { --p_.depth_; }
        // A copy would lower the count a second time when destroyed.
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        Parser& p_;
    };

    // Failures at the end of the contents point at the group itself.
    Cursor inside(std::uint32_t group) const noexcept {
        return Cursor(t_, t_.inner(group), t_.span(group));
    }

    // ---- attributes and visibility -------------------------------------

    Index attributes(Cursor& c) {
        Index attrs;
        // Both ends start at the current size, so an item without attributes gets an empty range.
        // Nothing else is pushed to the list while the loop runs, so the range stays contiguous.
        attrs.begin = attrs.end = static_cast<std::uint32_t>(item_.attributes.size());
        while (c.peek_punct('#')) {
            // Nothing has been consumed yet, so both failures here point at the `#`.
            if (c.peek_punct('!', 1)) c.fail("an inner attribute is not permitted here");
            if (!c.peek_group(ABAQ_BRACKET, 1)) c.fail("expected `[` after `#`");
            Attribute attr;
            attr.pound = c.next();
            attribute_body(attr, c.next());
            item_.attributes.push(attr);
            ++attrs.end;
        }
        return attrs;
    }

    void attribute_body(Attribute& attr, std::uint32_t group) {
        // A `#[$m]` with a `$m:meta` fragment may arrive as an invisible group.
        Range inner = t_.inner(group);
        // Only a group that is alone in the brackets is opened, and the loop goes on in case that
        // group holds just another one.
        while (!inner.empty() && t_.after(inner.begin) == inner.end &&
               t_.is_group(inner.begin, ABAQ_NONE))
            inner = t_.inner(inner.begin);
        Cursor c(t_, inner, t_.span(group));
        const std::uint32_t start = c.position();
        c.eat_path_sep();
        // With no name to start on, as in `#[]` or `#[= 1]`, the path stays empty and `args` keeps
        // the whole contents, including a leading `::` already stepped over.
        if (!c.peek_any_ident()) {
            attr.path = Range{};
            attr.form = Attribute::Form::Other;
            attr.args = inner;
            return;
        }
        // The path: `::`? segment (`::` segment)*, any identifier as a
        // segment. Generic arguments, which the compiler does not allow here,
        // are kept in the path, so that it is not mistaken for a plain one.
        attribute_path_segment(c);
        // A `::` without a name after it is left out of the path, so it falls into the rest and
        // makes the form Other.
        while (c.peek_path_sep() && c.peek_any_ident(2)) {
            c.eat_path_sep();
            attribute_path_segment(c);
        }
        attr.path = c.slice(start);
        const std::uint32_t rest = c.position();
        const std::uint32_t first = c.peek();
        if (c.at_end()) {
            // The forms by example: `a` is Path, `a(b)` is List, `a = "c"` is NameValue, and `a =
            // ` or `a b c` is Other. For List, `args` holds the delimited group itself; for
            // NameValue it holds what follows the `=`; for Other, everything after the path.
            attr.form = Attribute::Form::Path;
        } else if (t_.is_group(first) && t_.delimiter(first) != ABAQ_NONE &&
                   c.peek(1) == no_token) {
            attr.form = Attribute::Form::List;
            c.next();
            attr.args = c.slice(rest);
        } else if (c.peek_punct('=') && c.peek(1) != no_token) {
            // A value must follow the `=`; `#[a = ]` goes to Other instead of getting an empty
            // value.
            attr.form = Attribute::Form::NameValue;
            c.next();
            const std::uint32_t value = c.position();
            while (!c.at_end()) c.next();
            attr.args = c.slice(value);
        } else {
            attr.form = Attribute::Form::Other;
            while (!c.at_end()) c.next();
            attr.args = c.slice(rest);
        }
    }

    static void attribute_path_segment(Cursor& c) {
        c.next();
        if (c.peek_path_sep() && c.peek_punct('<', 2)) c.eat_path_sep();
        if (!c.peek_punct('<')) return;
        // Angle brackets are plain punctuation, not groups, so they are counted: `<A<B>>` goes 1,
        // 2, 1, 0. The first tree is known to be `<`, so the loop always starts by raising the
        // count. Unclosed brackets run to the end of the attribute without a failure.
        int depth = 0;
        do {
            const std::uint32_t i = c.next();
            if (c.tape().is_punct(i, '<')) ++depth;
            if (c.tape().is_punct(i, '>')) --depth;
        } while (depth > 0 && !c.at_end());
    }

    // `pub`, `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`. In a
    // tuple field, `pub (T)` is `pub` and a parenthesised type unless the
    // group holds one of those restrictions.
    Range visibility(Cursor& c, bool tuple_field) {
        const std::uint32_t start = c.position();
        // The range then covers the group as one tree, even an empty one. A group that starts with
        // anything but `pub` is left alone, since in a tuple field it may be the type.
        if (c.peek_group(ABAQ_NONE) && invisible_visibility(c.peek())) {
            c.next();
            return c.slice(start);
        }
        // Without a visibility the range is empty but still marks the place where one would stand.
        if (!c.eat_ident("pub")) return Range{start, start};
        if (c.peek_group(ABAQ_PARENTHESIS)) {
            const Range inner = t_.inner(c.peek());
            // `crate`, `self` and `super` must be alone in the group: `pub (crate::T)` in a tuple
            // field has more trees after `crate`, so it is `pub` and a parenthesised type.
            const bool one = !inner.empty() && t_.after(inner.begin) == inner.end;
            const bool restriction =
                (one && (t_.is_ident(inner.begin, "crate") || t_.is_ident(inner.begin, "self") ||
                         t_.is_ident(inner.begin, "super"))) ||
                (!inner.empty() && t_.is_ident(inner.begin, "in"));
            // In a tuple field, any other group is not consumed, and `type` takes it next.
            if (restriction) {
                c.next();
            } else if (!tuple_field) {
                c.fail("expected `crate`, `self`, `super` or `in path` in visibility");
            }
        }
        return c.slice(start);
    }

    // An invisible group from a `$vis:vis` fragment: empty, or a visibility.
    bool invisible_visibility(std::uint32_t group) const noexcept {
        const Range inner = t_.inner(group);
        return inner.empty() || t_.is_ident(inner.begin, "pub");
    }

    // ---- generics -------------------------------------------------------

    // `<…>` of the item (its parameters are recorded in `list`) or of a
    // `for<…>` (when `list` is null).
    Range generic_params(Cursor& c, Index* list) {
        // Absent parameters give an empty range and leave `list` as it was.
        if (!c.eat_punct('<')) return Range{c.position(), c.position()};
        const std::uint32_t start = c.position();
        if (list != nullptr)
            list->begin = list->end = static_cast<std::uint32_t>(item_.params.size());
        // A trailing comma brings the loop back here to find the `>`. If the trees run out
        // instead, no kind of parameter matches below and the walk fails, so the loop cannot spin.
        while (!c.peek_punct('>')) {
            // The index range is dropped: the attributes go into the item's list, but nothing
            // recorded for the parameter refers to them.
            attributes(c);
            GenericParam param;
            const std::uint32_t from = c.position();
            if (c.peek_lifetime()) {
                param.kind = GenericParam::Kind::Lifetime;
                lifetime(c);
                // A lifetime's name covers two trees, the quote and the identifier; the other
                // kinds of name cover one.
                param.name = c.slice(from);
                if (c.eat_punct(':')) lifetime_bounds(c);
            } else if (c.eat_ident("const")) {
                param.kind = GenericParam::Kind::Const;
                const std::uint32_t name = c.expect_ident();
                param.name = Range{name, name + 1};
                c.expect_punct(':');
                type(c, false);
            } else if (c.peek_any_ident()) {
                const std::uint32_t name = c.next();
                param.name = Range{name, name + 1};
                if (c.eat_punct(':')) bounds(c, true);
            } else {
                c.fail("expected generic parameter");
            }
            // Taken before the default is read, so `const N: usize = 3` is recorded as `const N:
            // usize` and `T: Clone = u8` as `T: Clone`. Attributes are not part of it either.
            param.decl = c.slice(from);
            if (c.eat_punct('=')) {
                if (param.kind == GenericParam::Kind::Const) {
                    const_argument(c);
                } else {
                    type(c, true);
                }
            }
            if (list != nullptr) {
                item_.params.push(param);
                ++list->end;
            }
            if (!c.eat_punct(',')) break;
        }
        // Sliced before the `>` is consumed, so neither angle bracket is in the range.
        const Range params = c.slice(start);
        c.expect_punct('>');
        return params;
    }

    Range where_clause(Cursor& c) {
        if (!c.eat_ident("where")) return Range{c.position(), c.position()};
        // A bare `where` without predicates also gives an empty range, and this flag is what tells
        // it from no clause at all.
        item_.generics.has_where = true;
        const std::uint32_t start = c.position();
        // The clause has no closing mark of its own; it ends at the item's body, at the `;` or at
        // the end of the input.
        while (!c.at_end() && !c.peek_group(ABAQ_BRACE) && !c.peek_punct(';')) {
            if (c.peek_lifetime()) {
                lifetime(c);
                c.expect_punct(':');
                lifetime_bounds(c);
            } else {
                if (c.peek_ident("for")) higher_ranked(c);
                type(c, false);
                c.expect_punct(':');
                bounds(c, true);
            }
            if (!c.eat_punct(',')) break;
        }
        return c.slice(start);
    }

    static void lifetime(Cursor& c) {
        if (!c.peek_lifetime()) c.fail("expected lifetime");
        c.next();
        c.next();
    }

    static void lifetime_bounds(Cursor& c) {
        // A missing lifetime ends the list quietly, so `'a:` and `'a: 'b +` are both accepted.
        while (c.peek_lifetime()) {
            lifetime(c);
            if (!c.eat_punct('+')) break;
        }
    }

    // `for<'a, 'b>`
    void higher_ranked(Cursor& c) {
        c.eat_ident("for");
        if (!c.peek_punct('<')) c.fail("expected `<` after `for`");
        // Passing null keeps the lifetimes of a `for<…>` out of the item's own parameters.
        generic_params(c, nullptr);
    }

    // Bounds: `'a`, `?Sized`, `~const Tr`, `for<'a> Fn(&'a T) -> U`, `(Tr)`,
    // `use<'a, T>`, joined by `+`; an empty list is allowed.
    void bounds(Cursor& c, bool allow_plus) {
        Depth guard(*this, c);
        // Anything that cannot start a bound ends the list, which allows for an empty one and for
        // a trailing `+`.
        while (true) {
            if (c.peek_lifetime()) {
                lifetime(c);
            } else if (c.peek_group(ABAQ_PARENTHESIS)) {
                c.next();
            } else if (c.peek_ident("use") && c.peek_punct('<', 1)) {
                c.next();
                generic_arguments(c);
            } else if (bound_start(c)) {
                // Modifiers are taken in any number and order; `path` then insists on a name.
                while (c.eat_punct('?') || c.eat_punct('~') || c.eat_ident("const") ||
                       c.eat_ident("async")) {
                }
                if (c.peek_ident("for")) higher_ranked(c);
                path(c);
            } else {
                return;
            }
            // With `allow_plus` false one bound is taken and a `+` is left to the caller, as in
            // `&'a dyn Tr + Send`, where the reference covers `dyn Tr` alone.
            if (!allow_plus || !c.eat_punct('+')) return;
        }
    }

    static bool bound_start(const Cursor& c) {
        // `for`, `const` and `async` are identifiers too, so the first test covers bounds that
        // start with them.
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
        while (c.peek_path_sep() && c.peek_any_ident(2)) {
            c.eat_path_sep();
            path_segment(c);
        }
    }

    void path_segment(Cursor& c) {
        c.expect_ident();
        // `<` followed by `=` is a comparison, so in the discriminant `x as u8 <= 3` the type ends
        // at `u8`.
        if (c.peek_punct('<') && !c.peek_punct('=', 1)) {
            generic_arguments(c);
        } else if (c.peek_path_sep() && c.peek_punct('<', 2)) {
            c.eat_path_sep();
            generic_arguments(c);
        } else if (c.peek_group(ABAQ_PARENTHESIS)) {
            // The parameters of the `Fn` sugar are one group and are not looked into. The return
            // type takes no `+`, so in `Fn(A) -> B + Send` the `+ Send` remains for the list of
            // bounds.
            c.next();
            if (c.peek_arrow()) {
                c.next();
                c.next();
                type(c, false);
            }
        }
    }

    void generic_arguments(Cursor& c) {
        Depth guard(*this, c);
        c.expect_punct('<');
        while (!c.peek_punct('>')) {
            if (c.peek_lifetime()) {
                lifetime(c);
            } else if (c.peek_any_ident() && (c.peek_punct('=', 1) && !c.peek_punct('=', 2))) {
                c.next();  // associated type binding `Item = T`
                c.next();
                type(c, true);
            } else if (c.peek_any_ident() && c.peek_punct(':', 1) && !c.peek_path_sep(1)) {
                c.next();  // associated type bound `Item: Bound`
                c.next();
                bounds(c, true);
            } else if (c.peek_any_ident() && c.peek_punct('<', 1) && !c.peek_ident("for")) {
                // `Item<'a> = T`, `Item<T>: Bound`, or a type whose path starts
                // with this segment: the segment is walked once, whichever it is.
                c.next();
                generic_arguments(c);
                if (c.peek_punct('=') && !c.peek_punct('=', 1)) {
                    c.next();
                    type(c, true);
                } else if (c.peek_punct(':') && !c.peek_path_sep()) {
                    c.next();
                    bounds(c, true);
                } else {
                    // What was walked turned out to be the start of a type, so the rest of its
                    // path is taken, then a macro's arguments or further bounds.
                    path(c, true);
                    type_after_path(c, true);
                }
            } else if (const_argument_start(c)) {
                const_argument(c);
            } else {
                type(c, true);
            }
            if (!c.eat_punct(',')) break;
        }
        // Each `>` is a tree of its own, so the `>>` of `Vec<Vec<u8>>` closes one level here and
        // leaves the second for the caller.
        c.expect_punct('>');
    }

    static bool const_argument_start(const Cursor& c) {
        // A constant given by name, such as `N`, is not detected here: it looks just like a type
        // and is walked as one, which covers the same trees.
        const std::uint32_t i = c.peek();
        const Tape& t = c.tape();
        return i != no_token &&
               (t.is_literal(i) || t.is_group(i, ABAQ_BRACE) || t.is_punct(i, '-') ||
                t.is_ident(i, "true") || t.is_ident(i, "false"));
    }

    // A const generic argument or default: a literal, `-literal`, a block, or a path.
    void const_argument(Cursor& c) {
        if (c.eat_punct('-')) {
            if (!c.peek_literal()) c.fail("expected literal after `-`");
            c.next();
        } else if (c.peek_literal() || c.peek_group(ABAQ_BRACE)) {
            c.next();
        } else {
            // `true` and `false` come through here too, as paths of one segment.
            path(c);
        }
    }

    // `allow_plus` says whether a `+` may continue the type as a trait object. The special words
    // (`_`, `fn`, `for`, `impl`, `dyn`) are tested before the general identifier case, which would
    // otherwise take them as the names of paths.
    void type(Cursor& c, bool allow_plus) {
        Depth guard(*this, c);
        const std::uint32_t i = c.peek();
        if (i == no_token) c.fail("expected type");
        // Tuples, slices, arrays and `$t:ty` fragments are single groups and need no further look;
        // only a brace cannot be a type.
        if (t_.is_group(i)) {
            if (t_.delimiter(i) == ABAQ_BRACE) c.fail("expected type");
            c.next();
            return;
        }
        if (t_.is_punct(i, '!') || t_.is_ident(i, "_")) {
            c.next();
            return;
        }
        if (t_.is_punct(i, '*')) {
            c.next();
            if (!c.eat_ident("const") && !c.eat_ident("mut"))
                c.fail("expected `mut` or `const` after `*`");
            // A pointer binds tighter than `+`, so the pointee may not take one, whatever
            // `allow_plus` says.
            type(c, false);
            return;
        }
        // `&&T` arrives as two `&` trees, so it is handled as a reference to a reference, one
        // level of recursion each.
        if (t_.is_punct(i, '&')) {
            c.next();
            if (c.peek_lifetime()) lifetime(c);
            c.eat_ident("mut");
            type(c, false);
            return;
        }
        if (t_.is_punct(i, '<')) {
            qualified_path(c);
            return;
        }
        if (t_.is_ident(i, "fn") || t_.is_ident(i, "unsafe") || t_.is_ident(i, "extern")) {
            fn_pointer(c);
            return;
        }
        if (t_.is_ident(i, "for")) {
            higher_ranked(c);
            if (c.peek_ident("fn") || c.peek_ident("unsafe") || c.peek_ident("extern")) {
                fn_pointer(c);
            } else {
                bounds(c, allow_plus);
            }
            return;
        }
        // Followed by `::`, the word is the first segment of a path and falls through to the path
        // case.
        if ((t_.is_ident(i, "impl") || t_.is_ident(i, "dyn")) && !c.peek_path_sep(1)) {
            c.next();
            bounds(c, allow_plus);
            return;
        }
        if (t_.is_punct(i, '?')) {  // a bare trait object starting with `?Sized`
            bounds(c, allow_plus);
            return;
        }
        if (t_.is_ident(i) || c.peek_path_sep()) {
            path(c);
            type_after_path(c, allow_plus);
            return;
        }
        c.fail("expected type");
    }

    // After a type's path: a macro's arguments (`m!(…)`), or more bounds of
    // a bare trait object (`Tr + Send`).
    void type_after_path(Cursor& c, bool allow_plus) {
        const std::uint32_t args = c.peek(1);
        // Both trees are checked before either is consumed, so a `!` without arguments stays where
        // it is.
        if (c.peek_punct('!') && args != no_token && t_.is_group(args) &&
            t_.delimiter(args) != ABAQ_NONE) {
            c.next();  // a macro in type position
            c.next();
            return;
        }
        if (allow_plus && c.eat_punct('+')) bounds(c, true);
    }

    // `<T as Trait>::Assoc…` or `<T>::Assoc…`
    void qualified_path(Cursor& c) {
        c.expect_punct('<');
        type(c, false);
        if (c.eat_ident("as")) path(c);
        c.expect_punct('>');
        if (!c.peek_path_sep()) c.fail("expected `::` after qualified type");
        // Each `::` must have a name after it, unlike in `path`, which leaves a separator without
        // one unread.
        while (c.peek_path_sep()) {
            c.eat_path_sep();
            c.expect_ident();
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
        // The ABI string is optional: `extern fn()` is accepted like `extern "C" fn()`.
        if (c.eat_ident("extern")) {
            if (c.peek_literal()) c.next();
        }
        if (!c.eat_ident("fn")) c.fail("expected `fn`");
        if (!c.peek_group(ABAQ_PARENTHESIS)) c.fail("expected `(`");
        c.next();
        if (c.peek_arrow()) {
            c.next();
            c.next();
            type(c, false);
        }
    }

    // ---- expressions --------------------------------------------------------

    // Walks an expression up to a `,` outside any group, or the end: `::<…>`
    // and the type after `as` are taken whole, as is a closure's `|…|`.
    void expression(Cursor& c) {
        Depth guard(*this, c);
        bool operand = false;  // the last thing walked can end an operand
        // An empty expression passes without complaint, so a caller that needs one has to check
        // first, as `variants` does.
        while (!c.at_end() && !c.peek_punct(',')) {
            const std::uint32_t i = c.peek();
            if (c.peek_path_sep() && c.peek_punct('<', 2)) {
                c.eat_path_sep();
                generic_arguments(c);
                operand = true;
            } else if (t_.is_ident(i, "as")) {
                c.next();
                type(c, false);
                operand = true;
            } else if (!operand && t_.is_punct(i, '<')) {
                qualified_path(c);
                operand = true;
            } else if (!operand && t_.is_punct(i, '|')) {
                c.next();
                // `i` is still the index of the first `|`, already consumed. A space between the
                // bars makes an empty parameter list, which the other branch handles.
                if (t_.joint(i) && c.peek_punct('|')) {
                    c.next();  // `||`: a closure without parameters
                } else {
                    while (!c.at_end() && !c.peek_punct('|')) c.next();
                    // Commas between the parameters have been stepped over by now, so `|a, b| a`
                    // is not cut at its comma. A closure left open fails here.
                    c.expect_punct('|');
                }
                if (c.peek_arrow()) {
                    c.next();
                    c.next();
                    type(c, false);
                }
                // The body starts a new operand, so `|x| <T>::f(x)` has its `<` read as a
                // qualified path.
                operand = false;
            } else {
                c.next();
                // A multi-character operator (`<<`, `<=`, `||`, `..=`) is one step:
                // its second `<` must not start a qualified path, nor its second
                // `|` a closure. Other joint punctuation stays apart (`-<T as
                // Tr>::N` negates a qualified path).
                if (t_.is_punct(i)) {
                    // `before` and `last` are the last two characters of the operator so far. For
                    // `<<=` the pairs go from nothing and `<`, to `<` and `<`, at which point the
                    // `=` is accepted as well.
                    char before = '\0';
                    std::uint32_t last = i;
                    while (
                        t_.joint(last) && c.peek() != no_token && t_.is_punct(c.peek()) &&
                        operator_continues(before, t_.punct_char(last), t_.punct_char(c.peek()))) {
                        before = t_.punct_char(last);
                        last = c.next();
                    }
                }
                // Judged by the first tree of the step, so an operator leaves this false. `?` is
                // the exception, as it follows an operand and ends it: in `x? < 3` the `<`
                // compares.
                operand =
                    t_.is_ident(i) || t_.is_literal(i) || t_.is_group(i) || t_.is_punct(i, '?');
                // After a word such as `return` or `in` a value is still to come, so a following
                // `<` or `|` begins an operand.
                if (t_.is_ident(i) && keyword_before_operand(i)) operand = false;
            }
        }
    }

    static bool one_of(Str set, char c) noexcept {
        for (char s : set)
            if (s == c) return true;
        return false;
    }

    // Whether `next` continues an operator whose last two characters are
    // `before` (or nothing) and `last`.
    static bool operator_continues(char before, char last, char next) {
        // `..=` is accepted because both earlier characters are dots, while in `<==` the
        // characters before the last `=` differ, so it is not one operator.
        if (next == '=') {  // `<=`, `==`, `+=`, `<<=`, `..=`, …, but not `<==`
            return before == '\0' ? one_of("<>=!+-*/%^&|", last)
                                  : (before == last && (last == '<' || last == '>' || last == '.'));
        }
        if (before != '\0') return before == '.' && last == '.' && next == '.';  // `...`
        // `-` and `!` are missing from the set, so `--` and `!!` stay two prefix operators, each a
        // step of its own.
        if (next == last) return one_of("<>&|.:", last);
        return next == '>' && (last == '-' || last == '=');  // `->`, `=>`
    }

    bool keyword_before_operand(std::uint32_t i) const {
        static constexpr Str words[] = {
            "return", "break", "in",  "if",     "else",  "match", "while", "for",   "let",   "move",
            "box",    "mut",   "ref", "unsafe", "async", "await", "yield", "const", "static"};
        for (Str w : words)
            if (t_.is_ident(i, w)) return true;
        return false;
    }

    // ---- fields and variants ---------------------------------------------

    Fields named_fields(std::uint32_t group) {
        Fields fields;
        fields.kind = Fields::Kind::Named;
        Cursor c = inside(group);
        Buf<Field> list;  // pushed in order once complete: nested attributes come first
        while (!c.at_end()) {
            Field field;
            field.attrs = attributes(c);
            // False, because after a named field's `pub` a name must follow and a parenthesis can
            // only be a restriction.
            field.vis = visibility(c, false);
            field.ident = c.expect_ident();
            c.expect_punct(':');
            const std::uint32_t start = c.position();
            type(c, true);
            field.ty = c.slice(start);
            list.push(field);
            // Without a comma the loop ends, and `expect_end` then reports whatever is left, so
            // two fields with no comma between them fail.
            if (!c.eat_punct(',')) break;
        }
        c.expect_end("the fields");
        return store(fields, list);
    }

    Fields unnamed_fields(std::uint32_t group) {
        Fields fields;
        fields.kind = Fields::Kind::Unnamed;
        Cursor c = inside(group);
        Buf<Field> list;
        while (!c.at_end()) {
            Field field;
            field.attrs = attributes(c);
            // True lets `pub (T)` be read as `pub` and a parenthesised type.
            field.vis = visibility(c, true);
            const std::uint32_t start = c.position();
            type(c, true);
            field.ty = c.slice(start);
            list.push(field);
            if (!c.eat_punct(',')) break;
        }
        c.expect_end("the fields");
        return store(fields, list);
    }

    // Appends the whole list at once, so the fields form one unbroken range; an empty list gives a
    // range whose ends are equal.
    Fields store(Fields fields, const Buf<Field>& list) {
        fields.fields.begin = static_cast<std::uint32_t>(item_.fields.size());
        item_.fields.append(list.data(), list.size());
        fields.fields.end = static_cast<std::uint32_t>(item_.fields.size());
        return fields;
    }

    Index variants(std::uint32_t group) {
        Cursor c = inside(group);
        // Variants wait here while their fields go straight to the item's list, one variant after
        // another: in `A(u8, u8), B(u8)`, A has fields 0 to 2 and B has 2 to 3, ends excluded.
        Buf<Variant> list;
        while (!c.at_end()) {
            Variant v;
            v.attrs = attributes(c);
            v.vis = visibility(c, false);
            v.ident = c.expect_ident();
            if (c.peek_group(ABAQ_PARENTHESIS)) {
                v.fields = unnamed_fields(c.next());
            } else if (c.peek_group(ABAQ_BRACE)) {
                v.fields = named_fields(c.next());
            } else {
                v.fields.kind = Fields::Kind::Unit;
            }
            if (c.eat_punct('=')) {
                const std::uint32_t start = c.position();
                // Needed because `expression` accepts nothing at all, and `A = ,` would otherwise
                // get an empty discriminant.
                if (c.at_end() || c.peek_punct(',')) c.fail("expected expression");
                expression(c);
                v.has_discriminant = true;
                v.discriminant = c.slice(start);
            }
            list.push(v);
            if (!c.eat_punct(',')) break;
        }
        c.expect_end("the variants");
        Index out;
        out.begin = static_cast<std::uint32_t>(item_.variants.size());
        item_.variants.append(list.data(), list.size());
        out.end = static_cast<std::uint32_t>(item_.variants.size());
        return out;
    }

    Item& item_;
    const Tape& t_;
    // Kept in the parser, not in the cursor, so that the count carries on when a walk moves into a
    // group with a cursor of its own.
    int depth_ = 0;
};

}  // namespace

// Pass a fresh item: the lists are appended to and nothing is cleared first. On false `error` is
// set and the item may be half filled; on true `error` is untouched. The item keeps a pointer to
// `tape`, which must therefore outlive it.
bool parse_item(const abaq::Tape& tape, abaq::Item& item, abaq::ParseError& error) {
    item.tape = &tape;
    try {
        Cursor c(tape, tape.all(), call_site);
        Parser parser(item);
        parser.item(c);
    } catch (Failure& failure) {
        error = static_cast<ParseError&&>(failure.error);
        return false;
    }
    return true;
}

}  // namespace abaq_oracle
