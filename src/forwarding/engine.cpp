// The engine of the forwarding derives: each impl of a table (table.hpp)
// written as a template's text once, then expanded for every item with the
// road's shared arguments. A method's text is its signature and the body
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

Signature read_signature(Str text) {
    const Str fn("fn ");
    if (!starts_with(text, fn)) bad_signature(text);
    Signature s;
    std::size_t i = fn.size();
    const std::size_t name_begin = i;
    while (i < text.size() && text[i] != '<' && text[i] != '(') ++i;
    s.name = text.sub(name_begin, i - name_begin);
    // The method's own generics, if any, are written as they stand.
    int depth = 0;
    while (i < text.size() && (text[i] != '(' || depth != 0)) {
        if (text[i] == '<') ++depth;
        if (text[i] == '>') --depth;
        ++i;
    }
    if (i == text.size() || s.name.empty()) bad_signature(text);
    const std::size_t params_begin = ++i;
    depth = 0;
    while (i < text.size() && (text[i] != ')' || depth != 0)) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        ++i;
    }
    if (i == text.size()) bad_signature(text);
    s.params = text.sub(params_begin, i - params_begin);
    const Str rest = trimmed(text.from(i + 1));
    if (!rest.empty()) {
        if (!starts_with(rest, "->")) bad_signature(text);
        s.returns = trimmed(rest.from(2));
    }
    return s;
}

// Calls `f(param)` for each parameter of `params`, the receiver included,
// trimmed; commas inside brackets of any kind do not split.
template <class F>
void each_param(Str params, F f) {
    int depth = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= params.size(); ++i) {
        const char c = i < params.size() ? params[i] : ',';
        if (c == '(' || c == '<' || c == '[') ++depth;
        if (c == ')' || c == '>' || c == ']') --depth;
        if (c != ',' || depth != 0) continue;
        const Str param = trimmed(params.sub(begin, i - begin));
        if (!param.empty()) f(param);
        begin = i + 1;
    }
}

// A parameter `name: type`, in parts; the receiver has no type.
struct Param {
    Str name;
    Str type;
};

Param read_param(Str param) {
    for (std::size_t i = 0; i < param.size(); ++i) {
        if (param[i] == ':') return Param{trimmed(param.sub(0, i)), trimmed(param.from(i + 1))};
    }
    return Param{param, Str()};
}

// Whether a method reads the field through a reference: a `&self` or
// `&mut self` receiver, or a parameter of type `&Self`.
bool borrows(Str signature) {
    bool found = false;
    each_param(read_signature(signature).params, [&](Str param) {
        const Param p = read_param(param);
        if (p.name == Str("&self") || p.name == Str("&mut self") || p.type == Str("&Self"))
            found = true;
    });
    return found;
}

// Whether a method takes or gives the newtype by value.
bool moves_self(Str signature) {
    const Signature s = read_signature(signature);
    bool found = s.returns == Str("Self");
    each_param(s.params, [&](Str param) {
        const Param p = read_param(param);
        if (p.name == Str("self") || p.type == Str("Self")) found = true;
    });
    return found;
}

// `#TraitCrate::Zero` or `::core::ops::Add`.
void trait_path(Text& text, const ImplTable& impl) {
    text << (impl.home == TraitHome::TraitCrate ? Str("#TraitCrate::") : Str("::core::ops::"))
         << impl.trait;
}

// The body of `signature`'s method: the forwarded call, its arguments made
// from the parameters, its result made by the return type.
void body(Text& text, const ImplTable& impl, const Signature& s, bool packed) {
    Text call;
    call << '<' << "#Inner as ";
    trait_path(call, impl);
    call << ">::" << s.name << '(';
    bool first = true;
    bool writes_back = false;  // a `&mut self` of a packed item, on a copy
    each_param(s.params, [&](Str param) {
        const Param p = read_param(param);
        if (!first) call << ", ";
        first = false;
        if (p.name == Str("self")) {
            call << "self.0";
        } else if (p.name == Str("&self")) {
            call << (packed ? Str("&{ self.0 }") : Str("&self.0"));
        } else if (p.name == Str("&mut self")) {
            writes_back = packed;
            call << (packed ? Str("&mut field") : Str("&mut self.0"));
        } else if (p.type == Str("Self")) {
            call << p.name << ".0";
        } else if (p.type == Str("&Self")) {
            if (packed) {
                call << "&{ " << p.name << ".0 }";
            } else {
                call << '&' << p.name << ".0";
            }
        } else {
            call << p.name;
        }
    });
    call << ')';
    const Str r = s.returns;
    if (writes_back) {
        text << "let mut field = self.0; " << call.str() << "; self.0 = field;";
    } else if (r == Str("Self")) {
        text << "#Name(" << call.str() << ')';
    } else if (r == Str("(Self, Self)")) {
        text << "let (x, y) = " << call.str() << "; (#Name(x), #Name(y))";
    } else if (starts_with(r, "::core::option::Option<Self>") ||
               starts_with(r, "::core::result::Result<Self,")) {
        text << call.str() << ".map(#Name)";
    } else {
        text << call.str();
    }
}

// `#Attrs impl #Params Trait for #Name #Args #Where { … }`.
void impl_text(Text& text, const ImplTable& impl, bool packed) {
    text << "#Attrs impl #Params ";
    trait_path(text, impl);
    text << " for #Name #Args #Where { " << impl.declares;
    for (std::size_t m = 0; m < impl.method_count; ++m) {
        const Str signature = impl.methods[m];
        text << " #[inline] " << signature << " { ";
        body(text, impl, read_signature(signature), packed);
        text << " }";
    }
    text << " }";
}

// `#Inner: Trait`, with the table's arguments of the trait.
void bound_text(Text& text, const ImplTable& impl) {
    text << "#Inner: ";
    trait_path(text, impl);
    text << impl.bound_args;
}

}  // namespace

LexedDerive::LexedDerive(const DeriveTable& table, bool packed) {
    if (table.count > max_impls) internal_error(Text(Str("forwarding table: too many impls")));
    for (std::size_t i = 0; i < table.count; ++i) {
        Text text;
        impl_text(text, table.impls[i], packed);
        impls_[i] = Template(text.str());
        Text bound;
        bound_text(bound, table.impls[i]);
        bounds_[i] = Template(bound.str());
    }
}

ImplOptions impls_of(const DeriveTable& table) {
    ImplOptions impls{table.derive, table.impls[0].trait};
    for (std::size_t i = 0; i < table.count; ++i) {
        const ImplTable& impl = table.impls[i];
        for (std::size_t m = 0; m < impl.method_count; ++m) {
            if (borrows(impl.methods[m])) impls.borrows_field = true;
            // The core's operators do not require `Sized` of their types.
            if (impl.home == TraitHome::CoreOps && moves_self(impl.methods[m]))
                impls.self_size = SelfSize::Sized;
        }
    }
    return impls;
}

void write(ImplContext& context, const DeriveTable& table, const LexedDerive& (*lexed)(bool packed),
           Out& out, std::initializer_list<Arg> args) {
    const LexedDerive& impls = lexed(context.copies_field());
    for (std::size_t i = 0; i < table.count; ++i) {
        context.set_bound(impls.bound(i));
        context.write(out, impls.impl(i), args);
    }
}

}  // namespace abaq::forwarding
