// Every forwarding derive of the derive list through the same items: the
// newtypes below, the wrapper or its absence, the helper attribute, the
// messages for the other item shapes, packed items, generic items and the
// spans of it all. What a derive is expected to do there comes from its
// table (where its paths come from, whether it reads the field) and from its
// own output for the simplest newtype, `struct Name(Inner);`, which the other
// items must match with their names and spans. The derives as first shipped
// have that output pinned: a row below states it, and the other facts that
// their tables must still give.
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forwarding/table.hpp"
#include "forwarding_support.hpp"
#include "frame/messages.hpp"
#include "impl_context.hpp"
#include "support.hpp"

namespace abaq {
namespace {

using test::block;
using test::spans;
using test::wrapped;

// Where a derive's paths come from.
enum class Paths {
    // The trait crate: `_abaq_traits` inside the wrapper, or the helper
    // attribute's path in a bare impl; a malformed helper attribute aborts.
    TraitCrate,
    // The core library's absolute paths in bare impls; the helper attribute,
    // well-formed or not, changes nothing.
    Core,
};

// Which items a derive takes.
enum class Takes {
    Newtypes,  // a one-field tuple struct; the other shapes abort
    AnyItem,   // every item; its fields are not read
};

struct Row {
    const char* name;  // the test parameter's name
    Derive derive;
    // The field type of the examples, in place of `TY` in the sources below.
    std::string_view ty;
    // The output for a plain newtype as Rust, with the placeholders `P` (the
    // trait crate's path), `Name` (the item) and `Inner` (the field type).
    std::string_view impl;
    Paths paths;
    Takes takes;
    // How it reads the field of a packed item through a copy, as the output
    // renders it; empty for a derive that reads it as it is.
    std::string_view copied;
    // Its impl for `U<T>(T)` packed, with `P`, `Name`, `T` and `Inner`; empty
    // for a derive that writes there what it writes for the item unpacked.
    std::string_view packed;
    // The impl headers for `struct W<T>(T);` with spans, one a line.
    std::string_view generic;
    // Builds the output instead of `impl`, for a derive whose expected impl
    // comes from a table of its own.
    std::string (*make)(std::string_view p, std::string_view name,
                        std::string_view inner) = nullptr;
};

// The derives as first shipped, their outputs pinned. A derive added since
// needs no row: its page's generated code (doc_blocks_test.cpp) pins its
// output, and the tests below run it as they run these.
constexpr Row rows[] = {
    {"Zero", Derive::Zero, "f64", R"(
        impl P::Zero for Name {
            #[inline]
            fn zero() -> Self {
                Name(<Inner as P::Zero>::zero())
            }
            #[inline]
            fn is_zero(&self) -> bool {
                <Inner as P::Zero>::is_zero(&self.0)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::Zero for Name<T> where Inner: P::Zero, Inner: ::core::marker::Copy {
            #[inline]
            fn zero() -> Self {
                Name(<Inner as P::Zero>::zero())
            }
            #[inline]
            fn is_zero(&self) -> bool {
                <Inner as P::Zero>::is_zero(&{ self.0 })
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: Zero for W@2 < T@4 > where T@7 : _abaq_traits :~: Zero"},
    {"One", Derive::One, "f64", R"(
        impl P::One for Name {
            #[inline]
            fn one() -> Self {
                Name(<Inner as P::One>::one())
            }
            #[inline]
            fn is_one(&self) -> bool {
                <Inner as P::One>::is_one(&self.0)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::One for Name<T> where Inner: P::One, Inner: ::core::marker::Copy {
            #[inline]
            fn one() -> Self {
                Name(<Inner as P::One>::one())
            }
            #[inline]
            fn is_one(&self) -> bool {
                <Inner as P::One>::is_one(&{ self.0 })
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: One for W@2 < T@4 > where T@7 : _abaq_traits :~: One"},
    {"Abaq", Derive::Abaq, "u32", R"(
        impl P::Abaq for Name {
            type FromStrRadixErr = <Inner as P::Abaq>::FromStrRadixErr;
            #[inline]
            fn from_str_radix(s: &str, radix: u32) -> ::core::result::Result<Self, Self::FromStrRadixErr> {
                <Inner as P::Abaq>::from_str_radix(s, radix).map(Name)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, "", "",
     "impl < T@4 > _abaq_traits :~: Abaq for W@2 < T@4 > where T@7 : _abaq_traits :~: Abaq"},
    {"AbaqCast", Derive::AbaqCast, "i32", R"(
        impl P::AbaqCast for Name {
            #[inline]
            fn from<T: P::ToPrimitive>(n: T) -> ::core::option::Option<Self> {
                <Inner as P::AbaqCast>::from(n).map(Name)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, "", "",
     "impl < T@4 > _abaq_traits :~: AbaqCast for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "AbaqCast"},
    {"AbaqOps", Derive::AbaqOps, "i32", R"(
        impl ::core::ops::Add for Name {
            type Output = Self;
            #[inline]
            fn add(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Add>::add(self.0, other.0))
            }
        }
        impl ::core::ops::Sub for Name {
            type Output = Self;
            #[inline]
            fn sub(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Sub>::sub(self.0, other.0))
            }
        }
        impl ::core::ops::Mul for Name {
            type Output = Self;
            #[inline]
            fn mul(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Mul>::mul(self.0, other.0))
            }
        }
        impl ::core::ops::Div for Name {
            type Output = Self;
            #[inline]
            fn div(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Div>::div(self.0, other.0))
            }
        }
        impl ::core::ops::Rem for Name {
            type Output = Self;
            #[inline]
            fn rem(self, other: Self) -> Self {
                Name(<Inner as ::core::ops::Rem>::rem(self.0, other.0))
            }
        }
    )",
     Paths::Core, Takes::Newtypes, "", "",
     "impl < T@4 > :~: core :~: ops :~: Add for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Add "
     "< Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Sub for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Sub "
     "< Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Mul for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Mul "
     "< Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Div for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Div "
     "< Output = T@7 >\n"
     "impl < T@4 > :~: core :~: ops :~: Rem for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Rem "
     "< Output = T@7 >"},
    {"Float", Derive::Float, "f64", "", Paths::TraitCrate, Takes::Newtypes, "", "",
     "impl < T@4 > _abaq_traits :~: Float for W@2 < T@4 > where T@7 : _abaq_traits :~: Float",
     test::float_implementation},
    {"Signed", Derive::Signed, "i64", R"(
        impl P::Signed for Name {
            #[inline]
            fn abs(&self) -> Self {
                Name(<Inner as P::Signed>::abs(&self.0))
            }
            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                Name(<Inner as P::Signed>::abs_sub(&self.0, &other.0))
            }
            #[inline]
            fn signum(&self) -> Self {
                Name(<Inner as P::Signed>::signum(&self.0))
            }
            #[inline]
            fn is_positive(&self) -> bool {
                <Inner as P::Signed>::is_positive(&self.0)
            }
            #[inline]
            fn is_negative(&self) -> bool {
                <Inner as P::Signed>::is_negative(&self.0)
            }
        }
    )",
     Paths::TraitCrate, Takes::Newtypes, " ( & { self . 0 } )", R"(
        #[automatically_derived]
        impl<T> P::Signed for Name<T> where Inner: P::Signed, Inner: ::core::marker::Copy {
            #[inline]
            fn abs(&self) -> Self {
                Name(<Inner as P::Signed>::abs(&{ self.0 }))
            }
            #[inline]
            fn abs_sub(&self, other: &Self) -> Self {
                Name(<Inner as P::Signed>::abs_sub(&{ self.0 }, &{ other.0 }))
            }
            #[inline]
            fn signum(&self) -> Self {
                Name(<Inner as P::Signed>::signum(&{ self.0 }))
            }
            #[inline]
            fn is_positive(&self) -> bool {
                <Inner as P::Signed>::is_positive(&{ self.0 })
            }
            #[inline]
            fn is_negative(&self) -> bool {
                <Inner as P::Signed>::is_negative(&{ self.0 })
            }
        }
    )",
     "impl < T@4 > _abaq_traits :~: Signed for W@2 < T@4 > where T@7 : _abaq_traits :~: Signed"},
    // A marker: nothing of a packed item's field is read, and a generic
    // item's impl gets only the mark and the bound that a newtype always gets.
    {"Unsigned", Derive::Unsigned, "u64", "impl P::Unsigned for Name {}", Paths::TraitCrate,
     Takes::AnyItem, "",
     "#[automatically_derived] impl<T> P::Unsigned for Name<T> where Inner: P::Unsigned {}",
     "impl < T@4 > _abaq_traits :~: Unsigned for W@2 < T@4 > where T@7 : _abaq_traits :~: "
     "Unsigned"},
    // The operators take `&mut self`: a packed item's field is copied out,
    // operated on and written back.
    {"AbaqAssignOps", Derive::AbaqAssignOps, "i32", R"(
        impl ::core::ops::AddAssign for Name {
            #[inline]
            fn add_assign(&mut self, other: Self) {
                <Inner as ::core::ops::AddAssign>::add_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::SubAssign for Name {
            #[inline]
            fn sub_assign(&mut self, other: Self) {
                <Inner as ::core::ops::SubAssign>::sub_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::MulAssign for Name {
            #[inline]
            fn mul_assign(&mut self, other: Self) {
                <Inner as ::core::ops::MulAssign>::mul_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::DivAssign for Name {
            #[inline]
            fn div_assign(&mut self, other: Self) {
                <Inner as ::core::ops::DivAssign>::div_assign(&mut self.0, other.0)
            }
        }
        impl ::core::ops::RemAssign for Name {
            #[inline]
            fn rem_assign(&mut self, other: Self) {
                <Inner as ::core::ops::RemAssign>::rem_assign(&mut self.0, other.0)
            }
        }
    )",
     Paths::Core, Takes::Newtypes, " let mut field = self . 0 ;", R"(
        #[automatically_derived]
        impl<T> ::core::ops::AddAssign for Name<T> where Inner: ::core::ops::AddAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn add_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::AddAssign>::add_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::SubAssign for Name<T> where Inner: ::core::ops::SubAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn sub_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::SubAssign>::sub_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::MulAssign for Name<T> where Inner: ::core::ops::MulAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn mul_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::MulAssign>::mul_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::DivAssign for Name<T> where Inner: ::core::ops::DivAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn div_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::DivAssign>::div_assign(&mut field, other.0);
                self.0 = field;
            }
        }
        #[automatically_derived]
        impl<T> ::core::ops::RemAssign for Name<T> where Inner: ::core::ops::RemAssign, Inner: ::core::marker::Copy {
            #[inline]
            fn rem_assign(&mut self, other: Self) {
                let mut field = self.0;
                <Inner as ::core::ops::RemAssign>::rem_assign(&mut field, other.0);
                self.0 = field;
            }
        }
    )",
     "impl < T@4 > :~: core :~: ops :~: AddAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "AddAssign\n"
     "impl < T@4 > :~: core :~: ops :~: SubAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "SubAssign\n"
     "impl < T@4 > :~: core :~: ops :~: MulAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "MulAssign\n"
     "impl < T@4 > :~: core :~: ops :~: DivAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "DivAssign\n"
     "impl < T@4 > :~: core :~: ops :~: RemAssign for W@2 < T@4 > where T@7 : :~: core :~: ops :~: "
     "RemAssign"},
    {"Neg", Derive::Neg, "i32", R"(
        impl ::core::ops::Neg for Name {
            type Output = Self;
            #[inline]
            fn neg(self) -> Self {
                Name(<Inner as ::core::ops::Neg>::neg(self.0))
            }
        }
    )",
     Paths::Core, Takes::Newtypes, "", "",
     "impl < T@4 > :~: core :~: ops :~: Neg for W@2 < T@4 > where T@7 : :~: core :~: ops :~: Neg "
     "< Output = T@7 >"},
};

// `text` with every `TY` replaced by `ty`.
std::string with_ty(std::string_view text, std::string_view ty) {
    std::string out(text);
    for (std::size_t at = out.find("TY"); at != std::string::npos; at = out.find("TY", at + 1))
        out.replace(at, 2, ty);
    return out;
}

// `text` with every whole token `from` (`Name@7`, as the output renders it)
// replaced by `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        const std::size_t end = at + from.size();
        if (end < text.size() && text[end] != ' ') {
            at = end;
            continue;
        }
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// What a test expects of one derive: what its table says, and its pinned
// row if it has one.
struct Subject {
    Derive derive;
    std::string_view ty;  // the field type of the examples
    Paths paths;
    Takes takes;
    bool borrows_field;  // a method takes the field by reference
    std::size_t impls;   // how many impls it writes
    const Row* pinned;
};

Subject subject_of(Derive derive) {
    const forwarding::DeriveTable* table = forwarding::table_of(derive);
    EXPECT_NE(table, nullptr) << derive_name(static_cast<std::uint32_t>(derive));
    Subject s{derive, "f64", Paths::Core, Takes::AnyItem, false, 0, nullptr};
    if (table == nullptr) return s;
    for (std::size_t i = 0; i < table->count; ++i) {
        const forwarding::ImplTable& impl = table->impls[i];
        if (impl.home == forwarding::TraitHome::TraitCrate) s.paths = Paths::TraitCrate;
        if (impl.method_count != 0) s.takes = Takes::Newtypes;
    }
    s.borrows_field = forwarding::options_of(*table).borrows_field;
    s.impls = table->count;
    for (const Row& row : rows) {
        if (row.derive == derive) {
            s.pinned = &row;
            s.ty = row.ty;
        }
    }
    return s;
}

// What `subject` writes bare, with its trait crate's path `p`: its pinned
// output, or its output for `struct Name(Inner);` under the path `P`, renamed.
std::string bare(const Subject& subject, std::string_view p, std::string_view name,
                 std::string_view inner) {
    if (const Row* row = subject.pinned) {
        if (row->make != nullptr) return row->make(p, name, inner);
        return block(row->impl, {{"P", p}, {"Name", name}, {"Inner", inner}});
    }
    std::string out = spans(subject.derive, R"(#[abaq_traits = "P"] struct Name(Inner);)");
    out = replaced(static_cast<std::string&&>(out), "P^5", p);
    out = replaced(static_cast<std::string&&>(out), "Name@7", name);
    return replaced(static_cast<std::string&&>(out), "Inner@9", inner);
}

// What `subject` writes on the default path: wrapped, or bare for core paths.
std::string by_default(const Subject& subject, std::string_view name, std::string_view inner) {
    if (subject.paths == Paths::Core) return bare(subject, "", name, inner);
    return wrapped(bare(subject, "_abaq_traits", name, inner));
}

// How often `what` stands in `s`.
std::size_t count(const std::string& s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

class Forwarding : public testing::TestWithParam<Derive> {};

// Newtypes, with their identifier and field type as the output renders them.
struct Newtype {
    std::string_view source, name, inner;
};

constexpr Newtype newtypes[] = {
    {"struct S(TY);", "S@2", "TY@4"},
    {"pub struct S(#[doc = \"x\"] pub(crate) TY,);", "S@3", "TY@13"},
    {"struct S(pub <T as Tr>::X);", "S@2", "<@5 T@6 as@7 Tr@8 >@9~:@10~:@11 X@12"},
    {"struct S(Vec<Option<u8>>);", "S@2", "Vec@4 <@5 Option@6 <@7 u8@8 >@9~>@10"},
    {"struct S([u8; 4]);", "S@2", "[@4 u8@5 ;@6 4@7 ]"},
    {"struct S(Wrapping<Option<f64>>);", "S@2", "Wrapping@4 <@5 Option@6 <@7 f64@8 >@9~>@10"},
    {"struct S([f64; 4]);", "S@2", "[@4 f64@5 ;@6 4@7 ]"},
};

TEST_P(Forwarding, NewtypesOnTheDefaultPath) {
    const Subject subject = subject_of(GetParam());
    for (const Newtype& n : newtypes) {
        const std::string source = with_ty(n.source, subject.ty);
        SCOPED_TRACE(source);
        EXPECT_EQ(spans(subject.derive, source),
                  by_default(subject, n.name, with_ty(n.inner, subject.ty)));
    }
}

// Malformed helper attributes, each with the id of the item's name after it.
struct Attr {
    std::string_view text, name;
};

constexpr Attr malformed[] = {
    {"#[abaq_traits = 5] ", "@7"},
    {"#[abaq_traits] ", "@5"},
    {"#[abaq_traits(x)] ", "@7"},
    {"#[abaq_traits(\"x\")] ", "@7"},
};

// Under the trait crate's path, the helper attribute's path goes bare into
// the impl with the literal's span, and a malformed one aborts; under core
// paths it changes nothing.
TEST_P(Forwarding, HelperAttribute) {
    const Subject subject = subject_of(GetParam());
    const std::string named = with_ty(R"(#[abaq_traits = "other"] struct S(TY);)", subject.ty);
    const std::string inner = with_ty("TY@9", subject.ty);
    EXPECT_EQ(spans(subject.derive, named), subject.paths == Paths::Core
                                                ? bare(subject, "", "S@7", inner)
                                                : bare(subject, "other^5", "S@7", inner));
    for (const Attr& a : malformed) {
        const std::string source = std::string(a.text) + with_ty("struct S(TY);", subject.ty);
        SCOPED_TRACE(source);
        if (subject.paths == Paths::Core) {
            const std::string field = a.name == "@5" ? "TY@7" : "TY@9";
            EXPECT_EQ(spans(subject.derive, source),
                      bare(subject, "", "S" + std::string(a.name), with_ty(field, subject.ty)));
        } else {
            EXPECT_EQ(test::abort_message(subject.derive, source), messages::attribute_not_a_str);
        }
    }
}

// Items that are not newtypes, with the message a newtype derive gives and
// the item's name as the output renders it.
struct Shape {
    std::string_view source, message;
};

constexpr Shape shapes[] = {
    {"struct S(TY, TY);", messages::not_a_newtype},
    {"struct S;", messages::not_a_newtype},
    {"struct S();", messages::not_a_newtype},
    {"struct S {}", messages::not_a_newtype},
    {"struct S { a: TY, b: TY }", messages::not_a_newtype},
    {"enum E { A(TY) }", messages::not_a_newtype},
    {"enum E { A(u8) }", messages::not_a_newtype},
    {"enum E { A }", messages::not_a_newtype},
    {"enum E { A, B(u8), C { c: u8 } }", messages::not_a_newtype},
    {"enum E {}", messages::not_a_newtype},
    {"union U { a: TY }", messages::not_a_newtype},
    {"struct S(TY, PhantomData<TY>, TY);", messages::not_a_newtype},
    {"struct S { m: PhantomData<TY>, n: PhantomData<TY> }", messages::not_a_newtype},
};

// The item's name in `source`: its second word, the first letter of it.
std::string item_name(std::string_view source, std::string_view id) {
    const std::size_t at = source.find(' ') + 1;
    return std::string(source.substr(at, 1)) + std::string(id);
}

// A newtype derive refuses every other shape, before it reads the helper
// attribute; a derive that takes any item writes its impl for each, and
// there the helper attribute is the only thing that can fail.
TEST_P(Forwarding, OtherShapes) {
    const Subject subject = subject_of(GetParam());
    for (const Shape& s : shapes) {
        const std::string source = with_ty(s.source, subject.ty);
        SCOPED_TRACE(source);
        if (subject.takes == Takes::Newtypes) {
            EXPECT_EQ(test::abort_message(subject.derive, source), s.message);
            for (const Attr& a : malformed) {
                SCOPED_TRACE(a.text);
                EXPECT_EQ(test::abort_message(subject.derive, std::string(a.text) + source),
                          s.message);
            }
        } else {
            EXPECT_EQ(spans(subject.derive, source),
                      by_default(subject, item_name(source, "@2"), ""));
            EXPECT_EQ(spans(subject.derive, R"(#[abaq_traits = "other"] )" + source),
                      bare(subject, "other^5", item_name(source, "@7"), ""));
            for (const Attr& a : malformed) {
                SCOPED_TRACE(a.text);
                EXPECT_EQ(test::abort_message(subject.derive, std::string(a.text) + source),
                          messages::attribute_not_a_str);
            }
        }
    }
}

// A packed item's field may be misaligned: a derive that passes a reference
// to it passes one to a copy, which a generic item asks of the field type;
// the generic impl is marked as generated. Without parameters there is no
// bound and no mark, the field still copied. A derive that reads the field
// by value, or not at all, writes what it writes for the item unpacked.
TEST_P(Forwarding, PackedItems) {
    const Subject subject = subject_of(GetParam());
    struct Generic {
        std::string_view source, name, param, inner;
    };
    constexpr Generic generic[] = {
        {"#[repr(packed)] struct U<T>(T);", "U@7", "T@9", "T@12"},
        {"#[repr(C, packed)] struct U<T>(T);", "U@9", "T@11", "T@14"},
    };
    for (const Generic& g : generic) {
        SCOPED_TRACE(g.source);
        const std::string_view plain(g.source.substr(g.source.find("] ") + 2));
        if (subject.pinned != nullptr && !subject.pinned->packed.empty()) {
            const std::string impl = block(
                subject.pinned->packed,
                {{"P", "_abaq_traits"}, {"Name", g.name}, {"T", g.param}, {"Inner", g.inner}});
            EXPECT_EQ(spans(subject.derive, g.source),
                      subject.paths == Paths::Core ? impl : wrapped(impl));
        } else if (subject.borrows_field) {
            // One `Copy` bound per impl, beside the field type's bound.
            const std::string out = spans(subject.derive, g.source);
            const std::string copy = std::string(g.inner) + " : :~: core :~: marker :~: Copy {";
            EXPECT_EQ(count(out, copy), subject.impls) << out;
            EXPECT_EQ(count(out, "{ self . 0 }") + count(out, "let mut field = self . 0 ;") +
                          count(out, "self . 0 = field ;"),
                      count(out, "self . 0"))
                << "a borrow of the packed field: " << out;
        } else {
            EXPECT_EQ(test::output(subject.derive, g.source), test::output(subject.derive, plain));
        }
    }
    for (std::string_view packed : {"#[repr(packed(2))] ", "#[repr(C, packed)] "}) {
        const std::string source = std::string(packed) + with_ty("struct S(TY);", subject.ty);
        SCOPED_TRACE(source);
        const std::string out = spans(subject.derive, source);
        if (subject.borrows_field) {
            if (subject.pinned != nullptr) {
                EXPECT_NE(out.find(subject.pinned->copied), std::string::npos) << out;
            }
            EXPECT_NE(out, by_default(subject, "S@9", with_ty("TY@11", subject.ty)));
            EXPECT_EQ(out.find("Copy"), std::string::npos) << out;
            EXPECT_EQ(out.find("automatically_derived"), std::string::npos) << out;
        } else {
            EXPECT_EQ(out, by_default(subject, "S@9", with_ty("TY@11", subject.ty)));
        }
    }
}

// The impl headers of a generic item: its parameters after `impl`, their
// names after the type, the bound on the field type; every impl marked as
// generated, which an item without generics is not.
TEST_P(Forwarding, GenericItems) {
    const Subject subject = subject_of(GetParam());
    const std::string out = spans(subject.derive, "struct W<T>(T);");
    std::vector<std::string> headers;
    for (std::size_t at = out.find("impl "); at != std::string::npos;
         at = out.find("impl ", at + 1)) {
        headers.push_back(out.substr(at, out.find(" {", at) - at));
    }
    if (subject.pinned != nullptr) {
        std::vector<std::string> want;
        std::istringstream lines{std::string(subject.pinned->generic)};
        for (std::string line; std::getline(lines, line);) want.push_back(line);
        EXPECT_EQ(headers, want);
    }
    // Each impl: the item's parameters, its type with their names, the
    // field type's bound.
    EXPECT_EQ(headers.size(), subject.impls) << out;
    for (const std::string& header : headers) {
        EXPECT_EQ(header.rfind("impl < T@4 > ", 0), 0u) << header;
        EXPECT_NE(header.find(" for W@2 < T@4 > where T@7 : "), std::string::npos) << header;
    }

    constexpr std::string_view mark = "# [ automatically_derived ] impl ";
    EXPECT_EQ(count(out, mark), subject.impls) << out;
    for (std::string_view source : {"struct S(TY);", "#[repr(packed)] struct S(TY);"}) {
        const std::string plain = with_ty(source, subject.ty);
        EXPECT_EQ(count(test::output(subject.derive, plain), "automatically_derived"), 0u) << plain;
    }
}

std::string derive_param_name(const testing::TestParamInfo<Derive>& info) {
    return std::string(derive_name(static_cast<std::uint32_t>(info.param)));
}

// Every derive of the list but the conversions, whose enum forms need tests
// of their own (conversions_test.cpp).
std::vector<Derive> forwarding_derives() {
    std::vector<Derive> derives;
    for (Derive d : test::every_derive())
        if (check_order_of(d) != CheckOrder::PathThenShape) derives.push_back(d);
    return derives;
}

INSTANTIATE_TEST_SUITE_P(Derives, Forwarding, testing::ValuesIn(forwarding_derives()),
                         derive_param_name);

// A pinned row states the facts that its derive's table gives too: a table
// changed under a pinned output fails here, not only through the outputs.
TEST(ForwardingTable, PinnedRowsAgreeWithTheirTables) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Subject subject = subject_of(row.derive);
        EXPECT_EQ(subject.paths, row.paths);
        EXPECT_EQ(subject.takes, row.takes);
        EXPECT_EQ(subject.borrows_field, !row.copied.empty());
        EXPECT_EQ(derive_name(static_cast<std::uint32_t>(row.derive)), row.name);
    }
}

}  // namespace
}  // namespace abaq
