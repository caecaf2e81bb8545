// Generics: parameters `<'a: 'b, T: Copy = f64, const N: usize = 4>`, where
// clauses, `for<'a>` and lifetimes.
#include "frame/messages.hpp"
#include "frame/syntax/grammar.hpp"

namespace abaq::syntax {
namespace {

// One parameter, without its attributes: its kind, name and declaration,
// and its default walked.
GenericParam generic_param(Cursor& c) {
    GenericParam param;
    const std::uint32_t from = c.position();
    if (c.peek_lifetime()) {
        param.kind = GenericParam::Kind::Lifetime;
        lifetime(c);
        param.name = c.slice(from);
        if (c.eat_punct(':')) lifetime_bounds(c);
    } else if (c.eat_keyword("const")) {
        param.kind = GenericParam::Kind::Const;
        // The name is one entry of the tape, found inside its fragment if it came as one, so the
        // range covers the bare identifier.
        const std::uint32_t name = c.expect_ident();
        param.name = Range{name, name + 1};
        c.expect_punct(':');
        type(c, false);
    } else if (c.peek_any_ident()) {
        const std::uint32_t name = c.expect_ident();
        param.name = Range{name, name + 1};
        if (c.eat_punct(':')) bounds(c, true);
    } else {
        c.fail(messages::expected_generic_param);
    }
    // Cut before the `=`, so `T: Copy = f64` is declared as `T: Copy`; the default is walked past
    // but not kept.
    param.decl = c.slice(from);
    if (c.eat_punct('=')) {
        if (param.kind == GenericParam::Kind::Const) {
            const_argument(c);
        } else {
            type(c, true);
        }
    }
    return param;
}

}  // namespace

// Returns what stands between the angle brackets, or an empty range when there is no `<`, in which
// case `list` is left as it was. A null `list` walks the parameters without recording them, which
// keeps the lifetimes of a nested `for<'a>` out of the item's run.
Range generic_params(Cursor& c, Run* list) {
    if (!c.eat_punct('<')) return Range{c.position(), c.position()};
    const std::uint32_t start = c.position();
    Buf<GenericParam>& all = c.item().params;
    if (list != nullptr) list->begin = list->end = static_cast<std::uint32_t>(all.size());
    while (!c.peek_punct('>')) {
        const Run attrs = attributes(c);
        GenericParam param = generic_param(c);
        param.attrs = attrs;
        if (list != nullptr) {
            all.push(param);
            ++list->end;
        }
        if (!c.eat_punct(',')) break;
    }
    const Range params = c.slice(start);
    c.expect_punct('>');
    return params;
}

Range where_clause(Cursor& c) {
    if (!c.eat_keyword("where")) return Range{c.position(), c.position()};
    // A bare `where` gives an empty range too, so this flag tells it from no clause at all.
    c.item().generics.has_where = true;
    const std::uint32_t start = c.position();
    while (!c.at_end() && !c.peek_group(ABAQ_BRACE) && !c.peek_punct(';')) {
        if (c.peek_lifetime()) {
            lifetime(c);
            c.expect_punct(':');
            lifetime_bounds(c);
        } else {
            if (c.peek_keyword("for")) higher_ranked(c);
            type(c, false);
            c.expect_punct(':');
            bounds(c, true);
        }
        if (!c.eat_punct(',')) break;
    }
    return c.slice(start);
}

// `for<'a, 'b>`
void higher_ranked(Cursor& c) {
    c.eat_keyword("for");
    // `generic_params` takes a missing `<` as no parameters, so it has to be refused here.
    if (!c.peek_punct('<')) c.fail(messages::expected_for_params);
    generic_params(c, nullptr);
}

// `'a`, or a `$lt:lifetime` fragment.
void lifetime(Cursor& c) {
    if (!c.peek_lifetime()) c.fail(messages::expected_lifetime);
    if (c.eat_fragment()) return;
    // A bare lifetime is two trees, the quote and the identifier.
    c.next();
    c.next();
}

// No bound at all and a trailing `+` are both accepted: `'a:` and `'a: 'b +` pass.
void lifetime_bounds(Cursor& c) {
    while (c.peek_lifetime()) {
        lifetime(c);
        if (!c.eat_punct('+')) break;
    }
}

}  // namespace abaq::syntax
