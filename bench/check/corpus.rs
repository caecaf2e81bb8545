// Items for bench/check_bridge.sh: every derive runs on each of them through
// both adapters. The derive generates nothing, so the items only need to be
// valid items, not valid for each derive: aborts are compared too.
#![allow(dead_code, non_camel_case_types, unused_macros)]
use check_derive::CheckAll;

pub trait Tr {
    type Assoc;
}
impl Tr for u8 {
    type Assoc = u16;
}
macro_rules! ty {
    () => {
        u8
    };
}

#[derive(CheckAll)]
enum Color { Red, Blue, Green = 42 }
#[derive(CheckAll)]
pub enum Empty {}
#[derive(CheckAll)]
enum Discriminants { A = 1, B = -2, C = 1 << 4, D = 0x7f, E = (3 + 4) * 2, F = i64::MAX as isize, G = { 5 } }
#[derive(CheckAll)]
#[repr(u8)]
enum Repr { A = 1, #[doc = "b"] B, #[cfg(all())] C }
#[derive(CheckAll)]
enum r#Raw { r#type, r#match = 3, Normal }
#[derive(CheckAll)]
enum WithData { A(u8), B { x: u8 }, C }
#[derive(CheckAll)]
enum Generic<T: Copy, const N: usize> where T: Clone { A, B }
#[derive(CheckAll)]
#[abaq_traits = "my_traits"]
enum Explicit { A, B }
#[derive(CheckAll)]
#[abaq_traits = "r#type"]
enum RawExplicit { A }
#[derive(CheckAll)]
#[abaq_traits = "1abc"]
enum BadIdent { A }
#[derive(CheckAll)]
#[abaq_traits = 5]
enum NotAString { A }
#[derive(CheckAll)]
#[abaq_traits("x")]
enum ListForm { A }
#[derive(CheckAll)]
#[abaq_traits = "first"]
#[abaq_traits = "second"]
enum Twice { A }
#[derive(CheckAll)]
enum One { Only }

#[derive(CheckAll)]
pub struct F(f64);
#[derive(CheckAll)]
pub struct U(pub u32);
#[derive(CheckAll)]
pub struct I(i64);
#[derive(CheckAll)]
struct Wrapper<T>(T);
#[derive(CheckAll)]
struct Ref<'a>(&'a u8);
#[derive(CheckAll)]
struct Path(::core::num::Wrapping<u8>);
#[derive(CheckAll)]
struct Qualified(<u8 as Tr>::Assoc);
#[derive(CheckAll)]
struct FnPointer(fn(u8) -> u16);
#[derive(CheckAll)]
struct Array([u8; 4 + 1]);
#[derive(CheckAll)]
struct Tuple((u8, u16));
#[derive(CheckAll)]
struct Dyn(Box<dyn Tr<Assoc = u16> + Send>);
#[derive(CheckAll)]
struct MacroType(ty!());
#[derive(CheckAll)]
struct Attrs(#[doc = "field"] pub(crate) f32);
#[derive(CheckAll)]
struct Where<T>(T) where T: Copy;
#[derive(CheckAll)]
#[abaq_traits = "other"]
struct ExplicitNewtype(f64);
#[derive(CheckAll)]
struct Named { x: f64 }
#[derive(CheckAll)]
struct TwoFields(u8, u8);
#[derive(CheckAll)]
struct Unit;
#[derive(CheckAll)]
union Union { a: u8, b: u16 }
#[derive(CheckAll)]
struct r#Keyword(r#u8);
#[derive(CheckAll)]
struct Negative([u8; { -1i32 as usize & 3 }]);
#[derive(CheckAll)]
struct Strings([u8; "a//b/*c*/'d'\"e\"".len()]);
#[derive(CheckAll)]
struct Lifetimes<'a, 'b: 'a>(&'a &'b u8);

// Fragments from macro_rules come as invisible groups.
macro_rules! newtype {
    ($name:ident, $t:ty) => {
        #[derive(CheckAll)]
        struct $name($t);
    };
}
newtype!(ViaMacro, f64);
newtype!(ViaMacroPath, ::core::num::Wrapping<u32>);
macro_rules! enumeration {
    ($name:ident, $($v:ident = $e:expr),*) => {
        #[derive(CheckAll)]
        enum $name { $($v = $e),* }
    };
}
enumeration!(MacroEnum, A = 1, B = 2 + 3);
macro_rules! helper {
    ($p:literal) => {
        #[derive(CheckAll)]
        #[abaq_traits = $p]
        struct ViaMacroHelper(u8);
    };
}
helper!("from_macro");
