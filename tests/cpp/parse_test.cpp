// The item parser: hard items that the compiler accepts, each against the
// dump of its model; items built by `macro_rules!`, their fragments in
// invisible groups; rejected items with the message and the offending
// token's span; types kept as the input's own trees.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fragment_support.hpp"
#include "frame/item.hpp"
#include "item_support.hpp"
#include "support.hpp"

namespace abaq {
namespace {

// Parses items from source text or token streams and checks the resulting model, or the error in
// its place. Most tests walk a table: accepted items are compared with a textual dump, items with
// fragments with the same item freed of its invisible groups, and rejected items with their
// message. The tests without a dump read the model itself, whose ranges and indices are resolved
// through the `Parsed` object that holds the tokens, so that object stays alive throughout. One
// test goes on through `expand` to see how fragments reach the output.
struct Accepted {
    std::string_view source;
    // The model's form and not the source's: the comma after the last field or variant is gone, as
    // are an empty `<>` and an empty `where`. Commas inside a kept run of tokens stay, so `where
    // T:;` after `<T: ,>` still shows `<T : ,>`. An attribute that is no path, list or name with a
    // value has a `?` after its path: `#[a b]` gives `#[a ?b]`.
    std::string_view dump;
};

// Token streams appear as `to_source` writes them: tokens apart, a joint
// punctuation glued to the next token.
constexpr Accepted accepted[] = {
    // Shapes, trailing commas, empty bodies.
    {"struct S;", "struct S;"},
    {"pub struct S(f64);", "pub struct S(f64);"},
    {"struct S(pub f64, u8,);", "struct S(pub f64, u8);"},
    {"struct S();", "struct S();"},
    {"struct S {}", "struct S {}"},
    {"struct S { pub a: u8, pub(crate) b: Vec<u8>, }",
     "struct S { pub a: u8, pub ( crate ) b: Vec < u8 > }"},
    {"enum E {}", "enum E {}"},
    {"enum E { A(u8, String), B { x: u8, }, C, }", "enum E { A(u8, String), B { x: u8 }, C }"},
    {"union U { a: u8, b: f32 }", "union U { a: u8, b: f32 }"},
    {"union U<T: Copy> where T: Sized { a: T, }", "union U<T : Copy> where T : Sized { a: T }"},
    {"struct union;", "struct union;"},
    {"struct S<>(u8) where;", "struct S(u8);"},
    {"struct S<T: ,>(T) where T:;", "struct S<T : ,>(T) where T :;"},
    {"enum E where {}", "enum E {}"},
    // Generic parameters: bounds, defaults, lifetimes, const parameters.
    {"struct S<T: Copy + Clone = u8, U: ?Sized>(T, Box<U>);",
     "struct S<T : Copy + Clone = u8 , U : ? Sized>(T, Box < U >);"},
    {"struct S<'a, 'b: 'a + 'c, 'c>(&'a &'b mut &'c u8);",
     "struct S<'a , 'b : 'a + 'c , 'c>(& 'a & 'b mut & 'c u8);"},
    {"struct S<const N: usize = 3, const M: usize = { 1 + 2 }, const K: i32 = -1>([u8; N]);",
     "struct S<const N : usize = 3 , const M : usize = { 1 + 2 } , const K : i32 = - 1>([ u8 ; N "
     "]);"},
    {"struct S<#[cfg(x)] T, const N: bool = true, U = Vec<Vec<u8>>,>(T, U);",
     "struct S<# [ cfg ( x ) ] T , const N : bool = true , U = Vec < Vec < u8 >>,>(T, U);"},
    {"struct S<T: Tr<Assoc<'a> = u8>, U: Tr<Assoc<u8>: Copy>, V: Iterator<Item: Copy>>(T, U, V);",
     "struct S<T : Tr < Assoc < 'a > = u8 >, U : Tr < Assoc < u8 >: Copy >, V : Iterator < Item : "
     "Copy >>(T, U, V);"},
    {"struct S<T: for<'a> Fn(&'a u8) -> &'a u8, U: (Send) + use<'b, U>>(T, U);",
     "struct S<T : for < 'a > Fn ( & 'a u8 ) -> & 'a u8 , U : ( Send ) + use < 'b , U >>(T, U);"},
    // Where clauses: higher-ranked and lifetime predicates, trailing commas.
    {"struct S<T>(T) where T: Copy, for<'a> &'a T: Into<u8>, 'static: 'static,;",
     "struct S<T>(T) where T : Copy , for < 'a > & 'a T : Into < u8 >, 'static : 'static ,;"},
    {"struct S<T> where T: Iterator<Item = u8> + 'static, { t: T }",
     "struct S<T> where T : Iterator < Item = u8 > + 'static , { t: T }"},
    {"struct S<T> where T: Tr;", "struct S<T> where T : Tr;"},
    {"enum E<T> where [T; 2]: Copy, <T as Tr>::X: Copy, Self: Sized { A }",
     "enum E<T> where [ T ; 2 ] : Copy , < T as Tr >:: X : Copy , Self : Sized { A }"},
    // Types: qualified paths, fn pointers, arrays, tuples, trait objects, macros.
    {"struct S<T: ?Sized + Send>(<T as Tr>::X, <<T as A>::B as C>::D, <T>::E);",
     "struct S<T : ? Sized + Send>(< T as Tr >:: X, << T as A >:: B as C >:: D, < T >:: E);"},
    {"struct S(<Vec<u8> as IntoIterator>::Item, Vec<<T as Tr>::X>, <T as Tr<u8, u16>>::Y<'a>);",
     "struct S(< Vec < u8 > as IntoIterator >:: Item, Vec << T as Tr >:: X >, < T as Tr < u8 , u16 "
     ">>:: Y < 'a >);"},
    {"struct S(unsafe extern \"C\" fn(u8) -> u8, fn(), extern fn(...), for<'a> fn(&'a u8) -> &'a "
     "u8);",
     "struct S(unsafe extern \"C\" fn ( u8 ) -> u8, fn (), extern fn ( ... ), for < 'a > fn ( & 'a "
     "u8 ) -> & 'a u8);"},
    {"struct S<const N: usize>([u8; N * 2], (u8, u16), (), (u8,), [[u8; 2]; N]);",
     "struct S<const N : usize>([ u8 ; N * 2 ], ( u8 , u16 ), (), ( u8 , ), [ [ u8 ; 2 ] ; N ]);"},
    {"struct S<'a>(Box<dyn A + Send + 'a>, &'a (dyn B + 'a), impl Sized, Box<dyn Fn(u8) -> u8 + "
     "Send>);",
     "struct S<'a>(Box < dyn A + Send + 'a >, & 'a ( dyn B + 'a ), impl Sized, Box < dyn Fn ( u8 ) "
     "-> u8 + Send >);"},
    {"struct S(dyn for<'a> Tr<'a>, Box<dyn Tr + 'static>, A + Send);",
     "struct S(dyn for < 'a > Tr < 'a >, Box < dyn Tr + 'static >, A + Send);"},
    {"struct S(m!(x), a::b![y], c!{z}, Vec<m!()>);",
     "struct S(m ! ( x ), a :: b ! [ y ], c ! { z }, Vec < m ! () >);"},
    {"struct S(*const u8, *mut [u8], !, _, ::std::rc::Rc<u8>, crate::A, self::B, super::C);",
     "struct S(* const u8, * mut [ u8 ], !, _, :: std :: rc :: Rc < u8 >, crate :: A, self :: B, "
     "super :: C);"},
    {"struct S(Tr<u8, N = u16, { N }, 3, -4, true, 'a>, Vec::<u8>, Fn::<(u8,)>);",
     "struct S(Tr < u8 , N = u16 , { N } , 3 , - 4 , true , 'a >, Vec ::< u8 >, Fn ::< ( u8 , ) "
     ">);"},
    {"struct "
     "S(A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<u8>>>>>>>>>>>>>>>>>>>>>>>>>>>>>"
     ">);",
     "struct S(A < A < A < A < A < A < A < A < A < A < A < A < A < A < A < A < A < A < A < A < A < "
     "A < A < A < A < A < A < A < A < A < u8 >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>);"},
    {"struct S(Vec<for<'a> fn(&'a u8)>, Vec<A<u8>::B>, Vec<::std::string::String>, Box<dyn Fn() + "
     "'_>);",
     "struct S(Vec < for < 'a > fn ( & 'a u8 ) >, Vec < A < u8 >:: B >, Vec <:: std :: string :: "
     "String >, Box < dyn Fn () + '_ >);"},
    {"struct S(fn(&mut u8, ...) -> !, Option<fn(u8) -> Result<u8, ()>>, Vec<A<u8> + Send>);",
     "struct S(fn ( & mut u8 , ... ) -> !, Option < fn ( u8 ) -> Result < u8 , () >>, Vec < A < u8 "
     "> + Send >);"},
    {"struct S(<[u8] as Tr>::X, <dyn Tr>::Y, <fn()>::W, dyn 'static + Tr, &'a&'b u8, *const *mut "
     "&&u8);",
     "struct S(< [ u8 ] as Tr >:: X, < dyn Tr >:: Y, < fn () >:: W, dyn 'static + Tr, & 'a & 'b "
     "u8, * const * mut && u8);"},
    // Raw identifiers.
    {"struct r#type { r#fn: r#match::r#in }", "struct r#type { r#fn: r#match :: r#in }"},
    // A raw identifier is never the keyword it spells: these are paths.
    {"struct S(r#dyn, r#impl, r#fn, r#unsafe, r#extern, r#for<u8>, [u8; r#as]);",
     "struct S(r#dyn, r#impl, r#fn, r#unsafe, r#extern, r#for < u8 >, [ u8 ; r#as ]);"},
    // Visibilities; in a tuple field `pub (…)` is `pub` and a type unless
    // the group is a restriction.
    {"pub(crate) struct A;", "pub ( crate ) struct A;"},
    {"pub(self) struct A;", "pub ( self ) struct A;"},
    {"pub(super) struct A;", "pub ( super ) struct A;"},
    {"pub(in a::b) struct A(pub(in crate::x) u8);",
     "pub ( in a :: b ) struct A(pub ( in crate :: x ) u8);"},
    {"struct T(pub (u8, u16), pub(crate) (u8), pub (crate::A), pub(crate) u8);",
     "struct T(pub ( u8 , u16 ), pub ( crate ) ( u8 ), pub ( crate :: A ), pub ( crate ) u8);"},
    // Attributes of every shape, on the item, fields and variants.
    {"#[a] #[a::b(c, d)] #[c[1]] #[d{x y}] #[e = 1 + f(2)] /// doc\nstruct S;",
     "#[a] #[a :: b( c , d )] #[c[ 1 ]] #[d{ x y }] #[e = 1 + f ( 2 )] #[doc = r\" doc\"] struct "
     "S;"},
    {"#[a = b\"x\"] #[a = 'c'] #[a = -1] #[a = x::y] #[repr(C, align(8))] struct S;",
     "#[a = b\"x\"] #[a = 'c'] #[a = - 1] #[a = x :: y] #[repr( C , align ( 8 ) )] struct S;"},
    {"#[unsafe(no_mangle)] #[rustfmt::skip] #[::abs::path] #[doc = include_str!(\"x\")] struct S;",
     "#[unsafe( no_mangle )] #[rustfmt :: skip] #[:: abs :: path] #[doc = include_str ! ( \"x\" )] "
     "struct S;"},
    // The compiler rejects these two forms before a derive runs; the parser
    // tolerates them.
    {"/** block */ #[a b] #[x = ] #[r#type] struct S;",
     "#[doc = r\" block \"] #[a ?b] #[x ?=] #[r#type] struct S;"},
    {"struct S(#[a] #[b(c)] pub u8, /// d\n u16);",
     "struct S(#[a] #[b( c )] pub u8, #[doc = r\" d\"] u16);"},
    {"enum E { #[a] A, /// b\n B = 1 }", "enum E { #[a] A, #[doc = r\" b\"] B = 1 }"},
    // Discriminants of any form.
    {"enum E { A = foo::<u8, u16>(), B = { 1 + 2 }, C = -1, D = 1 << 3, E = x as u8, F = <T as "
     "Tr>::N, }",
     "enum E { A = foo ::< u8 , u16 > (), B = { 1 + 2 }, C = - 1, D = 1 << 3, E = x as u8, F = < T "
     "as Tr >:: N }"},
    {"enum E { A = |x: u8| x + 1, B = || 5, C = move |a, b| a, D = |x| -> u8 { x } }",
     "enum E { A = | x : u8 | x + 1, B = || 5, C = move | a , b | a, D = | x | -> u8 { x } }"},
    {"enum E { A = if a || b { 1 } else { 2 }, B = a && b, C = 1 | 2, D = x >> 1 }",
     "enum E { A = if a || b { 1 } else { 2 }, B = a && b, C = 1 | 2, D = x >> 1 }"},
    {"enum E { A = 1 >= 2, B = (1, 2).0, C = a::<b>::c, D = [1, 2][0], E = 1 < 2, F = !0 }",
     "enum E { A = 1 >= 2, B = ( 1 , 2 ) . 0, C = a ::< b >:: c, D = [ 1 , 2 ] [ 0 ], E = 1 < 2, F "
     "= ! 0 }"},
    {"enum E { A = -<Vec<u8, A> as Tr>::N, B = 1 + <<T as A>::B as C>::D, C = x as Vec<u8, A> }",
     "enum E { A = -< Vec < u8 , A > as Tr >:: N, B = 1 + << T as A >:: B as C >:: D, C = x as Vec "
     "< u8 , A > }"},
    {"enum E { A(u8) = 1, B { x: u8 } = 2, C = <u8>::MAX, D = return <T as Tr>::N, E = |x| x << 2 "
     "}",
     "enum E { A(u8) = 1, B { x: u8 } = 2, C = < u8 >:: MAX, D = return < T as Tr >:: N, E = | x | "
     "x << 2 }"},
    {"enum E { A = x?, B = x.await, C = x.f::<u8>(), D = async move { 1 }, E = const { 1 } }",
     "enum E { A = x ?, B = x . await, C = x . f ::< u8 > (), D = async move { 1 }, E = const { 1 "
     "} }"},
    {"enum E { A = 1 <<= 2, B = 0..=3, C = m!(a, b), D = 'a: { break 'a 1 }, E = b'a' as isize }",
     "enum E { A = 1 <<= 2, B = 0 ..= 3, C = m ! ( a , b ), D = 'a : { break 'a 1 }, E = b'a' as "
     "isize }"},
};

// Compares whole dumps, so a change in how the dump is written shows up in the table even where
// the parser is unchanged.
TEST(Parse, AcceptsWhatTheCompilerAccepts) {
    for (const Accepted& c : accepted) {
        auto parsed = test::parse(c.source);
        // A rejected item has no model to dump, so the test ends here. The streamed text is
        // evaluated only when the assertion fails, which is the only time `message()` is called.
        ASSERT_TRUE(parsed->ok) << parsed->message() << " in: " << c.source;
        // Not fatal, so one run lists every row whose dump differs.
        EXPECT_EQ(test::dump(*parsed), c.dump) << c.source;
    }
}

// Parses `source`, which must be an item.
std::unique_ptr<test::Parsed> item(std::string_view source) {
    auto parsed = test::parse(source);
    // Not fatal, because a function that returns a value cannot use ASSERT_TRUE. After a failure
    // the caller still gets the object and goes on with it.
    EXPECT_TRUE(parsed->ok) << parsed->message() << " in: " << source;
    return parsed;
}

// Checks the parts of the model one at a time: which tokens each range takes in and leaves out,
// what stands for an absent part, and how attributes are classified.
TEST(Parse, Model) {
    // Owns the tokens and the model; the reference below and everything read through it are valid
    // only as long as this pointer lives.
    auto sp = item("#[a] pub struct S<T>(#[b] pub T, u8,) where T: Copy;");
    const test::Parsed& s = *sp;
    EXPECT_EQ(s.item.data.kind, Data::Kind::Struct);
    EXPECT_EQ(s.item.data.fields.kind, Fields::Kind::Unnamed);
    // Fatal, since the indexing below needs the field to exist. The comma after `u8` does not make
    // a third field.
    ASSERT_EQ(s.item.data.fields.size(), 2u);
    // The item holds only a run of fields, and the index counts from the start of that run.
    const Field& f0 = s.field(s.item.data.fields, 0);
    // The attribute before `pub` is not part of the visibility range.
    EXPECT_EQ(render(s.trees(f0.vis)), "pub");
    EXPECT_EQ(f0.attrs.size(), 1u);
    // A tuple field has no name, which the model marks with `no_token` in place of a token's
    // index.
    EXPECT_EQ(f0.ident, no_token);
    // The range leaves out the angle brackets around the parameters.
    EXPECT_EQ(render(s.trees(s.item.generics.params)), "T");
    // The range starts after the `where` keyword and stops before the `;`.
    EXPECT_EQ(render(s.trees(s.item.generics.where_clause)), "T : Copy");
    // The number after `@` is the token's place in source order, counted from 1, with a group
    // counted before its contents: `#` 1, the brackets 2, `a` 3, `pub` 4, `struct` 5, `S` 6.
    EXPECT_EQ(render_spans(s.tree(s.item.ident)), "S@6");
    EXPECT_TRUE(s.tape.is_keyword(s.item.keyword, "struct"));

    auto ep = item("enum E { A, B(u8), C { x: u8 }, D = 4 }");
    const test::Parsed& e = *ep;
    EXPECT_EQ(e.item.data.kind, Data::Kind::Enum);
    // Fatal, because variants up to index 3 are read below.
    ASSERT_EQ(e.item.data.variants.size(), 4u);
    // In source order. `D = 4` is a unit variant: its discriminant is kept apart from its fields.
    const Fields::Kind kinds[] = {Fields::Kind::Unit, Fields::Kind::Unnamed, Fields::Kind::Named,
                                  Fields::Kind::Unit};
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(e.variant(i).fields.kind, kinds[i]);
    // The contents of `B` and `C` count too: `A` is 4, `B` 6, `C` 10, its braces 11 and `x` 12,
    // which puts `D` at 16.
    EXPECT_EQ(render_spans(e.tree(e.variant(3).ident)), "D@16");
    // A flag tells whether there is a discriminant, so an empty range need not be interpreted.
    EXPECT_FALSE(e.variant(0).has_discriminant);
    // The range holds the expression only, without the `=`.
    EXPECT_EQ(render(e.trees(e.variant(3).discriminant)), "4");
    // The fields of a variant are a run of their own, so index 0 is the first field of `C` and not
    // of the whole enum.
    EXPECT_EQ(render_spans(e.tree(e.field(e.variant(2).fields, 0).ident)), "x@12");

    auto u = item("union U { a: u8 }");
    EXPECT_EQ(u->item.data.kind, Data::Kind::Union);
    // A union has the same named fields as a struct with braces; only the data kind tells them
    // apart.
    EXPECT_EQ(u->item.data.fields.kind, Fields::Kind::Named);
    EXPECT_EQ(u->item.data.fields.size(), 1u);

    // Attribute paths and forms.
    auto ap = item("#[x] #[x::y] #[::x] #[x(1)] #[x = 1] #[x + 1] struct S;");
    const test::Parsed& a = *ap;
    // A `~` in rendered text marks joint punctuation, so `:~:` is the two halves of one `::`. The
    // path ends before the arguments: `x(1)`, `x = 1` and `x + 1` all have the path `x`.
    const char* paths[] = {"x", "x :~: y", ":~: x", "x", "x", "x"};
    // A longer path or a leading `::` does not change the form. `x + 1` is `Other`, since after
    // the path comes neither a group nor `=`.
    const Attribute::Form forms[] = {Attribute::Form::Path,      Attribute::Form::Path,
                                     Attribute::Form::Path,      Attribute::Form::List,
                                     Attribute::Form::NameValue, Attribute::Form::Other};
    // `path_is` wants the whole path to be the one word: neither `x::y` nor `::x` matches `x`. It
    // looks at the path alone, so the form of the attribute makes no difference.
    const bool is_x[] = {true, false, false, true, true, true};
    // Fatal, since the loop indexes all three arrays and the attributes together.
    ASSERT_EQ(a.item.attrs.size(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i) {
        const Attribute& attr = a.attr(a.item.attrs, i);
        EXPECT_EQ(render(a.trees(attr.path)), paths[i]) << i;
        EXPECT_EQ(attr.form, forms[i]) << i;
        EXPECT_EQ(path_is(a.tape, attr, "x"), is_x[i]) << i;
    }
    // For a list the arguments are the group itself, delimiters included.
    EXPECT_EQ(render(a.trees(a.attr(a.item.attrs, 3).args)), "( 1 )");
    // For a name with a value they are what follows the `=`, without the `=`.
    EXPECT_EQ(render(a.trees(a.attr(a.item.attrs, 4).args)), "1");
    // A raw identifier names the same word: `#[r#x]` is an `x` attribute.
    auto raw = item("#[r#x = 1] #[r#y] struct S;");
    EXPECT_TRUE(path_is(raw->tape, raw->attr(raw->item.attrs, 0), "x"));
    EXPECT_FALSE(path_is(raw->tape, raw->attr(raw->item.attrs, 1), "x"));
    // Generic arguments belong to the path and are kept in its range. So `x<u8>` is no plain `x`,
    // though the `= 1` after it still makes it a name with a value.
    auto gp = item("#[x<u8> = 1] #[x::<u8>::y] struct S;");
    const test::Parsed& g = *gp;
    EXPECT_FALSE(path_is(g.tape, g.attr(g.item.attrs, 0), "x"));
    EXPECT_EQ(render(g.trees(g.attr(g.item.attrs, 0).path)), "x < u8 >");
    EXPECT_EQ(g.attr(g.item.attrs, 0).form, Attribute::Form::NameValue);
    // Each `~` shows a token joined to the next: `::<` and `>::` come out as `:~:~<` and `>~:~:`.
    EXPECT_EQ(render(g.trees(g.attr(g.item.attrs, 1).path)), "x :~:~< u8 >~:~: y");

    // `#[$m]` with a `$m:meta` fragment, its tokens in an invisible group.
    TokenStream tokens = test::input("#[m] struct S;");
    // `tokens[0]` is the `#` and `tokens[1]` the bracket group, whose contents are replaced by one
    // invisible group. That is how the compiler hands over `#[$m]`.
    tokens[1].inner = {TokenTree::group(Delimiter::None, test::input("x = \"v\""))};
    auto fragment = test::parse(tokens);
    ASSERT_TRUE(fragment->ok);
    const Attribute& m = fragment->attr(fragment->item.attrs, 0);
    EXPECT_TRUE(path_is(fragment->tape, m, "x"));
    // The path, the form and the value are all found inside the invisible group, as if it were not
    // there.
    EXPECT_EQ(m.form, Attribute::Form::NameValue);
    // The value is the literal alone; the group around the whole of `x = "v"` is not part of it.
    EXPECT_EQ(render(fragment->trees(m.args)), "\"v\"");
}

TEST(Parse, Repr) {
    // What the `repr` attributes say, all of them read in order; other
    // attributes, other arguments and paths that only end in `repr` are not read.
    struct Case {
        std::string_view source;
        // Empty when no integer type is named. Always the plain word, so `repr(r#u8)` also expects
        // `u8`.
        std::string_view int_type;
        // True for `packed` with or without an argument.
        bool packed;
        // Follows the integer type in the `repr`, not the types of the fields:
        // `#[repr(transparent)] struct S(u128);` expects false.
        bool is_128;
    };
    // In the row with `doc`, `repr(C)`, `inline` and `repr(u128)`, the type comes from the second
    // `repr`, so reading cannot stop at the first. In the row with `repr = "u128"`, `x::repr` and
    // `reprx`, none counts: one has the wrong form, the others the wrong path.
    constexpr Case cases[] = {
        {"enum E { A }", "", false, false},
        {"#[repr(C)] enum E { A }", "", false, false},
        {"#[repr(u8)] enum E { A }", "u8", false, false},
        {"#[repr(isize)] enum E { A }", "isize", false, false},
        {"#[repr(u64)] enum E { A }", "u64", false, false},
        {"#[repr(u128)] enum E { A }", "u128", false, true},
        {"#[repr(i128)] enum E { A }", "i128", false, true},
        {"#[repr(C, i128)] enum E { A }", "i128", false, true},
        {"#[repr(align(8), u128)] enum E { A }", "u128", false, true},
        {"#[doc = \"x\"] #[repr(C)] #[inline] #[repr(u128)] enum E { A }", "u128", false, true},
        {"#[repr(packed)] struct S(u8);", "", true, false},
        {"#[repr(C, packed(2))] struct S(u8);", "", true, false},
        {"#[repr(transparent)] struct S(u128);", "", false, false},
        {"#[repr = \"u128\"] #[x::repr(u128)] #[reprx(u128)] enum E { A }", "", false, false},
        // A raw identifier names the same word as the plain one, in every place.
        {"#[repr(r#u8)] enum E { A }", "u8", false, false},
        {"#[repr(r#u128)] enum E { A }", "u128", false, true},
        {"#[repr(r#C, r#i128)] enum E { A }", "i128", false, true},
        {"#[r#repr(r#isize)] enum E { A }", "isize", false, false},
        {"#[repr(r#align(8), r#usize)] enum E { A }", "usize", false, false},
        {"#[repr(r#packed)] struct S(u8);", "", true, false},
        {"#[repr(r#C, r#packed(2))] struct S(u8);", "", true, false},
        {"#[r#repr(packed)] struct S(u8);", "", true, false},
        {"#[repr(r#transparent)] struct S(u128);", "", false, false},
    };
    for (const Case& c : cases) {
        // Adds the source to the failures of this round, including those raised inside `item`.
        SCOPED_TRACE(c.source);
        auto p = item(c.source);
        const Repr repr = read_repr(p->item);
        // The type is kept as a pointer and a length, and is turned into a view so that the
        // comparison is of text and not of pointers.
        EXPECT_EQ(std::string_view(repr.int_type.ptr, repr.int_type.len), c.int_type);
        EXPECT_EQ(repr.packed, c.packed);
        EXPECT_EQ(repr.is_128(), c.is_128);
    }
}

// Used by two tables. The fragment table goes with a test that compares only the message.
struct Rejected {
    std::string_view source;
    // Compared in full. The `found` part names the offending token and is absent when the tokens
    // ran out.
    std::string_view message;
    // The place of the offending token, counted as in the rendered spans. Where a group ends too
    // early it is the group's own place, and where the whole input does it is `call_site`. The
    // fragment table puts 0 here, as its test does not read it.
    SpanId span;
};

// Items built by `macro_rules!`: each `«…»` is a fragment, an invisible
// group around its tokens, as the compiler hands `$lt:lifetime`, `$p:path`,
// `$e:expr`, `$l:literal`, `$t:ty`, `$b:block`, `$v:vis` and `$m:meta` over
// (`$i:ident` and `$x:tt` come bare; an identifier in a group is taken too).
// Every position of an item that takes the fragment's kind.
struct Fragmented {
    // Used only in failure messages: the kind of fragment, then the positions it is tried in.
    std::string_view what;
    // May hold several items, separated by newlines; the test splits them. A newline inside an
    // item would therefore cut it in two.
    std::string_view marked;
};

// The table goes by kind of fragment, then by position. In `-«3»` the sign is outside the group
// and in `«-3»` inside; both must parse. `«»` is an empty group, which is what `$v:vis` gives when
// it matches nothing, and `««'a»»` is a fragment handed on through a second macro. A position
// newly accepted by the parser needs its row here.
constexpr Fragmented fragmented[] = {
    // $lt:lifetime
    {"lifetime: parameter, its bounds, a type parameter's bound",
     "struct S<«'a», 'b: «'a» + «'c», 'c, T: «'a» + Copy + «'b»>(&'b T);"},
    {"lifetime: references", "struct S<'a>(&«'a» u8, &«'a» mut u8, &«'a» &«'a» [u8]);"},
    {"lifetime: trait objects and impl bounds",
     "struct S<'a>(Box<dyn Fn() + «'a»>, Box<dyn «'a» + Tr>, &'a (dyn Tr + «'a»), impl Tr + "
     "«'a»);"},
    {"lifetime: generic arguments",
     "struct S<'a>(Tr<«'a»>, <T as Tr<«'a», u8>>::X, S<«'a», 3>, T<A<«'a»> = u8>, "
     "Vec<&«'a» u8>);"},
    {"lifetime: `for<…>` binders",
     "struct S<T: for<«'a»> Fn(&«'a» u8) -> &«'a» u8>(for<«'a», «'b»> fn(&«'a» u8), dyn "
     "for<«'a»> Tr<«'a»>) where for<«'a»> &«'a» T: Tr<«'a»>;"},
    {"lifetime: where predicates",
     "struct S<'a, 'b, T>(&'a &'b T) where «'a»: 'b, 'b: «'a» + «'static», T: «'a», «'b»:;"},
    {"lifetime: `use<…>` and a discriminant's label",
     "enum E<'a> { A = «'x»: { break «'x» 1 }, B(impl Tr + use<«'a», T>) }"},
    // $p:path
    {"path: bounds",
     "struct S<T: «m::Bound» + «Send», U: ?«Sized», V: for<'a> «Tr<'a>» + «'a»>(T);"},
    {"path: `dyn` and `impl`, bare trait objects",
     "struct S(dyn «m::Tr», Box<dyn «m::Tr» + «Send»>, impl «Tr», Box<«Tr» + Send>, &(«Tr» + "
     "Send));"},
    {"path: types", "struct S<T = «m::A»>(«m::A», Vec<«m::A»>, «Vec<u8>», [«m::A»; 2]);"},
    {"path: qualified paths",
     "struct S(<T as «m::Tr»>::X, <«m::A» as Tr>::X, <«m::A» as «Tr<u8>»>::X<u8>);"},
    {"path: `Fn` sugar, fn pointers, where clauses",
     "struct S<F: Fn(«m::A») -> «m::A»>(fn(«m::A») -> «m::A») where «m::A»: «m::Bound», F: "
     "«Tr»;"},
    {"path: const arguments and defaults",
     "enum E<const N: usize = «m::C»> { A(Tr<«m::C»>, [u8; «m::C»]), B = «m::C» }"},
    {"path: attribute paths and a restriction",
     "#[«abaq_traits» = \"x\"] #[«repr»(u8)] #[«a::b»] #[«rustfmt::skip»] pub(in «crate::m») "
     "struct S(#[«a»] u8);"},
    // $e:expr, $l:literal, $b:block
    {"expression: const defaults",
     "struct S<const A: u8 = «{ 1 + 2 }», const B: i8 = «-1», const C: u8 = «X»>;"},
    {"expression: const arguments and array lengths",
     "struct S(Tr<«{ N + 1 }», «N»>, [u8; «N * 2»], [u8; «2»]);"},
    {"expression: discriminants",
     "enum E { A = «1 << 3», B = «x» as u8, C = «1» + «2», D = -«3», E = «(1)».0 }"},
    {"literal: const defaults and arguments",
     "struct S<const A: u8 = «3», const B: i8 = «-3», const C: i8 = -«3», const D: char = "
     "«'x'»>(Tr<«3», «-3», -«3», «true»>);"},
    {"literal: discriminants, array lengths, the ABI",
     "enum E { A = «3», B = «-3», C([u8; «3»], extern «\"C\"» fn(), unsafe extern «\"C\"» "
     "fn()) }"},
    {"literal: attribute values",
     "#[abaq_traits = «\"x\"»] #[doc = «\"d\"»] #[a = «-1»] struct S;"},
    {"block: const defaults, arguments, array lengths, discriminants",
     "enum E<const N: usize = «{ 4 }»> { A(Tr<«{ 4 }»>, [u8; «{ 4 }»]) = «{ 4 }» }"},
    // $t:ty
    {"type: fields", "struct S(«Vec<u8>», pub «u8»);\nstruct T { a: «u8», pub b: «&'static str» }"},
    {"type: generic arguments, defaults, a const parameter's type",
     "struct S<T = «u8», const N: «usize» = 3>(Vec<«u8»>, Tr<Item = «u8», A<«u8»> = «u8»>, "
     "Tr<A<'a>: Copy, B = «&'a u8»>);"},
    {"type: references, pointers, arrays, slices, tuples",
     "struct S(&«u8», &'a mut «u8», *const «u8», *mut «u8», [«u8»; 3], [«u8»], («u8», «u16»), "
     "(«u8»,));"},
    {"type: qualified paths, fn pointers, `Fn` sugar",
     "struct S<F: Fn(«u8») -> «u8»>(<«u8» as Tr>::X, <«u8»>::X, fn(«u8») -> «u8», Box<dyn "
     "Fn(«u8») -> «u8»>);"},
    {"type: where predicates and casts",
     "enum E<T> where «Vec<T>»: Copy, for<'a> &'a «T»: Tr, [«T»; 2]: Copy { A = 1 as «u8» }"},
    // $v:vis, $m:meta, identifiers in groups, fragments inside fragments
    {"visibility: the item's and fields'", "«pub» struct S(«pub(crate)» u8, «» u16, «pub» u32);"},
    {"meta: on the item, fields, variants, parameters",
     "#[«doc = \"x\"»] #[«abaq_traits = \"y\"»] enum E<#[«cfg(all())»] T> { #[«a»] A(#[«b(c)»] "
     "T) }"},
    {"identifier: in a group",
     "struct «S»<«T»: «Copy», const «N»: usize, «U» = u8>(«T», «a»::«b») where «T»: «Tr»<«X» = "
     "u8>;\nunion «U» { «a»: u8 }"},
    {"nested fragments",
     "struct S<««'a»», T: ««m::Tr»» + ««'a»», const N: u8 = ««3»»>(&««'a»» ««u8»», [u8; ««N»»]) "
     "where ««u8»»: ««Tr»»;"},
};

// Each item is parsed twice, once with its invisible groups and once without, and the two models
// must dump alike. So no expected text is written down, and the plain item has to parse as well.
TEST(Parse, FragmentsStandWhereTheirSyntaxMay) {
    for (const Fragmented& c : fragmented) {
        SCOPED_TRACE(c.what);
        // Items on lines of their own are parsed one by one.
        std::string_view rest = c.marked;
        // Cuts one line off the front in each round, and ends once nothing is left.
        while (!rest.empty()) {
            // Without a newline `find` gives `npos`, and the minimum makes the rest of the text
            // the last item.
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            const std::string_view one = rest.substr(0, end);
            // Skips the newline. After the last item `end + 1` lies past the end, where `substr`
            // would throw, so it is held to the size. For `a` and `b` on two lines the rest is 3
            // bytes, then `b`, then empty.
            rest = rest.substr(std::min(rest.size(), end + 1));
            TokenStream tokens;
            // Fails on marks that cannot be turned into groups, which is a mistake in the table
            // and not in the parser.
            ASSERT_TRUE(test::lex_fragments(one, tokens)) << one;
            auto parsed = test::parse(tokens);
            // Reported without ending the test, so the remaining items are still tried. `rest` has
            // already moved on, which lets `continue` go to the next one.
            if (!parsed->ok) {
                ADD_FAILURE() << parsed->message() << " in: " << one;
                continue;
            }
            // The same model as the item written by hand, the same tokens
            // without the groups (the dump writes a group as its contents).
            auto plain = test::parse(test::dissolved(tokens));
            // If this fails, the row itself is no valid item, whatever its fragments do.
            ASSERT_TRUE(plain->ok) << plain->message() << " in: " << test::unmarked(one);
            // Equal dumps do not show that the groups were kept, only that they changed nothing in
            // the model; that they survive is checked by the test of the expansion below.
            EXPECT_EQ(test::dump(*parsed), test::dump(*plain)) << one;
        }
    }
}

// A fragment where none of its kind may stand, or that holds what no
// fragment does.
constexpr Rejected rejected_fragments[] = {
    {"struct «S T»;", "expected identifier, found a group", 0},
    {"struct S<«1»>;", "expected generic parameter, found a group", 0},
    {"struct S<const N: u8 = 1 «2»>;", "expected `>`, found a group", 0},
    {"struct S(&«'a» «'b» u8);", "expected type, found a group", 0},
    {"enum E { «A» = 1, «B C» }", "expected identifier, found a group", 0},
};

// The other side of the test above: an invisible group is looked through only where its contents
// are one whole piece of the syntax expected. `«S T»` holds two identifiers, so it is no name.
TEST(Parse, RejectsFragmentsWhereNoneMayStand) {
    for (const Rejected& c : rejected_fragments) {
        TokenStream tokens;
        ASSERT_TRUE(test::lex_fragments(c.source, tokens)) << c.source;
        auto parsed = test::parse(tokens);
        // The dump in the message is built only when the item was accepted by mistake, and then
        // there is a model to show.
        ASSERT_FALSE(parsed->ok) << c.source << " gave " << test::dump(*parsed);
        // The group is named as `a group`, since an invisible one has no delimiter to print.
        EXPECT_EQ(parsed->message(), c.message) << c.source;
    }
}

// What the generators make of such an item: the helper attribute and the
// representation read through their fragments, the parameters, bounds,
// predicates and field type copied as the compiler gave them.
TEST(Parse, FragmentsComeOutAsTheCompilerGaveThem) {
    // Puts fragments in each place the generator reads or copies: the helper attribute, the
    // `repr`, a lifetime, bounds, a const default, the field type and a predicate.
    TokenStream tokens;
    ASSERT_TRUE(
        test::lex_fragments("#[«abaq_traits» = «\"t\"»] #[«repr»(packed)] struct S<«'a», "
                            "T: «m::Tr» + «'a», const N: usize = «3»>(&«'a» «T») where "
                            "«T»: «Copy»;",
                            tokens));
    // Goes through the whole expansion and not only the parser, so the expected text also depends
    // on the generator for `Zero`.
    const Expansion e = expand(static_cast<std::uint32_t>(Derive::Zero), tokens);
    ASSERT_FALSE(e.aborted) << e.message;
    // The `t` in front of `Zero` is the value of the helper attribute, and `{ self . 0 }` with the
    // `Copy` predicate on the field type comes from `packed`: both were read through their groups.
    // The copied bounds, predicate and field type keep their groups. The default `= «3»` is gone,
    // because an impl's parameters may not have defaults.
    EXPECT_EQ(render(e.tokens),
              "# [ automatically_derived ] impl < « '~a » , T : « m :~: Tr » + « '~a » , const N "
              ": usize > t :~: Zero for S < « '~a » , T , N > where « T » : « Copy » , & « '~a » "
              "« T » : t :~: Zero , & « '~a » « T » : :~: core :~: marker :~: Copy { # [ inline ] "
              "fn zero () -~> Self { S ( < & « '~a » « T » as t :~: Zero > :~: zero () ) } # [ "
              "inline ] fn is_zero ( & self ) -~> bool { < & « '~a » « T » as t :~: Zero > :~: "
              "is_zero ( & { self . 0 } ) } }");
}

TEST(Parse, FieldTypesAreTheInputTrees) {
    auto s = item("struct S(pub Vec<(u8, [i32; 2])>, #[a] T);");
    // Materialises the trees of the type's range, which starts after `pub` and ends before the
    // comma.
    const TokenStream ty = s->trees(s->field(s->item.data.fields, 0).ty);
    // The numbers run on from the item's start, with `Vec` fifth after `struct`, `S`, the
    // parentheses and `pub`. The `~` at the end says that the `>` was joined to the comma after
    // it, although that comma is outside the type.
    EXPECT_EQ(render_spans(ty), "Vec@5 <@6 (@7 u8@8 ,@9 [@10 i32@11 ;@12 2@13 ] ) >@14~");
    // Covers the top level of the type only.
    for (const TokenTree& t : ty) EXPECT_TRUE(t.from_input);
    // One level further down: `ty[2]` is the parenthesised tuple, and the third tree in it is the
    // array `[i32; 2]`.
    EXPECT_TRUE(ty[2].inner[2].from_input);
    // The tokens of `#[a]` are 16 to 18 and are not part of the type, so it begins at 19.
    EXPECT_EQ(render_spans(s->trees(s->field(s->item.data.fields, 1).ty)), "T@19");

    auto n = item("struct S { a: <T as Tr>::X }");
    // A qualified path is kept from its first `<` to its last segment, with the two colons as
    // separate tokens, the first joined to the second.
    EXPECT_EQ(render_spans(n->trees(n->field(n->item.data.fields, 0).ty)),
              "<@6 T@7 as@8 Tr@9 >@10~:@11~:@12 X@13");
}

// The number is the offending token's place: in `struct S(Vec<u8 u16>);` the `u16` is the seventh,
// after `struct`, `S`, the group, `Vec`, `<` and `u8`. In `struct S { a }` the braces end too
// early, so their own place, 3, is given. `pub(foo) u8` in a tuple field is refused at `u8` and
// not at the group: `(foo)` is no restriction, so it is taken as the field's type and `u8` is left
// over.
constexpr Rejected rejected[] = {
    {"", "expected `struct`, `enum` or `union`", call_site},
    {"fn f() {}", "expected `struct`, `enum` or `union`, found `fn`", 1},
    {"pub trait T {}", "expected `struct`, `enum` or `union`, found `trait`", 2},
    {"r#struct S;", "expected `struct`, `enum` or `union`, found `r#struct`", 1},
    {"pub r#enum E {}", "expected `struct`, `enum` or `union`, found `r#enum`", 2},
    {"struct S; x", "unexpected token after the item, found `x`", 4},
    {"struct S {} ;", "unexpected token after the item, found `;`", 4},
    {"struct S(u8)", "expected `;`", call_site},
    {"struct S(u8) u16;", "expected `;`, found `u16`", 5},
    {"struct S { a }", "expected `:`", 3},
    {"struct S { a: }", "expected type", 3},
    {"struct S { a: u8 b: u8 }", "unexpected token after the fields, found `b`", 7},
    {"struct S { 1: u8 }", "expected identifier, found `1`", 4},
    {"struct S(u8 u16);", "unexpected token after the fields, found `u16`", 5},
    {"struct S(*u8);", "expected `mut` or `const` after `*`, found `u8`", 5},
    {"struct S({ u8 });", "expected type, found `{`", 4},
    {"struct;", "expected identifier, found `;`", 2},
    {"struct S", "expected `{`, `(` or `;` after struct name", call_site},
    {"struct S<T(u8);", "expected `>`, found `(`", 5},
    {"enum E", "expected `{`", call_site},
    {"enum E;", "expected `{`, found `;`", 3},
    {"union U(u8);", "expected `{`, found `(`", 3},
    {"enum E { A = }", "expected expression", 3},
    {"enum E { A = , B }", "expected expression, found `,`", 6},
    {"enum E { A B }", "unexpected token after the variants, found `B`", 5},
    {"#![a] struct S;", "an inner attribute is not permitted here, found `#`", 1},
    {"# struct S;", "expected `[` after `#`, found `#`", 1},
    {"pub(foo) struct S;",
     "expected `crate`, `self`, `super` or `in path` in visibility, found `(`", 2},
    {"struct S(pub(foo) u8);", "unexpected token after the fields, found `u8`", 7},
    // Generics, paths and types.
    {"struct S<1>;", "expected generic parameter, found `1`", 4},
    {"struct S<const N: u8 = -x>;", "expected literal after `-`, found `x`", 10},
    {"struct S(for u8);", "expected `<` after `for`, found `u8`", 5},
    {"struct S(unsafe u8);", "expected `fn`, found `u8`", 5},
    {"struct S(fn);", "expected `(`", 3},
    {"struct S(fn [u8]);", "expected `(`, found `[`", 5},
    {"struct S(<T>);", "expected `::` after qualified type", 3},
    // Arguments of a segment: of a path, a qualified path, a turbofish.
    {"struct S(Vec<u8 u16>);", "expected `>`, found `u16`", 7},
    {"struct S(<T>::A<u8 u16>);", "expected `>`, found `u16`", 12},
    {"enum E { A = f::<u8 u16>() }", "expected `>`, found `u16`", 11},
    // `-> Type` of `Fn` sugar, a fn pointer and a closure.
    {"struct S<T> where T: Fn(u8) -> ;", "expected type, found `;`", 14},
    {"struct S(fn() -> );", "expected type", 3},
    {"enum E { A = |x| -> }", "expected type", 3},
};

// Unlike the fragment test it also compares the span, the place at which the compiler will show
// the error.
TEST(Parse, RejectsWithTheOffendingTokensSpan) {
    for (const Rejected& c : rejected) {
        auto parsed = test::parse(c.source);
        // An accepted item has no error to compare, so the test stops here and shows the model
        // that came out.
        ASSERT_FALSE(parsed->ok) << c.source << " gave " << test::dump(*parsed);
        EXPECT_EQ(parsed->message(), c.message) << c.source;
        // Compared apart from the message, so a right text at the wrong token still fails.
        EXPECT_EQ(parsed->error.span, c.span) << c.source;
    }
}

}  // namespace
}  // namespace abaq
