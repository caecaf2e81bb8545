// Quasi-quoting: a template in Rust syntax, lexed once into runs of ready
// output records, expanded with named placeholders straight into an `Out`. `#name`
// is a placeholder; `#` followed by `[` (an attribute) or by anything but an
// identifier stays a literal `#`.
//
//     static const StaticTemplate impl{"impl #TraitCrate::Zero for #Name { #body }"};
//     impl.expand(out, {{"P", traits}, {"Name", item.name()}, {"body", emit(body)}});
//
// Created tokens follow the token conventions of generated code: call-site
// spans, joint spacing only inside `::`, `->`, `=>` and `==`. Interpolated
// input trees are written as references to the host's trees, keeping their
// spans; a placeholder may also stand for a created identifier, another
// template, or a function that writes the tokens itself (a loop's output).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "frame/base.hpp"
#include "frame/once.hpp"
#include "frame/token.hpp"

namespace abaq {

class Template;

// What a placeholder stands for: a tagged union, kept small because one is
// built for each argument of every expansion.
// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access): the tag says which member is set
class Value {
  public:
    // NOLINTBEGIN(google-explicit-constructor): values convert where they are named
    Value(Trees trees) noexcept : kind_(Kind::Trees) { as_.trees = trees; }
    Value(Ident ident) noexcept : kind_(Kind::Ident) { as_.ident = ident; }
    Value(const Template& sub) noexcept : kind_(Kind::Sub) { as_.sub = &sub; }
    // Records written before (a part that stands more than once): copied.
    Value(const Out& built) noexcept : kind_(Kind::Built) { as_.built = &built; }
    // A value that emits its own tokens (such as the trait-crate path record).
    template <class T, class = decltype(static_cast<const T*>(nullptr)->to_tokens())>
    Value(const T& emitter) noexcept : Value(emitter.to_tokens()) {}
    // NOLINTEND(google-explicit-constructor)

    // A function that writes the tokens: `emit([&](Out& out) { … })`.
    static Value writer(void (*fn)(const void*, Out&), const void* context) noexcept {
        Value v(Kind::Writer);
        v.as_.writer = Writer{fn, context};
        return v;
    }

    // Nothing at all; a default value is the same.
    Value() noexcept = default;
    static Value none() noexcept { return Value(Kind::None); }
    bool is_none() const noexcept { return kind_ == Kind::None; }

    void write(Out& out) const;

  private:
    enum class Kind : std::uint8_t { Trees, Ident, Sub, Built, Writer, None };
    explicit Value(Kind kind) noexcept : kind_(kind) {}

    struct Writer {
        void (*fn)(const void*, Out&);
        const void* context;
    };
    Kind kind_ = Kind::None;
    // One of these, by `kind_`.
    union {
        Trees trees;
        Ident ident;
        const Template* sub;
        const Out* built;
        Writer writer;
    } as_{};
};
// NOLINTEND(cppcoreguidelines-pro-type-union-access)

// A placeholder's value written by `f(out)`; `f` must outlive the expansion.
template <class F>
Value emit(const F& f) noexcept {
    return Value::writer([](const void* c, Out& out) { (*static_cast<const F*>(c))(out); }, &f);
}

struct Arg {
    Str name;
    Value value;
};

// The arguments that every template of a derive may name without passing
// them: the impl's header, the trait-crate path, the item's name, the field
// type and its reads: `#Field`, the value field's member (`0`, `value`), and
// the parts of the newtype's constructor around the value, `#Before` and
// `#After` (the marker fields' values, and for braced fields the value's
// name), and `#Wrap`, a function that builds the newtype of a value (its name,
// or a closure). The derive's impl context (impl_context.hpp) binds them once and keeps
// them for as long as they are used. Their names are fixed, so a template
// finds the place of each one it names when it is lexed, and an expansion
// takes it by index; the others are left alone.
enum class Shared : std::uint8_t {
    TraitCrate,
    Name,
    Inner,
    Trait,
    Attrs,
    Params,
    Args,
    Where,
    Field,
    Before,
    After,
    Wrap,
    // A lifetime of the impl's own, which the item's parameters do not use
    // (`'a`), and the impl's parameters led by it (`<'a, T>`).
    Lifetime,
    LifetimeParams,
};
constexpr std::size_t shared_count = 14;
// Their names, by `Shared`.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays): a fixed table
constexpr Str shared_names[shared_count] = {
    "TraitCrate", "Name",  "Inner",  "Trait", "Attrs", "Params",   "Args",
    "Where",      "Field", "Before", "After", "Wrap",  "Lifetime", "LifetimeParams"};

// One shared argument: its value, where its owner has one (a context without a
// trait-crate path has no `#TraitCrate`, and no template may name it).
struct SharedArg {
    bool given = false;
    Value value;
};

// The shared arguments of an owner, by `Shared`: an aggregate, so that the
// owner builds it in place, in the order of `Shared`.
struct SharedArgs {
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays): one per shared name
    SharedArg by_name[shared_count];

    void set(Shared which, Value value) noexcept {
        by_name[static_cast<std::size_t>(which)] = SharedArg{true, value};
    }
};

class Template {
  public:
    // Lexes `text` into the template's own records, text and placeholder
    // names: nothing refers to `text` afterwards. A template that does not
    // lex is a programming error, raised as an internal error.
    explicit Template(Str text) { lex(text); }
    // An empty template, for `lex`.
    Template() = default;
    // Lexes `text` into this template, which must be empty (one made by the
    // default constructor): templates are built once and never change.
    void lex(Str text);

    // Appends the expansion to `out`. Every placeholder must have an argument
    // and every argument a placeholder (an internal error otherwise).
    void expand(Out& out, std::initializer_list<Arg> args) const { expand(out, nullptr, args); }
    // The same with the `shared` arguments beside `args`: every placeholder
    // must have an argument among both and every one of `args` a placeholder
    // (internal errors otherwise); a shared argument without a placeholder is
    // no fault, and one of `args` stands before a shared one of its name.
    void expand(Out& out, const SharedArgs& shared, std::initializer_list<Arg> args) const {
        expand(out, &shared, args);
    }

    // Makes room in `out` for `times` expansions whose placeholders each
    // stand for one tree (a loop over variants), so that a large output is
    // allocated once.
    void reserve(Out& out, std::size_t times) const {
        out.reserve_more(times * (lexed_.size() + placeholders_), times * lexed_.text().size());
    }

    static constexpr int max_slots = 16;

  private:
    // The template as segments of ready output records, each followed by a
    // placeholder (or by nothing, at the end), all in one `Out`: expanding a
    // segment copies its records and their text at once and moves the text
    // offsets.
    struct Segment {
        std::uint32_t first = 0;  // index of the segment's first record
        std::uint32_t count = 0;
        std::uint32_t text_begin = 0;
        std::uint32_t text_len = 0;
        int slot = no_slot;  // the placeholder after the segment
    };
    static constexpr int no_slot = -1;

    void expand(Out& out, const SharedArgs* shared, std::initializer_list<Arg> args) const;
    void end_segment(int slot);
    // The placeholder name of `slot`, in `names_`.
    Str name(int slot) const noexcept {
        return names_.str().sub(name_at_[slot].begin, name_at_[slot].end - name_at_[slot].begin);
    }

    Out lexed_;  // the runs' records, one after the other, and their text
    Buf<Segment> segments_;
    Text names_;  // the placeholders' names, one after the other
    std::size_t placeholders_ = 0;
    // NOLINTBEGIN(cppcoreguidelines-avoid-c-arrays): fixed tables, by slot
    Range name_at_[max_slots];             // each slot's name, in `names_`
    std::uint8_t shared_[max_slots] = {};  // the name's `Shared` index, or `not_shared`
    // NOLINTEND(cppcoreguidelines-avoid-c-arrays)
    static constexpr std::uint8_t not_shared = 0xff;
    int slots_ = 0;
};

// A template written where it is used, in static storage, and lexed when it
// is first expanded, by the first thread that needs it:
//
//     static const StaticTemplate marker{"::core::marker::PhantomData"};
//     marker.expand(out, {});
//
// It is trivially destructible and its constructor is a constant
// expression, so a function-local one is initialised at compile time and
// costs no guard code (a `static const Template` costs a guard, a lex at
// run time and a destructor registered at its first use). The lexed
// templates last until the core is unloaded.
class StaticTemplate {
  public:
    constexpr explicit StaticTemplate(const char* text) noexcept : text_(text) {}
    StaticTemplate(const StaticTemplate&) = delete;
    StaticTemplate& operator=(const StaticTemplate&) = delete;
    ~StaticTemplate() = default;

    // The lexed template (lexed now if it is the first use).
    const Template& get() const;

    void expand(Out& out, std::initializer_list<Arg> args) const { get().expand(out, args); }
    void expand(Out& out, const SharedArgs& shared, std::initializer_list<Arg> args) const {
        get().expand(out, shared, args);
    }
    void reserve(Out& out, std::size_t times) const { get().reserve(out, times); }

  private:
    const char* text_;
    mutable OnceFlag once_;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): set under `once_`
    mutable const Template* lexed_ = nullptr;
};

}  // namespace abaq
