// `Float`: 57 methods forwarded to the field in a fixed order, each built by
// its shape. The whole impl, as the method table below makes it, is Float's
// expected output in the forwarding derives' table (forwarding_test.cpp).
#include <cstddef>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forwarding_support.hpp"
#include "support.hpp"

namespace abaq {
namespace {

using test::block;
using test::Places;
using test::spans;

// The trait's methods in emitted order, with their shapes. Shape B carries the
// return type, shape D the second parameter's name.
struct Method {
    std::string_view name;
    // A letter from A to G, used as an index into shapes by subtracting 'A', so a letter outside
    // that range would read past the array.
    char shape;
    // Left empty for the shapes other than B and D, whose templates have no place for it.
    std::string_view extra = {};
};

// The order is part of what is tested: float_implementation joins the methods in this order and
// MethodsInTableOrder compares it with the derive's output. Adding or removing a row also means
// changing the counts 57 and 58 and the index 54 in the tests below.
constexpr Method methods[] = {
    {"nan", 'A'},
    {"infinity", 'A'},
    {"neg_infinity", 'A'},
    {"neg_zero", 'A'},
    {"min_value", 'A'},
    {"min_positive_value", 'A'},
    {"max_value", 'A'},
    {"is_nan", 'B', "bool"},
    {"is_infinite", 'B', "bool"},
    {"is_finite", 'B', "bool"},
    {"is_normal", 'B', "bool"},
    {"classify", 'B', "::core::num::FpCategory"},
    {"floor", 'C'},
    {"ceil", 'C'},
    {"round", 'C'},
    {"trunc", 'C'},
    {"fract", 'C'},
    {"abs", 'C'},
    {"signum", 'C'},
    {"is_sign_positive", 'B', "bool"},
    {"is_sign_negative", 'B', "bool"},
    {"mul_add", 'F'},
    {"recip", 'C'},
    {"powi", 'E'},
    {"powf", 'D', "n"},
    {"sqrt", 'C'},
    {"exp", 'C'},
    {"exp2", 'C'},
    {"ln", 'C'},
    {"log", 'D', "base"},
    {"log2", 'C'},
    {"log10", 'C'},
    {"max", 'D', "other"},
    {"min", 'D', "other"},
    {"abs_sub", 'D', "other"},
    {"cbrt", 'C'},
    {"hypot", 'D', "other"},
    {"sin", 'C'},
    {"cos", 'C'},
    {"tan", 'C'},
    {"asin", 'C'},
    {"acos", 'C'},
    {"atan", 'C'},
    {"atan2", 'D', "other"},
    {"sin_cos", 'G'},
    {"exp_m1", 'C'},
    {"ln_1p", 'C'},
    {"sinh", 'C'},
    {"cosh", 'C'},
    {"tanh", 'C'},
    {"asinh", 'C'},
    {"acosh", 'C'},
    {"atanh", 'C'},
    {"integer_decode", 'B', "(u64, i16, i8)"},
    {"epsilon", 'A'},
    {"to_degrees", 'C'},
    {"to_radians", 'C'},
};

// One template per letter, in letter order, since the position is the lookup key. P, Name, Inner,
// Method, Arg and Ret are placeholders that block fills in. E, F and G spell out their method's
// name instead, because just one row of the table uses each of them; a second row with such a
// letter would repeat that method.
constexpr std::string_view shapes[] = {
    // A
    R"(
        #[inline]
        fn Method() -> Self {
            Name(<Inner as P::Float>::Method())
        }
    )",
    // B
    R"(
        #[inline]
        fn Method(self) -> Ret {
            <Inner as P::Float>::Method(self.0)
        }
    )",
    // C
    R"(
        #[inline]
        fn Method(self) -> Self {
            Name(<Inner as P::Float>::Method(self.0))
        }
    )",
    // D
    R"(
        #[inline]
        fn Method(self, Arg: Self) -> Self {
            Name(<Inner as P::Float>::Method(self.0, Arg.0))
        }
    )",
    // E
    R"(
        #[inline]
        fn powi(self, n: i32) -> Self {
            Name(<Inner as P::Float>::powi(self.0, n))
        }
    )",
    // F
    R"(
        #[inline]
        fn mul_add(self, a: Self, b: Self) -> Self {
            Name(<Inner as P::Float>::mul_add(self.0, a.0, b.0))
        }
    )",
    // G
    R"(
        #[inline]
        fn sin_cos(self) -> (Self, Self) {
            let (x, y) = <Inner as P::Float>::sin_cos(self.0);
            (Name(x), Name(y))
        }
    )",
};

}  // namespace

// The whole implementation as the shapes and the method table make it; the
// forwarding derives' table holds it as Float's expected output.
std::string test::float_implementation(std::string_view p, std::string_view name,
                                       std::string_view inner) {
    std::string body;
    for (const Method& m : methods) {
        // Only shape B has a return type to fill in. It goes through test::expected first, so that
        // a type such as `::core::num::FpCategory` is in the rendered form of the text it is put
        // into.
        const std::string ret = m.shape == 'B' ? test::expected(m.extra) : std::string();
        // The separator goes in front of each method but the first, so the body has no stray space
        // at either end to upset an exact comparison.
        if (!body.empty()) body += ' ';
        // The same places serve every shape. For shape B, Arg also receives the return type, and
        // for D, Ret is empty; neither matters, as those templates do not contain the name. For
        // powf, Arg is n, giving `n: Self` and `n.0`.
        body += block(shapes[m.shape - 'A'], {{"P", p},
                                              {"Name", name},
                                              {"Inner", inner},
                                              {"Method", m.name},
                                              {"Arg", m.extra},
                                              {"Ret", ret}});
    }
    return block("impl P::Float for Name { BODY }", {{"P", p}, {"Name", name}, {"BODY", body}});
}

namespace {

// The path is deliberately a word that is also a parameter name in methods such as max and hypot,
// so the tests must tell the two apart by their spans.
constexpr std::string_view explicit_newtype = R"(#[abaq_traits = "other"] struct S(f64);)";

// The methods of a bare `impl … for S { … }`, each rendered from its
// `#[inline]` to the end of its body, keyed by name, in emitted order.
std::vector<std::pair<std::string, std::string>> methods_of(const TokenStream& impl) {
    std::vector<std::pair<std::string, std::string>> out;
    // The emptiness check must come first, as back() on an empty stream is undefined. ADD_FAILURE
    // is used because a fatal assertion cannot return from a function that has a result; the
    // caller then sees an empty list.
    if (impl.empty() || !impl.back().is_group(Delimiter::Brace)) {
        ADD_FAILURE() << "no impl body in: " << render(impl);
        return out;
    }
    const TokenStream& body = impl.back().inner;
    // No increment here: the end of one method becomes the start of the next. As end is at least i
    // + 1, each round advances.
    for (std::size_t i = 0; i < body.size();) {
        // The search starts after the method's own `#` and stops at the next one on this level,
        // which opens the next method's `#[inline]`. A method with a second attribute would
        // therefore be split into two entries.
        std::size_t end = i + 1;
        while (end < body.size() && !body[end].is_punct('#')) ++end;
        const TokenStream method(body.begin() + static_cast<std::ptrdiff_t>(i),
                                 body.begin() + static_cast<std::ptrdiff_t>(end));
        // The expected trees are `#` at 0, the bracket group at 1, `fn` at 2 and the name at 3,
        // hence the size check before indexing. Anything else is kept under an empty name, so that
        // it shows up as a mismatch instead of vanishing.
        const bool named = method.size() > 3 && method[2].is_ident("fn") && method[3].is_ident();
        out.emplace_back(named ? method[3].text : std::string(), render(method));
        i = end;
    }
    return out;
}

TEST(Float, MethodsInTableOrder) {
    const Expansion e = test::run(Derive::Float, explicit_newtype);
    ASSERT_FALSE(e.aborted) << e.message;
    std::vector<std::string> emitted;
    for (const auto& method : methods_of(e.tokens)) emitted.push_back(method.first);
    std::vector<std::string> table;
    for (const Method& m : methods) table.emplace_back(m.name);
    // Comparing whole lists catches a missing, extra, repeated or moved method, which the map in
    // ShapesAsWritten could not.
    EXPECT_EQ(emitted, table);
    // Fatal, as the next line indexes the list. Index 54 is the third from the end, with
    // to_degrees and to_radians after epsilon.
    ASSERT_EQ(emitted.size(), 57u);
    EXPECT_EQ(emitted[54], "epsilon");
}

// Counts whole words between white space, so `other^5` is not found inside a longer word such as
// `other^50`, as a substring search would do.
std::size_t count_words(const std::string& text, std::string_view word) {
    std::istringstream words(text);
    std::size_t n = 0;
    for (std::string w; words >> w;) n += w == word;
    return n;
}

TEST(Float, PathOncePerMethodAndInlineTheOnlyAttribute) {
    const std::string out = spans(Derive::Float, explicit_newtype);
    // The path literal is input tree 5, after `#`, the bracket group, `abaq_traits` and `=`. It
    // appears once in the impl header and once in each of the 57 methods, which makes 58.
    // Parameters named other do not carry that span and are not counted.
    EXPECT_EQ(count_words(out, "other^5"), 58u);
    // A parameter is followed by a lone colon and its type, so `other` directly before a joined
    // `::` can only be the path.
    EXPECT_EQ(out.find("other :~:"), std::string::npos) << "«P» without the literal's span";
    // This count and the one below belong together: 57 `#` tokens in all and 57 `#[inline]`
    // attributes leave no room for any other attribute.
    EXPECT_EQ(count_words(out, "#"), 57u);
    std::size_t inline_attrs = 0;
    for (std::size_t at = out.find("# [ inline ]"); at != std::string::npos;
         at = out.find("# [ inline ]", at + 1)) {
        ++inline_attrs;
    }
    EXPECT_EQ(inline_attrs, 57u);
}

// The shapes written out, as their blocks read, for one method each.
TEST(Float, ShapesAsWritten) {
    const Expansion e = test::run(Derive::Float, explicit_newtype);
    ASSERT_FALSE(e.aborted) << e.message;
    std::map<std::string, std::string> emitted;
    // The names and texts are moved out of a temporary list, which the range-based loop keeps
    // alive until it ends.
    for (auto& [name, text] : methods_of(e.tokens)) emitted[name] = std::move(text);

    // These are written by hand instead of being built from shapes and methods, so a mistake in a
    // template or in its filling cannot hide in both the expected and the actual text. Each of the
    // seven shapes appears at least once. In abs_sub, `other` is both the path and the parameter.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"nan", R"(
            #[inline]
            fn nan() -> Self {
                S(<f64 as other::Float>::nan())
            }
        )"},
        {"epsilon", R"(
            #[inline]
            fn epsilon() -> Self {
                S(<f64 as other::Float>::epsilon())
            }
        )"},
        {"is_nan", R"(
            #[inline]
            fn is_nan(self) -> bool {
                <f64 as other::Float>::is_nan(self.0)
            }
        )"},
        {"classify", R"(
            #[inline]
            fn classify(self) -> ::core::num::FpCategory {
                <f64 as other::Float>::classify(self.0)
            }
        )"},
        {"integer_decode", R"(
            #[inline]
            fn integer_decode(self) -> (u64, i16, i8) {
                <f64 as other::Float>::integer_decode(self.0)
            }
        )"},
        {"floor", R"(
            #[inline]
            fn floor(self) -> Self {
                S(<f64 as other::Float>::floor(self.0))
            }
        )"},
        {"powi", R"(
            #[inline]
            fn powi(self, n: i32) -> Self {
                S(<f64 as other::Float>::powi(self.0, n))
            }
        )"},
        {"powf", R"(
            #[inline]
            fn powf(self, n: Self) -> Self {
                S(<f64 as other::Float>::powf(self.0, n.0))
            }
        )"},
        {"log", R"(
            #[inline]
            fn log(self, base: Self) -> Self {
                S(<f64 as other::Float>::log(self.0, base.0))
            }
        )"},
        {"abs_sub", R"(
            #[inline]
            fn abs_sub(self, other: Self) -> Self {
                S(<f64 as other::Float>::abs_sub(self.0, other.0))
            }
        )"},
        {"mul_add", R"(
            #[inline]
            fn mul_add(self, a: Self, b: Self) -> Self {
                S(<f64 as other::Float>::mul_add(self.0, a.0, b.0))
            }
        )"},
        {"sin_cos", R"(
            #[inline]
            fn sin_cos(self) -> (Self, Self) {
                let (x, y) = <f64 as other::Float>::sin_cos(self.0);
                (S(x), S(y))
            }
        )"},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        // A method that was not emitted gives an empty string through operator[], so the
        // comparison fails under its name and the remaining cases still run.
        EXPECT_EQ(emitted[std::string(name)], test::expected(code));
    }
}

}  // namespace
}  // namespace abaq
