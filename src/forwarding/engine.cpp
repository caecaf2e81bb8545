// The engine of the forwarding derives: each impl of a table (table.hpp)
// written as a template's text once, then expanded for every item with the
// impl context's shared arguments. A method's text is its signature and the body
// that forwards it:
//
//     #[inline]
//     fn is_zero(&self) -> bool {
//         <#Inner as #TraitCrate::Zero>::is_zero(&self.0)
//     }
#include "forwarding/table.hpp"
#include "frame/abort.hpp"

namespace abaq::forwarding {
namespace {

// A signature that the engine cannot read: a fault of a table.
[[noreturn]] void bad_signature(Str signature) {
    Text message;
    message << "forwarding table: cannot read the signature `" << signature << '`';
    internal_error(static_cast<Text&&>(message));
}

// A text of a table.
Str c_str(const char* text) noexcept {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    return Str(text, n);
}

bool is_blank(char c) noexcept {
    return c == ' ' || c == '\n';
}

Str trimmed(Str s) noexcept {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && is_blank(s[begin])) ++begin;
    while (end > begin && is_blank(s[end - 1])) --end;
    return s.sub(begin, end - begin);
}

bool starts_with(Str s, Str prefix) noexcept {
    return s.size() >= prefix.size() && s.sub(0, prefix.size()) == prefix;
}

// `fn name<generics>(params) -> returns`, in parts.
struct Signature {
    Str name;
    Str generics;  // `<I: Iterator<Item = Self>>`, or empty
    Str params;    // between the parentheses
    Str returns;   // after `->`, or empty
};

// The first `c` of `text` from `from` on that stands outside every bracket
// opened after `from`, or the end.
std::size_t find_outside(Str text, std::size_t from, char c) noexcept {
    int depth = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char x = text[i];
        if (depth == 0 && x == c) return i;
        if (x == '(' || x == '<' || x == '[') ++depth;
        if (x == ')' || x == '>' || x == ']') --depth;
    }
    return text.size();
}

Signature read_signature(Str text) {
    // `fn `, the name, its own generics (written as they stand), `(`.
    const std::size_t open = find_outside(text, 3, '(');
    std::size_t name_end = 3;
    while (name_end < open && text[name_end] != '<') ++name_end;
    const std::size_t close = find_outside(text, open + 1, ')');
    if (!starts_with(text, "fn ") || name_end == 3 || close == text.size()) bad_signature(text);
    Signature s{text.sub(3, name_end - 3), text.sub(name_end, open - name_end),
                text.sub(open + 1, close - open - 1), Str()};
    const Str rest = trimmed(text.from(close + 1));
    if (!rest.empty()) {
        if (!starts_with(rest, "->")) bad_signature(text);
        s.returns = trimmed(rest.from(2));
    }
    return s;
}

// A parameter `name: type`, in parts; the receiver has no type.
struct Param {
    Str name;
    Str type;
};

// The parameter of `params` at `at`, the receiver included, trimmed and in
// parts, moving `at` past it; false after the last. Commas inside brackets of
// any kind do not split.
bool next_param(Str params, std::size_t& at, Param& param) {
    const std::size_t i = find_outside(params, at, ',');
    const Str whole = trimmed(params.sub(at, i - at));
    at = i < params.size() ? i + 1 : i;
    if (whole.empty()) return false;
    const std::size_t colon = find_outside(whole, 0, ':');
    param = colon == whole.size()
                ? Param{whole, Str()}
                : Param{trimmed(whole.sub(0, colon)), trimmed(whole.from(colon + 1))};
    return true;
}

// What the parameter `p` iterates over, where its type is the method's own
// iterator type (`I` of `<I: ::core::iter::Iterator<Item = Self>>`): the
// item type, `Self` or `&#Lifetime Self`; empty for any other parameter.
Str iterated(const Signature& s, const Param& p) noexcept {
    constexpr Str item = "Item = ";
    const std::size_t colon = find_outside(s.generics, 1, ':');
    if (p.type.empty() || colon == s.generics.size() ||
        trimmed(s.generics.sub(1, colon - 1)) != p.type)
        return Str();
    for (std::size_t i = colon; i + item.size() <= s.generics.size(); ++i) {
        // The item type runs to the iterator's `>`, before the generics' own.
        if (s.generics.sub(i, item.size()) == item) {
            const std::size_t begin = i + item.size();
            return trimmed(s.generics.sub(begin, s.generics.size() - 2 - begin));
        }
    }
    return Str();
}

bool is_borrowing(const Signature& s, const Param& p) noexcept {
    return p.name == Str("&self") || p.name == Str("&mut self") || p.type == Str("&Self") ||
           starts_with(iterated(s, p), "&");
}

bool is_by_value(const Param& p) noexcept {
    return p.name == Str("self") || p.type == Str("Self");
}

// `#TraitCrate::Zero`, `::core::ops::Add` or `::core::iter::Sum`.
void trait_path(Text& text, const ImplTable& impl) {
    constexpr Str homes[] = {"#TraitCrate::", "::core::ops::", "::core::iter::"};
    text << homes[static_cast<std::size_t>(impl.home)] << c_str(impl.trait);
}

// Who reads a trait argument written in terms of `Self`.
enum class Side : std::uint8_t {
    Header,  // the impl's header: `Self` is the newtype
    Field,   // the forwarded call and the bound: `Self` is the field type
    Copied,  // the same in a packed item, where a reference is to a copy:
             // `&#Lifetime Self` is the field type by value
};

// The table's trait argument for `side`, `Self` replaced by the newtype or
// the field type.
void arg_text(Text& text, const ImplTable& impl, Side side) {
    constexpr Str by_ref = "&#Lifetime ";
    Str arg = c_str(impl.arg);
    if (side == Side::Copied && starts_with(arg, by_ref)) arg = arg.from(by_ref.size());
    const Str self = side == Side::Header ? Str("#Name #Args") : Str("#Inner");
    for (std::size_t i = 0; i < arg.size();) {
        const bool word_start =
            i == 0 || !(arg[i - 1] == '_' || (arg[i - 1] >= 'a' && arg[i - 1] <= 'z') ||
                        (arg[i - 1] >= 'A' && arg[i - 1] <= 'Z'));
        if (word_start && starts_with(arg.from(i), "Self")) {
            text << self;
            i += 4;
        } else {
            text << arg[i++];
        }
    }
}

// The trait with its argument, for `side`: `::core::ops::Shl<u32>`.
void trait_with_arg(Text& text, const ImplTable& impl, Side side) {
    trait_path(text, impl);
    if (*impl.arg == '\0') return;
    text << '<';
    arg_text(text, impl, side);
    text << '>';
}

// How the forwarded call passes the newtype's own values: a receiver, or a
// parameter of the newtype's type (its name between the two texts), in a
// plain item and in a packed one, where a borrowed field is a copy's.
struct OwnValue {
    const char* receiver;  // `&self`, or empty for a parameter
    const char* type;      // `&Self`, or empty for a receiver
    const char* plain[2];
    const char* packed[2];
};
constexpr OwnValue own_values[] = {
    {"self", "", {"self.#Field", ""}, {"self.#Field", ""}},
    {"&self", "", {"&self.#Field", ""}, {"&{ self.#Field }", ""}},
    {"&mut self", "", {"&mut self.#Field", ""}, {"&mut $field", ""}},
    {"", "Self", {"", ".#Field"}, {"", ".#Field"}},
    {"", "&Self", {"&", ".#Field"}, {"&{ ", ".#Field }"}},
};

// How the method makes its result from the field type's answer, by its
// return type (a prefix of it where `prefix` is set): the texts before and
// after the forwarded call, for fields in parentheses and in braces. Any
// other return type is the answer as it is.
struct Result {
    const char* returns;
    bool prefix;
    const char* before[2];
    const char* after[2];
};
constexpr Result results[] = {
    {"Self", false, {"#Name(#Before ", "#Name { #Before "}, {" #After)", " #After }"}},
    {"(Self, Self)",
     false,
     {"let ($x, $y) = ", "let ($x, $y) = "},
     {"; (#Name(#Before $x #After), #Name(#Before $y #After))",
      "; (#Name { #Before $x #After }, #Name { #Before $y #After })"}},
    {"::core::option::Option<Self>", true, {"", ""}, {".map(#Wrap)", ".map(#Wrap)"}},
    {"::core::result::Result<Self,", true, {"", ""}, {".map(#Wrap)", ".map(#Wrap)"}},
};
// A `&mut self` method of a packed item works on a copy of the field.
constexpr Result written_back{"",
                              false,
                              {"let mut $field = self.#Field; ", "let mut $field = self.#Field; "},
                              {"; self.#Field = $field;", "; self.#Field = $field;"}};

// How an iterator over the newtype's values, or references to them, becomes
// one over their fields, in a plain item and in a packed one (where the
// field is copied out, for the field type's impl over values).
struct Iterated {
    const char* item;
    const char* plain;
    const char* packed;
};
constexpr Iterated iterated_values[] = {
    {"Self", ".map(|$x| $x.#Field)", ".map(|$x| $x.#Field)"},
    {"&#Lifetime Self", ".map(|$x| &$x.#Field)", ".map(|$x| $x.#Field)"},
};

// A generated name (`local_names`), renamed in the renamed form.
void local(Text& text, Str name, const Form& form) {
    text << local_name(name, form.renamed);
}

// The shape's placeholders as a tuple struct of one field writes them.
struct SingleField {
    Str placeholder;
    Str text;
};
constexpr SingleField single_field[] = {
    {"#Field", "0"}, {"#Before ", ""}, {" #After", ""}, {"#Wrap", "#Name"}};

// One of the texts above, each `$name` in it a generated name, and the
// shape's placeholders written in for a tuple of one field.
void put(Text& text, const char* piece, const Form& form) {
    const Str s = c_str(piece);
    for (std::size_t i = 0; i < s.size();) {
        const SingleField* single = nullptr;
        for (const SingleField& f : single_field)
            if (form.single && starts_with(s.from(i), f.placeholder)) single = &f;
        if (single != nullptr) {
            text << single->text;
            i += single->placeholder.size();
            continue;
        }
        if (s[i] != '$') {
            text << s[i++];
            continue;
        }
        std::size_t end = ++i;
        while (end < s.size() && ((s[end] >= 'a' && s[end] <= 'z') || s[end] == '_')) ++end;
        local(text, s.sub(i, end - i), form);
        i = end;
    }
}

// The signature as the impl writes it: the trait's, its parameters' names
// the generated ones of `form`.
void signature_text(Text& text, const Signature& s, const Form& form) {
    text << "fn " << s.name << s.generics << '(';
    std::size_t at = 0;
    Param p;
    for (bool first = true; next_param(s.params, at, p); first = false) {
        if (!first) text << ", ";
        if (p.type.empty()) {
            text << p.name;
        } else {
            local(text, p.name, form);
            text << ": " << p.type;
        }
    }
    text << ')';
    if (!s.returns.empty()) text << " -> " << s.returns;
}

// The body of `signature`'s method: the forwarded call, its arguments made
// from the parameters, its result made by the return type.
void body(Text& text, const ImplTable& impl, const Signature& s, const Form& form) {
    const bool packed = form.packed;
    Text call;
    call << "<#Inner as ";
    trait_with_arg(call, impl, packed ? Side::Copied : Side::Field);
    call << ">::" << s.name << '(';
    bool writes_back = false;
    std::size_t at = 0;
    Param p;
    for (bool first = true; next_param(s.params, at, p); first = false) {
        if (!first) call << ", ";
        const OwnValue* own = nullptr;
        for (const OwnValue& v : own_values) {
            if (p.type.empty() ? c_str(v.receiver) == p.name : c_str(v.type) == p.type) own = &v;
        }
        const Str items = iterated(s, p);
        if (own == nullptr) {
            local(call, p.name, form);
            for (const Iterated& v : iterated_values) {
                if (c_str(v.item) == items) put(call, packed ? v.packed : v.plain, form);
            }
            continue;
        }
        const char* const* around = packed ? own->packed : own->plain;
        put(call, around[0], form);
        if (*own->receiver == '\0') local(call, p.name, form);
        put(call, around[1], form);
        writes_back = writes_back || (packed && c_str(own->receiver) == Str("&mut self"));
    }
    call << ')';
    const Result* result = writes_back ? &written_back : nullptr;
    for (const Result& r : results) {
        const Str returns = c_str(r.returns);
        if (result == nullptr &&
            (r.prefix ? starts_with(s.returns, returns) : s.returns == returns))
            result = &r;
    }
    if (result != nullptr) {
        put(text, result->before[form.braced ? 1 : 0], form);
        text << call.str();
        put(text, result->after[form.braced ? 1 : 0], form);
    } else {
        text << call.str();
    }
}

// Whether the impl declares a lifetime of its own: its trait's argument
// names it.
bool has_lifetime(const ImplTable& impl) noexcept {
    const Str arg = c_str(impl.arg);
    constexpr Str lifetime = "#Lifetime";
    for (std::size_t i = 0; i + lifetime.size() <= arg.size(); ++i)
        if (arg.sub(i, lifetime.size()) == lifetime) return true;
    return false;
}

// `#Attrs impl #Params Trait for #Name #Args #Where { … }`.
void impl_text(Text& text, const ImplTable& impl, const Form& form) {
    text << (has_lifetime(impl) ? Str("#Attrs impl #LifetimeParams ")
                                : Str("#Attrs impl #Params "));
    trait_with_arg(text, impl, Side::Header);
    text << " for #Name #Args #Where { " << c_str(impl.declares);
    for (std::size_t m = 0; m < impl.method_count; ++m) {
        const Signature signature = read_signature(c_str(impl.methods[m]));
        text << " #[inline] ";
        signature_text(text, signature, form);
        text << " { ";
        body(text, impl, signature, form);
        text << " }";
    }
    text << " }";
}

// `#Inner: Trait`, with the trait's argument for the field type and the
// table's bindings: `#Inner: ::core::ops::Shl<u32, Output = #Inner>`.
void bound_text(Text& text, const ImplTable& impl, bool packed) {
    text << "#Inner: ";
    trait_path(text, impl);
    const bool has_arg = *impl.arg != '\0';
    const bool has_bindings = *impl.bindings != '\0';
    if (has_arg || has_bindings) {
        text << '<';
        if (has_arg) arg_text(text, impl, packed ? Side::Copied : Side::Field);
        if (has_arg && has_bindings) text << ", ";
        text << c_str(impl.bindings) << '>';
    }
    text << c_str(impl.more_bounds);
}

}  // namespace

// What the table tells the derive's checks: whether a method borrows the
// field, and whether one of a core trait, which does not require `Sized`,
// takes or gives the newtype by value.
ImplOptions options_of(const DeriveTable& table) {
    ImplOptions options{table.derive, c_str(table.impls[0].trait)};
    for (std::size_t i = 0; i < table.count; ++i) {
        const ImplTable& impl = table.impls[i];
        for (std::size_t m = 0; m < impl.method_count; ++m) {
            const Signature s = read_signature(c_str(impl.methods[m]));
            bool moves = s.returns == Str("Self");
            std::size_t at = 0;
            Param p;
            while (next_param(s.params, at, p)) {
                if (is_borrowing(s, p)) options.borrows_field = true;
                if (is_by_value(p)) moves = true;
            }
            if (impl.home == TraitHome::CoreOps && moves) options.self_size = SelfSize::Sized;
        }
    }
    return options;
}

void LexedDerive::lex(const DeriveTable& table, Form form) {
    if (table.count > max_impls) internal_error(Text(Str("forwarding table: too many impls")));
    options_ = options_of(table);
    Text text;
    for (std::size_t i = 0; i < table.count; ++i) {
        text.clear();
        impl_text(text, table.impls[i], form);
        impls_[i].lex(text.str());
        text.clear();
        bound_text(text, table.impls[i], form.packed);
        bounds_[i].lex(text.str());
    }
}

void unknown_table() {
    internal_error(Text(Str("forwarding: a table without templates")));
}

void derive(const Item& item, const Host& host, const DeriveTable& table, Out& out,
            std::initializer_list<Arg> args) {
    // The options are the same in every form: those of the most common one,
    // a tuple of one field, which the item most likely needs too.
    Form common;
    common.single = true;
    ImplContext context(item, host, lexed(table, common).options());
    write(context, table, out, args);
}

void write(ImplContext& context, const DeriveTable& table, Out& out,
           std::initializer_list<Arg> args) {
    const LexedDerive& impls = lexed(table, Form{context.copies_field(), context.braced(),
                                                 context.renames_locals(), context.single_field()});
    // The impls of one derive share its wrapper.
    context.write(out, [&](Out& o) {
        for (std::size_t i = 0; i < table.count; ++i) {
            context.set_bound(impls.bound(i));
            impls.impl(i).expand(o, context.shared(), args);
        }
    });
}

}  // namespace abaq::forwarding
