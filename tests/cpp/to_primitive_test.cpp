// ToPrimitive: the newtype and enum forms token for token. The messages and the
// spans, which it shares with the other conversion, are in conversions_test.cpp.
#include <string>
#include <string_view>
#include <vector>

#include "conversions/primitives.hpp"
#include "support.hpp"

namespace abaq {
namespace {

using test::expected;
using test::output;

// Gives small Rust items to the ToPrimitive derive as source text and compares the code it writes
// with the Rust code spelled out in each test. The text under test comes from test::output and the
// wanted text goes through test::expected, so the two meet in one form. An item that names no
// trait path is expected inside the wrapper that wrapped adds, with paths through _abaq_traits; an
// item marked #[abaq_traits = "num"] is expected as a bare impl with paths through num. Newtypes
// come first, then a table of enum forms, then enums generated on both sides of max_chain_variants
// by the string helpers above that test. The tests share no state.
std::string wrapped(std::string_view body) {
    return test::wrapper_code(body);
}

// The whole impl is compared as one text, so a method that is missing, added or moved fails the
// test: i64 and u64 come first, then the other signed types, the unsigned ones and the floats.
// Each body names the trait in full, as in `<T as num::ToPrimitive>::to_i64(&self.0)`, so an
// inherent method of T with the same name cannot be picked instead. The declared bound `T: Copy`
// stays inside `impl<...>`, while the bound for forwarding goes to the where clause.
TEST(ToPrimitive, NewtypeForwardsTheFourteenConversionsInOrder) {
    // The field's visibility and its attributes stay out of the output; the
    // generics are carried, with the bound the forwarding needs.
    EXPECT_EQ(output(Derive::ToPrimitive,
                     R"(#[abaq_traits = "num"] pub struct Meters<T: Copy>(#[doc = "m"] pub T);)"),
              expected(R"(
        #[automatically_derived]
        impl<T: Copy> num::ToPrimitive for Meters<T> where T: num::ToPrimitive {
            #[inline]
            fn to_i64(&self) -> ::core::option::Option<i64> {
                <T as num::ToPrimitive>::to_i64(&self.0)
            }
            #[inline]
            fn to_u64(&self) -> ::core::option::Option<u64> {
                <T as num::ToPrimitive>::to_u64(&self.0)
            }
            #[inline]
            fn to_isize(&self) -> ::core::option::Option<isize> {
                <T as num::ToPrimitive>::to_isize(&self.0)
            }
            #[inline]
            fn to_i8(&self) -> ::core::option::Option<i8> {
                <T as num::ToPrimitive>::to_i8(&self.0)
            }
            #[inline]
            fn to_i16(&self) -> ::core::option::Option<i16> {
                <T as num::ToPrimitive>::to_i16(&self.0)
            }
            #[inline]
            fn to_i32(&self) -> ::core::option::Option<i32> {
                <T as num::ToPrimitive>::to_i32(&self.0)
            }
            #[inline]
            fn to_i128(&self) -> ::core::option::Option<i128> {
                <T as num::ToPrimitive>::to_i128(&self.0)
            }
            #[inline]
            fn to_usize(&self) -> ::core::option::Option<usize> {
                <T as num::ToPrimitive>::to_usize(&self.0)
            }
            #[inline]
            fn to_u8(&self) -> ::core::option::Option<u8> {
                <T as num::ToPrimitive>::to_u8(&self.0)
            }
            #[inline]
            fn to_u16(&self) -> ::core::option::Option<u16> {
                <T as num::ToPrimitive>::to_u16(&self.0)
            }
            #[inline]
            fn to_u32(&self) -> ::core::option::Option<u32> {
                <T as num::ToPrimitive>::to_u32(&self.0)
            }
            #[inline]
            fn to_u128(&self) -> ::core::option::Option<u128> {
                <T as num::ToPrimitive>::to_u128(&self.0)
            }
            #[inline]
            fn to_f32(&self) -> ::core::option::Option<f32> {
                <T as num::ToPrimitive>::to_f32(&self.0)
            }
            #[inline]
            fn to_f64(&self) -> ::core::option::Option<f64> {
                <T as num::ToPrimitive>::to_f64(&self.0)
            }
        }
    )"));
}

// A packed item's field may be misaligned: every conversion gets a
// reference to a copy of it, which a generic item asks of the field type.
TEST(ToPrimitive, PackedNewtypeReadsTheFieldThroughACopy) {
    // Pairs of method name and returned type. Their order is part of the expectation, because the
    // bodies are joined in it, and it is the order of the test above.
    constexpr std::string_view methods[][2] = {
        {"to_i64", "i64"}, {"to_u64", "u64"}, {"to_isize", "isize"}, {"to_i8", "i8"},
        {"to_i16", "i16"}, {"to_i32", "i32"}, {"to_i128", "i128"},   {"to_usize", "usize"},
        {"to_u8", "u8"},   {"to_u16", "u16"}, {"to_u32", "u32"},     {"to_u128", "u128"},
        {"to_f32", "f32"}, {"to_f64", "f64"},
    };
    std::string body;
    for (const auto& [method, prim] : methods) {
        // The block in `&{ self.0 }` copies the field into an aligned temporary, and the reference
        // is to that. A plain `&self.0` is what Rust rejects when a packed field may be
        // misaligned, and the copy out of `&self` is possible only for a Copy type. The views are
        // turned into strings because they cannot be appended to a std::string with +.
        body += "#[inline] fn " + std::string(method) + "(&self) -> ::core::option::Option<" +
                std::string(prim) + "> { <T as num::ToPrimitive>::" + std::string(method) +
                "(&{ self.0 }) }";
    }
    // With `packed(4)` a field of alignment 8, such as a u64, may lie at an offset that is only a
    // multiple of 4. The packing has to be noticed beside `C` in the same repr list. The two
    // bounds on T are expected as separate predicates, trait first and Copy second, and the repr
    // itself is not repeated in the output.
    EXPECT_EQ(output(Derive::ToPrimitive,
                     R"(#[abaq_traits = "num"] #[repr(C, packed(4))] pub struct Meters<T>(T);)"),
              expected("#[automatically_derived] impl<T> num::ToPrimitive for Meters<T> where T: "
                       "num::ToPrimitive, T: ::core::marker::Copy {" +
                       body + "}"));
}

// Without a 128-bit repr, each method casts the variant to i128 and narrows it with try_from, so a
// value out of range becomes None and does not wrap. For `Minus = -1` the cast gives -1, to_i64
// gives Some(-1) and to_u64 gives None. A u128 value could not take this route: u128::MAX cast to
// i128 is -1, hence the separate form for that repr.
TEST(ToPrimitive, EnumForm) {
    // One row of the table: an item and the full code wanted for it.
    struct Case {
        // Names the row in a failure message; it plays no part in the comparison.
        const char* what;
        std::string_view source;
        // Owns its text, because wrapped returns a temporary string that a view would outlive. The
        // source can be a view, as the rows give it string literals.
        std::string code;
    };
    // An explicit value leaves no number in the output: `Color::Green as i128` already yields 42.
    // An enum without variants has no value to convert, so the empty match is the whole body, with
    // no try_from around it. In the generic rows the pattern keeps the enum's name, but the cast
    // goes through `Self`, which fixes the type arguments that a bare `Sign::Minus` in an
    // expression would leave open. In the 128-bit rows one method holds the match and the rest
    // convert its result: Wide::Big gives None from to_i128, and Low::Min gives None from to_u128.
    const std::vector<Case> cases = {
        {"variants in declaration order, an explicit value written like an implicit one",
         "enum Color { Red, Blue, Green = 42 }", wrapped(R"(
            impl _abaq_traits::ToPrimitive for Color {
                #[inline]
                fn to_i64(&self) -> ::core::option::Option<i64> {
                    <i64 as ::core::convert::TryFrom<i128>>::try_from(match *self {
                        Color::Red => Color::Red as i128,
                        Color::Blue => Color::Blue as i128,
                        Color::Green => Color::Green as i128,
                    }).ok()
                }
                #[inline]
                fn to_u64(&self) -> ::core::option::Option<u64> {
                    <u64 as ::core::convert::TryFrom<i128>>::try_from(match *self {
                        Color::Red => Color::Red as i128,
                        Color::Blue => Color::Blue as i128,
                        Color::Green => Color::Green as i128,
                    }).ok()
                }
            }
        )")},
        {"no variants: both bodies are the empty match", "enum Never {}", wrapped(R"(
            impl _abaq_traits::ToPrimitive for Never {
                #[inline]
                fn to_i64(&self) -> ::core::option::Option<i64> {
                    match *self {}
                }
                #[inline]
                fn to_u64(&self) -> ::core::option::Option<u64> {
                    match *self {}
                }
            }
        )")},
        {"one variant: one arm with its trailing comma", "enum Unit { Only }", wrapped(R"(
            impl _abaq_traits::ToPrimitive for Unit {
                #[inline]
                fn to_i64(&self) -> ::core::option::Option<i64> {
                    <i64 as ::core::convert::TryFrom<i128>>::try_from(match *self {
                        Unit::Only => Unit::Only as i128,
                    }).ok()
                }
                #[inline]
                fn to_u64(&self) -> ::core::option::Option<u64> {
                    <u64 as ::core::convert::TryFrom<i128>>::try_from(match *self {
                        Unit::Only => Unit::Only as i128,
                    }).ok()
                }
            }
        )")},
        {"explicit path: bare impl with the item's generics, variants cast through `Self`; repr "
         "and "
         "discriminants are not copied",
         R"(#[repr(i8)] #[abaq_traits = "num"]
            pub enum Sign<T> where T: Copy { Minus = -1, Plus = 1, })",
         R"(
            #[automatically_derived]
            impl<T> num::ToPrimitive for Sign<T> where T: Copy {
                #[inline]
                fn to_i64(&self) -> ::core::option::Option<i64> {
                    <i64 as ::core::convert::TryFrom<i128>>::try_from(match *self {
                        Sign::Minus => Self::Minus as i128,
                        Sign::Plus => Self::Plus as i128,
                    }).ok()
                }
                #[inline]
                fn to_u64(&self) -> ::core::option::Option<u64> {
                    <u64 as ::core::convert::TryFrom<i128>>::try_from(match *self {
                        Sign::Minus => Self::Minus as i128,
                        Sign::Plus => Self::Plus as i128,
                    }).ok()
                }
            }
        )"},
        {"u128: the value in u128 from to_u128, the other integers converted from it, the "
         "floats through u128's own conversion",
         "#[repr(u128)] enum Wide { Small = 1, Big = u128::MAX }", wrapped(R"(
            impl _abaq_traits::ToPrimitive for Wide {
                #[inline]
                fn to_i64(&self) -> ::core::option::Option<i64> {
                    <Self as _abaq_traits::ToPrimitive>::to_u128(self).and_then(|n| <i64 as ::core::convert::TryFrom<u128>>::try_from(n).ok())
                }
                #[inline]
                fn to_u64(&self) -> ::core::option::Option<u64> {
                    <Self as _abaq_traits::ToPrimitive>::to_u128(self).and_then(|n| <u64 as ::core::convert::TryFrom<u128>>::try_from(n).ok())
                }
                #[inline]
                fn to_i128(&self) -> ::core::option::Option<i128> {
                    <Self as _abaq_traits::ToPrimitive>::to_u128(self).and_then(|n| <i128 as ::core::convert::TryFrom<u128>>::try_from(n).ok())
                }
                #[inline]
                fn to_u128(&self) -> ::core::option::Option<u128> {
                    ::core::option::Option::Some(match *self {
                        Wide::Small => Wide::Small as u128,
                        Wide::Big => Wide::Big as u128,
                    })
                }
                #[inline]
                fn to_f32(&self) -> ::core::option::Option<f32> {
                    <Self as _abaq_traits::ToPrimitive>::to_u128(self).and_then(|n| <u128 as _abaq_traits::ToPrimitive>::to_f32(&n))
                }
                #[inline]
                fn to_f64(&self) -> ::core::option::Option<f64> {
                    <Self as _abaq_traits::ToPrimitive>::to_u128(self).and_then(|n| <u128 as _abaq_traits::ToPrimitive>::to_f64(&n))
                }
            }
        )")},
        {"i128 among other repr arguments, generic: the value from to_i128, cast through `Self`",
         R"(#[abaq_traits = "num"] #[repr(C, i128)] enum Low<T> { Min = i128::MIN, Zero = 0, })",
         R"(
            #[automatically_derived]
            impl<T> num::ToPrimitive for Low<T> {
                #[inline]
                fn to_i64(&self) -> ::core::option::Option<i64> {
                    <Self as num::ToPrimitive>::to_i128(self).and_then(|n| <i64 as ::core::convert::TryFrom<i128>>::try_from(n).ok())
                }
                #[inline]
                fn to_u64(&self) -> ::core::option::Option<u64> {
                    <Self as num::ToPrimitive>::to_i128(self).and_then(|n| <u64 as ::core::convert::TryFrom<i128>>::try_from(n).ok())
                }
                #[inline]
                fn to_i128(&self) -> ::core::option::Option<i128> {
                    ::core::option::Option::Some(match *self {
                        Low::Min => Self::Min as i128,
                        Low::Zero => Self::Zero as i128,
                    })
                }
                #[inline]
                fn to_u128(&self) -> ::core::option::Option<u128> {
                    <Self as num::ToPrimitive>::to_i128(self).and_then(|n| <u128 as ::core::convert::TryFrom<i128>>::try_from(n).ok())
                }
                #[inline]
                fn to_f32(&self) -> ::core::option::Option<f32> {
                    <Self as num::ToPrimitive>::to_i128(self).and_then(|n| <i128 as num::ToPrimitive>::to_f32(&n))
                }
                #[inline]
                fn to_f64(&self) -> ::core::option::Option<f64> {
                    <Self as num::ToPrimitive>::to_i128(self).and_then(|n| <i128 as num::ToPrimitive>::to_f64(&n))
                }
            }
        )"},
    };
    for (const Case& c : cases) {
        // The trace lasts for one pass of the loop, and EXPECT_EQ does not stop the test, so each
        // failing row is reported under its own name.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(output(Derive::ToPrimitive, c.source), expected(c.code));
    }
}

// `enum Many { V0, V1, … }` with `count` variants, `params` after its name.
std::string many_variants(std::uint32_t count, std::string_view params = "") {
    // The parameters are pasted straight after the name, so they must bring their own angle
    // brackets and, if wanted, a where clause.
    std::string source = "enum Many" + std::string(params) + " {";
    // Numbering starts at 0, so the last variant is V(count - 1). A count of 2 gives `enum Many {
    // V0, V1, }`; the trailing comma is valid Rust.
    for (std::uint32_t i = 0; i < count; ++i) source += " V" + std::to_string(i) + ",";
    return source + " }";
}

// The match arms of `count` variants, cast through `cast` to `cmp`.
std::string arms(std::uint32_t count, std::string_view cast, std::string_view cmp) {
    std::string code;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The tail shared by the pattern and the cast, `::V3` for i = 3.
        const std::string v = "::V" + std::to_string(i);
        // Only the cast side varies; the pattern is written with `Many` in both forms. With the
        // cast `Many::<'a, T, N, B>` the first arm is `Many::V0 => Many::<'a, T, N, B>::V0 as
        // i128,`.
        code += "Many" + v + " => " + std::string(cast) + v + " as " + std::string(cmp) + ",";
    }
    return code;
}

// Counts the places of `part` in `text`.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character after the start of the last hit, so overlapping places
    // count too: `aa` is found twice in `aaa`.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Checks the two sizes next to the limit, so that a boundary moved by one in either direction is
// noticed.
TEST(ToPrimitive, PastTheChainLimitTheMatchIsWrittenOnce) {
    // Up to the limit each of the two methods has its match.
    const std::uint32_t limit = conversions::max_chain_variants;
    // The last variant stands for a whole match, since each match has one arm for it. With a limit
    // of 8 it would be V7.
    const std::string last = "Many::V" + std::to_string(limit - 1);
    const std::string at_limit = output(Derive::ToPrimitive, many_variants(limit));
    // The fragment goes through expected first, so that it is spelled as in the output it is
    // searched in. The two hits are the matches of to_i64 and to_u64.
    EXPECT_EQ(count_of(at_limit, expected(last + " => " + last + " as i128")), 2U);
    // Without this, the count alone would not show that the limit itself still belongs to the form
    // with two methods.
    EXPECT_EQ(at_limit.find("to_i128"), std::string::npos);

    // Past it the match is in `to_i128` alone, and every other method
    // converts its result.
    const std::uint32_t past = limit + 1;
    // A pattern for both expectations below: `#P` stands for the trait path and `#arms` for the
    // match arms. The shape is that of the `i128` row in the table, here brought on by the number
    // of variants and not by a repr. Each variant's arm is thus written once instead of twice. The
    // float methods call the conversion of i128 itself, which takes its number by reference, hence
    // `&n`.
    const std::string methods = R"(
        #[inline]
        fn to_i64(&self) -> ::core::option::Option<i64> {
            <Self as #P::ToPrimitive>::to_i128(self).and_then(|n| <i64 as ::core::convert::TryFrom<i128>>::try_from(n).ok())
        }
        #[inline]
        fn to_u64(&self) -> ::core::option::Option<u64> {
            <Self as #P::ToPrimitive>::to_i128(self).and_then(|n| <u64 as ::core::convert::TryFrom<i128>>::try_from(n).ok())
        }
        #[inline]
        fn to_i128(&self) -> ::core::option::Option<i128> {
            ::core::option::Option::Some(match *self { #arms })
        }
        #[inline]
        fn to_u128(&self) -> ::core::option::Option<u128> {
            <Self as #P::ToPrimitive>::to_i128(self).and_then(|n| <u128 as ::core::convert::TryFrom<i128>>::try_from(n).ok())
        }
        #[inline]
        fn to_f32(&self) -> ::core::option::Option<f32> {
            <Self as #P::ToPrimitive>::to_i128(self).and_then(|n| <i128 as #P::ToPrimitive>::to_f32(&n))
        }
        #[inline]
        fn to_f64(&self) -> ::core::option::Option<f64> {
            <Self as #P::ToPrimitive>::to_i128(self).and_then(|n| <i128 as #P::ToPrimitive>::to_f64(&n))
        }
    )";
    // Builds one expected impl. The header is everything before the opening brace, and the cast is
    // what stands before `::V0` on the right of an arm.
    auto impl = [&](std::string_view header, std::string_view path, std::string_view cast) {
        std::string code = std::string(header) + "{" + methods + "}";
        // Starts again from the beginning after each replacement, as the text has changed length.
        // It ends only because the path put in does not itself contain `#P`.
        for (std::size_t at = code.find("#P"); at != std::string::npos; at = code.find("#P"))
            code.replace(at, 2, path);
        // The marker occurs once and must be there: replace throws when given the npos of a failed
        // find. The 5 is the marker's length, and the arms are counted by `past`, like the sources
        // below.
        code.replace(code.find("#arms"), 5, arms(past, cast, "i128"));
        return code;
    };
    // The plain enum names no path, so the impl is expected in the wrapper and its values are cast
    // through the bare name.
    EXPECT_EQ(
        output(Derive::ToPrimitive, many_variants(past)),
        expected(wrapped(impl("impl _abaq_traits::ToPrimitive for Many", "_abaq_traits", "Many"))));

    // A generic item's values are cast through its name with its arguments,
    // not through `Self`, with its parameters and where clause in the header.
    const std::string generic =
        many_variants(past, "<'a, T: Copy, const N: usize, const B: bool = true> where T: 'a");
    // The default `= true` of B is absent from the expected impl header, where Rust allows no
    // defaults. After the type's name the parameters appear as arguments alone, `<'a, T, N, B>`,
    // without bounds or const types, and the where clause follows them. The cast needs the `::<`
    // form because it stands in an expression.
    EXPECT_EQ(output(Derive::ToPrimitive, "#[abaq_traits = \"num\"] " + generic),
              expected(impl("#[automatically_derived] impl<'a, T: Copy, const N: usize, const B: "
                            "bool> num::ToPrimitive for Many<'a, T, N, B> where T: 'a",
                            "num", "Many::<'a, T, N, B>")));
}

}  // namespace
}  // namespace abaq
