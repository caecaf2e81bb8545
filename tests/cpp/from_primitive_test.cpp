// FromPrimitive: the newtype and enum forms token for token. The messages and the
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

// Shorthand for the cases that name no trait path of their own: their impl spells the trait as
// `_abaq_traits::FromPrimitive` and sits inside the wrapper. The result is still source text, so
// it has to go through `expected` before it is compared with an output.
std::string wrapped(std::string_view body) {
    return test::wrapper_code(body);
}

// The whole output is compared, so a missing, extra or reordered method fails the test. Each
// method asks the field type for the value and hands the tuple constructor to `map`, so a `None`
// from `T` stays `None` and a value `v` becomes `Meters(v)`. `T: Copy` alone would not allow the
// call to `from_i64`, which is why the `where` clause is added beside the bound the item already
// has. The attribute names `num`, so the impl stands bare, without the wrapper.
TEST(FromPrimitive, NewtypeForwardsTheFourteenConversionsInOrder) {
    // The field's visibility and its attributes stay out of the output; the
    // generics are carried, with the bound the forwarding needs.
    EXPECT_EQ(output(Derive::FromPrimitive,
                     R"(#[abaq_traits = "num"] pub struct Meters<T: Copy>(#[doc = "m"] pub T);)"),
              expected(R"(
        #[automatically_derived]
        impl<T: Copy> num::FromPrimitive for Meters<T> where T: num::FromPrimitive {
            #[inline]
            fn from_i64(n: i64) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_i64(n).map(Meters)
            }
            #[inline]
            fn from_u64(n: u64) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_u64(n).map(Meters)
            }
            #[inline]
            fn from_isize(n: isize) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_isize(n).map(Meters)
            }
            #[inline]
            fn from_i8(n: i8) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_i8(n).map(Meters)
            }
            #[inline]
            fn from_i16(n: i16) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_i16(n).map(Meters)
            }
            #[inline]
            fn from_i32(n: i32) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_i32(n).map(Meters)
            }
            #[inline]
            fn from_i128(n: i128) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_i128(n).map(Meters)
            }
            #[inline]
            fn from_usize(n: usize) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_usize(n).map(Meters)
            }
            #[inline]
            fn from_u8(n: u8) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_u8(n).map(Meters)
            }
            #[inline]
            fn from_u16(n: u16) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_u16(n).map(Meters)
            }
            #[inline]
            fn from_u32(n: u32) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_u32(n).map(Meters)
            }
            #[inline]
            fn from_u128(n: u128) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_u128(n).map(Meters)
            }
            #[inline]
            fn from_f32(n: f32) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_f32(n).map(Meters)
            }
            #[inline]
            fn from_f64(n: f64) -> ::core::option::Option<Self> {
                <T as num::FromPrimitive>::from_f64(n).map(Meters)
            }
        }
    )"));
}

// The plain form writes just `from_i64` and `from_u64` and compares in `i128`, because both
// parameter types widen to it without loss. For `Minus = -1`, `from_u64(u64::MAX)` compares
// 18446744073709551615 with -1 and gives `None`; a comparison in `u64` would turn -1 into
// `u64::MAX` and wrongly match. The forms for 128-bit representations write six methods, of which
// one compares and five convert to its type first.
TEST(FromPrimitive, EnumForm) {
    // One enum and the complete output expected for it.
    struct Case {
        // Shown by the trace when the case fails, so it states the rule that the case holds.
        const char* what;
        // A view is enough here, since each source is a string literal and outlives the table.
        std::string_view source;
        // Owned, because `wrapped` returns a temporary string that a view would outlive.
        std::string code;
    };
    // Cases with `#[abaq_traits = "num"]` expect a bare impl on that path; the others go through
    // `wrapped`. In the 128-bit cases the checked `try_from` matters: for `Big = u128::MAX`,
    // `from_i64(-1)` fails the conversion to `u128` and gives `None`, while a plain cast of -1
    // would equal `Big`. In the same way `from_u128(u128::MAX)` must not reach an `i128` enum as
    // -1. Floats take the `FromPrimitive` of the 128-bit type instead, as the standard library has
    // no `TryFrom` from a float to an integer.
    const std::vector<Case> cases = {
        {"variants in declaration order, an explicit value written like an implicit one",
         "enum Color { Red, Blue, Green = 42 }", wrapped(R"(
            impl _abaq_traits::FromPrimitive for Color {
                #[inline]
                fn from_i64(n: i64) -> ::core::option::Option<Self> {
                    if n as i128 == Color::Red as i128 {
                        ::core::option::Option::Some(Color::Red)
                    } else if n as i128 == Color::Blue as i128 {
                        ::core::option::Option::Some(Color::Blue)
                    } else if n as i128 == Color::Green as i128 {
                        ::core::option::Option::Some(Color::Green)
                    } else {
                        ::core::option::Option::None
                    }
                }
                #[inline]
                fn from_u64(n: u64) -> ::core::option::Option<Self> {
                    if n as i128 == Color::Red as i128 {
                        ::core::option::Option::Some(Color::Red)
                    } else if n as i128 == Color::Blue as i128 {
                        ::core::option::Option::Some(Color::Blue)
                    } else if n as i128 == Color::Green as i128 {
                        ::core::option::Option::Some(Color::Green)
                    } else {
                        ::core::option::Option::None
                    }
                }
            }
        )")},
        {"no variants: the parameter is `_` and the body only the None block", "enum Never {}",
         wrapped(R"(
            impl _abaq_traits::FromPrimitive for Never {
                #[inline]
                fn from_i64(_: i64) -> ::core::option::Option<Self> {
                    {
                        ::core::option::Option::None
                    }
                }
                #[inline]
                fn from_u64(_: u64) -> ::core::option::Option<Self> {
                    {
                        ::core::option::Option::None
                    }
                }
            }
        )")},
        {"one variant: one clause, `else` and the None block", "enum Unit { Only }", wrapped(R"(
            impl _abaq_traits::FromPrimitive for Unit {
                #[inline]
                fn from_i64(n: i64) -> ::core::option::Option<Self> {
                    if n as i128 == Unit::Only as i128 {
                        ::core::option::Option::Some(Unit::Only)
                    } else {
                        ::core::option::Option::None
                    }
                }
                #[inline]
                fn from_u64(n: u64) -> ::core::option::Option<Self> {
                    if n as i128 == Unit::Only as i128 {
                        ::core::option::Option::Some(Unit::Only)
                    } else {
                        ::core::option::Option::None
                    }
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
            impl<T> num::FromPrimitive for Sign<T> where T: Copy {
                #[inline]
                fn from_i64(n: i64) -> ::core::option::Option<Self> {
                    if n as i128 == Self::Minus as i128 {
                        ::core::option::Option::Some(Sign::Minus)
                    } else if n as i128 == Self::Plus as i128 {
                        ::core::option::Option::Some(Sign::Plus)
                    } else {
                        ::core::option::Option::None
                    }
                }
                #[inline]
                fn from_u64(n: u64) -> ::core::option::Option<Self> {
                    if n as i128 == Self::Minus as i128 {
                        ::core::option::Option::Some(Sign::Minus)
                    } else if n as i128 == Self::Plus as i128 {
                        ::core::option::Option::Some(Sign::Plus)
                    } else {
                        ::core::option::Option::None
                    }
                }
            }
        )"},
        {"u128: compared in u128 in from_u128, the other integers converted to it first, the "
         "floats through u128's own conversion",
         "#[repr(u128)] enum Wide { Small = 1, Big = u128::MAX }", wrapped(R"(
            impl _abaq_traits::FromPrimitive for Wide {
                #[inline]
                fn from_i64(n: i64) -> ::core::option::Option<Self> {
                    <u128 as ::core::convert::TryFrom<i64>>::try_from(n).ok().and_then(<Self as _abaq_traits::FromPrimitive>::from_u128)
                }
                #[inline]
                fn from_u64(n: u64) -> ::core::option::Option<Self> {
                    <u128 as ::core::convert::TryFrom<u64>>::try_from(n).ok().and_then(<Self as _abaq_traits::FromPrimitive>::from_u128)
                }
                #[inline]
                fn from_i128(n: i128) -> ::core::option::Option<Self> {
                    <u128 as ::core::convert::TryFrom<i128>>::try_from(n).ok().and_then(<Self as _abaq_traits::FromPrimitive>::from_u128)
                }
                #[inline]
                fn from_u128(n: u128) -> ::core::option::Option<Self> {
                    if n == Wide::Small as u128 {
                        ::core::option::Option::Some(Wide::Small)
                    } else if n == Wide::Big as u128 {
                        ::core::option::Option::Some(Wide::Big)
                    } else {
                        ::core::option::Option::None
                    }
                }
                #[inline]
                fn from_f32(n: f32) -> ::core::option::Option<Self> {
                    <u128 as _abaq_traits::FromPrimitive>::from_f32(n).and_then(<Self as _abaq_traits::FromPrimitive>::from_u128)
                }
                #[inline]
                fn from_f64(n: f64) -> ::core::option::Option<Self> {
                    <u128 as _abaq_traits::FromPrimitive>::from_f64(n).and_then(<Self as _abaq_traits::FromPrimitive>::from_u128)
                }
            }
        )")},
        {"i128 among other repr arguments, generic: compared in from_i128 through `Self`",
         R"(#[abaq_traits = "num"] #[repr(C, i128)] enum Low<T> { Min = i128::MIN, Zero = 0, })",
         R"(
            #[automatically_derived]
            impl<T> num::FromPrimitive for Low<T> {
                #[inline]
                fn from_i64(n: i64) -> ::core::option::Option<Self> {
                    <i128 as ::core::convert::TryFrom<i64>>::try_from(n).ok().and_then(<Self as num::FromPrimitive>::from_i128)
                }
                #[inline]
                fn from_u64(n: u64) -> ::core::option::Option<Self> {
                    <i128 as ::core::convert::TryFrom<u64>>::try_from(n).ok().and_then(<Self as num::FromPrimitive>::from_i128)
                }
                #[inline]
                fn from_i128(n: i128) -> ::core::option::Option<Self> {
                    if n == Self::Min as i128 {
                        ::core::option::Option::Some(Low::Min)
                    } else if n == Self::Zero as i128 {
                        ::core::option::Option::Some(Low::Zero)
                    } else {
                        ::core::option::Option::None
                    }
                }
                #[inline]
                fn from_u128(n: u128) -> ::core::option::Option<Self> {
                    <i128 as ::core::convert::TryFrom<u128>>::try_from(n).ok().and_then(<Self as num::FromPrimitive>::from_i128)
                }
                #[inline]
                fn from_f32(n: f32) -> ::core::option::Option<Self> {
                    <i128 as num::FromPrimitive>::from_f32(n).and_then(<Self as num::FromPrimitive>::from_i128)
                }
                #[inline]
                fn from_f64(n: f64) -> ::core::option::Option<Self> {
                    <i128 as num::FromPrimitive>::from_f64(n).and_then(<Self as num::FromPrimitive>::from_i128)
                }
            }
        )"},
    };
    // The expectations are not fatal, so one failing case does not hide the results of those after
    // it.
    for (const Case& c : cases) {
        // All cases share the one assertion below, so without the trace a failure would not tell
        // which enum it belongs to.
        SCOPED_TRACE(c.what);
        // Both sides are brought to the same form by the helpers, which lets the table indent its
        // code freely.
        EXPECT_EQ(output(Derive::FromPrimitive, c.source), expected(c.code));
    }
}

// An enum `Many` of `count` unit variants `V0`, `V1`, … after `head`.
std::string many_variants(std::string_view head, std::uint32_t count) {
    // With an empty `head` the text starts with the space before `enum`, so `many_variants("", 2)`
    // is ` enum Many { V0, V1, }`. The callers that insert generics afterwards rely on this exact
    // spacing.
    std::string source(head);
    source += " enum Many {";
    // No variant has an explicit value, so Rust numbers them from 0 and `V3` has the value 3.
    for (std::uint32_t i = 0; i < count; ++i) source += " V" + std::to_string(i) + ",";
    return source + " }";
}

// The comparisons of `count` variants of a generic item as a scan of their
// values, cast through `cast` (`Many::<N>`) to `cmp`, and a match from the
// index of the first equal one to its variant.
std::string scan(std::uint32_t count, std::string_view cast, std::string_view cmp) {
    // Both lists are filled in the same loop, so position `i` in `values` belongs to the arm `i`.
    // That pairing is what makes the index a valid key for the match.
    std::string values;
    std::string arms;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The leading `::` lets the same suffix follow both the cast path with its arguments and
        // the bare `Many` in the arm.
        const std::string v = "::V" + std::to_string(i);
        // The views are turned into strings first because `+` does not join a `std::string` and a
        // `std::string_view`. For `Many::<N>` and `i128` the first entry is `Many::<N>::V0 as
        // i128,`.
        values += std::string(cast) + v + " as " + std::string(cmp) + ",";
        // The arm names the variant through plain `Many`, whatever `cast` is: the return type
        // already fixes the arguments there, whereas in a cast nothing else would determine them.
        arms += std::to_string(i) + " => ::core::option::Option::Some(Many" + v + "),";
    }
    // A number that equals no value makes `position` return `None`, which `unwrap_or` replaces
    // with the length. With two variants the arms are 0 and 1 and a miss gives 2, so it falls to
    // `_` and returns `None`. `iter` yields references, hence `*value == n`.
    return "let values: &[" + std::string(cmp) + "] = &[" + values +
           "];"
           "let index = ::core::iter::Iterator::position(&mut values.iter(), |value| *value == n);"
           "match ::core::option::Option::unwrap_or(index, values.len()) {" +
           arms + "_ => ::core::option::Option::None, }";
}

// The comparisons of `count` variants as one constant per value, of type
// `cmp`, and a match over them.
std::string constant_match(std::uint32_t count, std::string_view cmp) {
    // The constants have to be collected apart from the arms, as all of them are written ahead of
    // the `match`.
    std::string constants;
    std::string arms;
    for (std::uint32_t i = 0; i < count; ++i) {
        // A Rust pattern cannot hold a cast such as `Many::V0 as i128`, but it can name a
        // constant, so each value gets a name of its own.
        const std::string d = "D" + std::to_string(i);
        const std::string v = "Many::V" + std::to_string(i);
        // For `i128` the first one reads `const D0: i128 = Many::V0 as i128;`.
        constants +=
            "const " + d + ": " + std::string(cmp) + " = " + v + " as " + std::string(cmp) + ";";
        // `D0` here is a constant pattern that compares with `n`. Were the constant missing, the
        // same name would be a binding that matches every number.
        arms += d + " => ::core::option::Option::Some(" + v + "),";
    }
    // The last arm is required, since the named values do not cover the whole range of the integer
    // type, and it gives the `None` for a number without a variant.
    return constants + "match n {" + arms + "_ => ::core::option::Option::None, }";
}

// `from_i128` comparing with `body`.
std::string from_i128(const std::string& body) {
    // The text opens the function's brace and the final `}` closes it after `body`, so `expected`
    // receives one complete method. The result is a fragment to search for in an output, not an
    // output itself.
    return expected(R"(
        #[inline]
        fn from_i128(n: i128) -> ::core::option::Option<Self> {
            )" + body +
                    "}");
}

TEST(FromPrimitive, PastTheChainLimitTheComparisonsAreFlat) {
    // Up to the limit one `if … else if …` chain in both methods.
    const std::uint32_t limit = conversions::max_chain_variants;
    // The largest enum that still gets the chain. Together with the test of one variant more, it
    // pins the switch to exactly `max_chain_variants`.
    const std::string chain = output(Derive::FromPrimitive, many_variants("", limit));
    const std::string last = "Many::V" + std::to_string(limit - 1);
    // Variants count from 0, so the last is `limit - 1`. Finding it behind `else if` shows that
    // the chain runs to the end of the enum.
    EXPECT_NE(chain.find(expected("else if n as i128 == " + last + " as i128")), std::string::npos);
    EXPECT_EQ(chain.find("return"), std::string::npos);
    EXPECT_EQ(chain.find("match"), std::string::npos);
    // The plain chain needs no 128-bit method; its presence would mean that the flat form had
    // already begun.
    EXPECT_EQ(chain.find("from_i128"), std::string::npos);

    // Past it the comparisons are written once, in `from_i128`, as a match
    // over constants; every other method converts its number to `i128`.
    const std::uint32_t past = limit + 1;
    // The smallest enum past the limit. It has no `repr`, yet gets the same six methods as the
    // `repr(i128)` case in the table. The comparisons therefore appear once instead of in both
    // `from_i64` and `from_u64`, and the output holds one copy of the long list.
    EXPECT_EQ(output(Derive::FromPrimitive, many_variants("", past)), expected(wrapped(R"(
        impl _abaq_traits::FromPrimitive for Many {
            #[inline]
            fn from_i64(n: i64) -> ::core::option::Option<Self> {
                <i128 as ::core::convert::TryFrom<i64>>::try_from(n).ok().and_then(<Self as _abaq_traits::FromPrimitive>::from_i128)
            }
            #[inline]
            fn from_u64(n: u64) -> ::core::option::Option<Self> {
                <i128 as ::core::convert::TryFrom<u64>>::try_from(n).ok().and_then(<Self as _abaq_traits::FromPrimitive>::from_i128)
            }
            #[inline]
            fn from_i128(n: i128) -> ::core::option::Option<Self> {
                )" + constant_match(past, "i128") + R"(
            }
            #[inline]
            fn from_u128(n: u128) -> ::core::option::Option<Self> {
                <i128 as ::core::convert::TryFrom<u128>>::try_from(n).ok().and_then(<Self as _abaq_traits::FromPrimitive>::from_i128)
            }
            #[inline]
            fn from_f32(n: f32) -> ::core::option::Option<Self> {
                <i128 as _abaq_traits::FromPrimitive>::from_f32(n).and_then(<Self as _abaq_traits::FromPrimitive>::from_i128)
            }
            #[inline]
            fn from_f64(n: f64) -> ::core::option::Option<Self> {
                <i128 as _abaq_traits::FromPrimitive>::from_f64(n).and_then(<Self as _abaq_traits::FromPrimitive>::from_i128)
            }
        }
    )")));

    // A 128-bit representation compares in its own method the same way.
    const std::string wide = output(Derive::FromPrimitive, many_variants("#[repr(i128)]", past));
    // Just the one method is searched for, since the conversions around it are compared in full
    // above.
    EXPECT_NE(wide.find(from_i128(constant_match(past, "i128"))), std::string::npos);
    // An `else` could come only from a chain, so this rules out one left in any of the methods.
    EXPECT_EQ(wide.find("else"), std::string::npos);

    // A constant cannot name a generic item's `Self`: the values are scanned
    // instead, cast through the name with the item's arguments.
    const std::string generic_past = many_variants("", past).insert(10, "<const N: usize>");
    // With an empty head the name `Many` ends at index 10 of the source, so the insertion gives `
    // enum Many<const N: usize> { V0, …`. A head that is not empty would move that index.
    const std::string generic = output(Derive::FromPrimitive, generic_past);
    EXPECT_NE(generic.find(from_i128(scan(past, "Many::<N>", "i128"))), std::string::npos);
    // The short generic form casts through `Self`, as in the `Sign` case; here the casts must use
    // `Many::<N>` instead.
    EXPECT_EQ(generic.find("Self::V"), std::string::npos);
    // The search includes the `D` because `const N` rightly appears in the generics of the impl.
    EXPECT_EQ(generic.find("const D"), std::string::npos);
    EXPECT_EQ(generic.find("return"), std::string::npos);
    // The other methods are those of the item that is not generic.
    const std::string plain = output(Derive::FromPrimitive, many_variants("", past));
    // Two neighbouring methods are searched for as one piece, so their order and the absence of
    // anything between them are checked too.
    const std::string methods = expected(R"(
        #[inline]
        fn from_u128(n: u128) -> ::core::option::Option<Self> {
            <i128 as ::core::convert::TryFrom<u128>>::try_from(n).ok().and_then(<Self as _abaq_traits::FromPrimitive>::from_i128)
        }
        #[inline]
        fn from_f32(n: f32) -> ::core::option::Option<Self> {
            <i128 as _abaq_traits::FromPrimitive>::from_f32(n).and_then(<Self as _abaq_traits::FromPrimitive>::from_i128)
        }
    )");
    // The same text is looked for in both outputs: the fragment is then known to be what the plain
    // item produces, and the generic one has to agree with it.
    EXPECT_NE(generic.find(methods), std::string::npos);
    EXPECT_NE(plain.find(methods), std::string::npos);

    // Every parameter and the where clause, with a path of the crate's own;
    // a 128-bit representation scans values of its own type.
    std::string source = many_variants("#[repr(u128)] #[abaq_traits = \"num\"]", past);
    // The first ` {` is the one that opens the enum's body, as the head contains none. Searching
    // for it is needed because the attributes in front shift the name away from index 10. The
    // `where` clause goes in with the generics, which puts it between them and the body.
    source.insert(source.find(" {"),
                  "<'a, T: Copy, const N: usize, const B: bool = true> where T: 'a");
    // The expected header differs from the item's generics in two ways: the impl's parameter list
    // keeps the bounds but drops the default `= true`, which Rust does not allow on an impl, and
    // the arguments after `Many` are bare names.
    const std::string several = output(Derive::FromPrimitive, source);
    // The impl's header, before its first method.
    std::string header = expected(R"(
        #[automatically_derived]
        impl<'a, T: Copy, const N: usize, const B: bool> num::FromPrimitive for Many<'a, T, N, B>
        where T: 'a {}
    )");
    // The header was written with an empty body so that its braces balance. Cutting from the last
    // `}` leaves it ending with the opening brace, as the real output continues with the methods.
    header.resize(header.rfind('}'));
    // Comparing from position 0 also shows that no wrapper comes before the impl. An output
    // shorter than the header just compares unequal.
    EXPECT_EQ(several.substr(0, header.size()), header);
    // The cast path lists the lifetime, the type and both constants by name, without bounds or
    // default. The values are cast to `u128` and scanned in `from_u128`, so `n` needs no
    // conversion there.
    EXPECT_NE(several.find(expected("fn from_u128(n: u128) -> ::core::option::Option<Self> {" +
                                    scan(past, "Many::<'a, T, N, B>", "u128") + "}")),
              std::string::npos);
}

}  // namespace
}  // namespace abaq
