// The cursor of the item parser: it walks a run of trees of the input tape,
// a group at a time, peeks ahead, and fails with a message that names the
// token it stopped at. Every cursor of one parse shares a `Walk`: the item
// being built and how deep the walk is.
//
// Macro fragments. An item written by `macro_rules!` reaches the derive with
// most of its fragments (`$lt:lifetime`, `$p:path`, `$t:ty`, `$e:expr`,
// `$l:literal`, `$b:block`, `$v:vis`, `$m:meta`) as an invisible group around
// the fragment's tokens, nested when a fragment is handed on through several
// macros; `$i:ident` and `$x:tt` come bare. Such a group is one whole node
// of its kind. The cursor sees an identifier, a lifetime or a literal through
// it (`peek_any_ident`, `peek_lifetime`, `peek_literal`, `expect_ident`), and
// the walkers take it whole, as one tree, wherever a path, a type, a bound or
// a const argument may stand (`eat_fragment`). Ranges of the item model then
// hold the group, which the generators copy as the compiler gave it.
#pragma once

#include <cstdint>

#include "frame/base.hpp"
#include "frame/item.hpp"
#include "frame/messages.hpp"
#include "frame/token.hpp"

namespace abaq::syntax {

// Recursion of the type, bound and expression walkers is bounded so that
// adversarial input (`&&&&…`, `Vec<Vec<…>>`) cannot exhaust the stack.
inline constexpr int max_depth = 128;

// Thrown by a failing cursor, caught by `parse_item`.
struct Failure {
    ParseError error;
};

// The contents of invisible group `group`, seen through the invisible groups
// that hold nothing but another one.
inline Range fragment_contents(const Tape& t, std::uint32_t group) noexcept {
    Range inner = t.inner(group);
    while (!inner.empty() && t.after(inner.begin) == inner.end &&
           t.is_group(inner.begin, ABAQ_NONE))
        inner = t.inner(inner.begin);
    return inner;
}

struct Walk {
    Item& item;
    int depth = 0;
};

class Cursor {
  public:
    // Walks the trees of `range`; `end_span` is where a failure at the end
    // of the range points (the enclosing group, or the call site).
    Cursor(Walk& walk, Range range, SpanId end_span) noexcept
        : walk_(walk),
          t_(*walk.item.tape),
          pos_(range.begin),
          end_(range.end),
          end_span_(end_span) {}

    // A cursor over the contents of `group`, failing at its end at the group.
    Cursor inside(std::uint32_t group) const noexcept {
        return Cursor(walk_, t_.inner(group), t_.span(group));
    }

    const Tape& tape() const noexcept { return t_; }
    Item& item() const noexcept { return walk_.item; }
    Walk& walk() const noexcept { return walk_; }

    bool at_end() const noexcept { return pos_ >= end_; }
    // The index of the tree `ahead` trees on, or no_token.
    std::uint32_t peek(int ahead = 0) const noexcept {
        std::uint32_t i = pos_;
        for (; ahead > 0 && i < end_; --ahead) i = t_.after(i);
        return i < end_ ? i : no_token;
    }
    std::uint32_t next() {
        if (at_end()) fail(messages::unexpected_end);
        const std::uint32_t i = pos_;
        pos_ = t_.after(pos_);
        return i;
    }
    std::uint32_t position() const noexcept { return pos_; }
    Range slice(std::uint32_t from) const noexcept { return Range{from, pos_}; }
    // Steps over every tree left.
    void skip_rest() {
        while (!at_end()) next();
    }

    bool peek_punct(char c, int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_punct(i, c);
    }
    // The keyword `s`, never a raw identifier (`Tape::is_keyword`).
    bool peek_keyword(Str s, int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_keyword(i, s);
    }
    // An identifier, bare or as a fragment.
    bool peek_any_ident(int ahead = 0) const noexcept {
        const std::uint32_t i = token(ahead);
        return i != no_token && t_.is_ident(i);
    }
    // A literal, bare or as a fragment (`$l:literal` may be `-1`).
    bool peek_literal() const noexcept {
        const std::uint32_t i = peek();
        if (i == no_token) return false;
        if (!t_.is_group(i, ABAQ_NONE)) return t_.is_literal(i);
        Range r = fragment_contents(t_, i);
        if (!r.empty() && t_.is_punct(r.begin, '-')) ++r.begin;
        return !r.empty() && t_.after(r.begin) == r.end && t_.is_literal(r.begin);
    }
    // An invisible group: a fragment, one whole node of its kind.
    bool peek_fragment(int ahead = 0) const noexcept { return peek_group(ABAQ_NONE, ahead); }
    bool peek_group(abaq_delimiter d, int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_group(i, d);
    }
    // `::` as two joined colons.
    bool peek_path_sep(int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        return i != no_token && t_.is_punct(i, ':') && t_.joint(i) && peek_punct(':', ahead + 1);
    }
    // `->` as a joined `-` and `>`.
    bool peek_arrow() const noexcept {
        const std::uint32_t i = peek();
        return i != no_token && t_.is_punct(i, '-') && t_.joint(i) && peek_punct('>', 1);
    }
    // `'a`, bare or as a fragment.
    bool peek_lifetime(int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        if (i == no_token) return false;
        if (!t_.is_group(i, ABAQ_NONE)) return t_.is_punct(i, '\'') && peek_any_ident(ahead + 1);
        const Range r = fragment_contents(t_, i);
        return !r.empty() && t_.is_punct(r.begin, '\'') && r.begin + 1 < r.end &&
               t_.is_ident(r.begin + 1) && r.begin + 2 == r.end;
    }

    bool eat_punct(char c) {
        if (!peek_punct(c)) return false;
        next();
        return true;
    }
    bool eat_keyword(Str s) {
        if (!peek_keyword(s)) return false;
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
        if (!eat_punct(c)) fail(messages::expected(c));
    }
    // Steps over a fragment, if one is next.
    bool eat_fragment() {
        if (!peek_fragment()) return false;
        next();
        return true;
    }
    // The identifier (inside its fragment, if it is one).
    std::uint32_t expect_ident() {
        if (!peek_any_ident()) fail(messages::expected_identifier);
        const std::uint32_t ident = token();
        next();
        return ident;
    }
    // `message` unless the range is walked to its end.
    void expect_end(Str message) const {
        if (!at_end()) fail(message);
    }

    // Fails with `message`, followed by the token at the cursor if any.
    [[noreturn]] void fail(Str message) const { fail(Text(message)); }
    [[noreturn]] void fail(Text&& message) const;
    // Fails with `message` alone, at the token at the cursor or the end.
    [[noreturn]] void stop(Text&& message) const;

  private:
    // The tree `ahead` trees on, or the one tree that a fragment there holds.
    std::uint32_t token(int ahead = 0) const noexcept {
        const std::uint32_t i = peek(ahead);
        if (i == no_token || !t_.is_group(i, ABAQ_NONE)) return i;
        const Range r = fragment_contents(t_, i);
        return !r.empty() && t_.after(r.begin) == r.end ? r.begin : i;
    }
    void describe(Text& out, std::uint32_t i) const;

    Walk& walk_;
    const Tape& t_;
    std::uint32_t pos_;
    std::uint32_t end_;
    SpanId end_span_;
};

// One level of the walkers' recursion, for the guard's lifetime; past
// `max_depth` the parse fails.
class Nested {
  public:
    explicit Nested(const Cursor& c) : walk_(c.walk()) {
        if (++walk_.depth > max_depth) c.stop(Text(messages::nesting_too_deep));
    }
    ~Nested() { --walk_.depth; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

  private:
    Walk& walk_;
};

}  // namespace abaq::syntax
