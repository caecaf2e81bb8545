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
    Str params;   // between the parentheses
    Str returns;  // after `->`, or empty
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
    Signature s{text.sub(3, name_end - 3), text.sub(open + 1, close - open - 1), Str()};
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

bool is_borrowing(const Param& p) noexcept {
    return p.name == Str("&self") || p.name == Str("&mut self") || p.type == Str("&Self");
}

bool is_by_value(const Param& p) noexcept {
    return p.name == Str("self") || p.type == Str("Self");
}

// `#TraitCrate::Zero` or `::core::ops::Add`.
void trait_path(Text& text, const ImplTable& impl) {
    text << (impl.home == TraitHome::TraitCrate ? Str("#TraitCrate::") : Str("::core::ops::"))
         << c_str(impl.trait);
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
    {"&mut self", "", {"&mut self.#Field", ""}, {"&mut field", ""}},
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
     {"let (x, y) = ", "let (x, y) = "},
     {"; (#Name(#Before x #After), #Name(#Before y #After))",
      "; (#Name { #Before x #After }, #Name { #Before y #After })"}},
    {"::core::option::Option<Self>", true, {"", ""}, {".map(#Wrap)", ".map(#Wrap)"}},
    {"::core::result::Result<Self,", true, {"", ""}, {".map(#Wrap)", ".map(#Wrap)"}},
};
// A `&mut self` method of a packed item works on a copy of the field.
constexpr Result written_back{"",
                              false,
                              {"let mut field = self.#Field; ", "let mut field = self.#Field; "},
                              {"; self.#Field = field;", "; self.#Field = field;"}};

// The body of `signature`'s method: the forwarded call, its arguments made
// from the parameters, its result made by the return type.
void body(Text& text, const ImplTable& impl, const Signature& s, bool packed, bool braced) {
    Text call;
    call << "<#Inner as ";
    trait_path(call, impl);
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
        if (own == nullptr) {
            call << p.name;
            continue;
        }
        const char* const* around = packed ? own->packed : own->plain;
        const bool receiver = *own->receiver != '\0';
        call << c_str(around[0]) << (receiver ? Str() : p.name) << c_str(around[1]);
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
        text << c_str(result->before[braced ? 1 : 0]) << call.str()
             << c_str(result->after[braced ? 1 : 0]);
    } else {
        text << call.str();
    }
}

// `#Attrs impl #Params Trait for #Name #Args #Where { … }`.
void impl_text(Text& text, const ImplTable& impl, bool packed, bool braced) {
    text << "#Attrs impl #Params ";
    trait_path(text, impl);
    text << " for #Name #Args #Where { " << c_str(impl.declares);
    for (std::size_t m = 0; m < impl.method_count; ++m) {
        const Str signature = c_str(impl.methods[m]);
        text << " #[inline] " << signature << " { ";
        body(text, impl, read_signature(signature), packed, braced);
        text << " }";
    }
    text << " }";
}

// `#Inner: Trait`, with the table's arguments of the trait.
void bound_text(Text& text, const ImplTable& impl) {
    text << "#Inner: ";
    trait_path(text, impl);
    text << c_str(impl.bound_args);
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
                if (is_borrowing(p)) options.borrows_field = true;
                if (is_by_value(p)) moves = true;
            }
            if (impl.home == TraitHome::CoreOps && moves) options.self_size = SelfSize::Sized;
        }
    }
    return options;
}

void LexedDerive::lex(const DeriveTable& table, bool packed, bool braced) {
    if (table.count > max_impls) internal_error(Text(Str("forwarding table: too many impls")));
    options_ = options_of(table);
    Text text;
    for (std::size_t i = 0; i < table.count; ++i) {
        text.clear();
        impl_text(text, table.impls[i], packed, braced);
        impls_[i].lex(text.str());
        text.clear();
        bound_text(text, table.impls[i]);
        bounds_[i].lex(text.str());
    }
}

void unknown_table() {
    internal_error(Text(Str("forwarding: a table without templates")));
}

void derive(const Item& item, const Host& host, const DeriveTable& table, Out& out,
            std::initializer_list<Arg> args) {
    ImplContext context(item, host, lexed(table, false, false).options());
    write(context, table, out, args);
}

void write(ImplContext& context, const DeriveTable& table, Out& out,
           std::initializer_list<Arg> args) {
    const LexedDerive& impls = lexed(table, context.copies_field(), context.braced());
    for (std::size_t i = 0; i < table.count; ++i) {
        context.set_bound(impls.bound(i));
        context.write(out, impls.impl(i), args);
    }
}

}  // namespace abaq::forwarding
