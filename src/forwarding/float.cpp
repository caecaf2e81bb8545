// `Float`: the whole floating-point trait for a newtype, every method
// forwarded to the field's type. The 57 methods come from one table; each
// row names its method, its shape and what the shape asks of it (a query's
// return type, a binary method's second parameter); a shape is one template.
#include "frame/quote.hpp"
#include "road.hpp"

namespace abaq::derives {
namespace {

// How a method of the trait takes and gives its values: the newtype's own
// operands unwrapped with `.0`, its own results wrapped in its constructor,
// anything else passed through.
enum class Shape : std::uint8_t {
    Constant,  // `fn m() -> Self`
    Query,     // `fn m(self) -> «returns»`, the inner result returned as is
    Unary,     // `fn m(self) -> Self`
    Binary,    // `fn m(self, «operand»: Self) -> Self`
    Powi,      // `fn powi(self, n: i32) -> Self`, the exponent passed on unchanged
    MulAdd,    // `fn mul_add(self, a: Self, b: Self) -> Self`
    SinCos,    // `fn sin_cos(self) -> (Self, Self)`, each half wrapped on its own
};

// What a query returns.
enum class Returns : std::uint8_t {
    Bool,            // `bool`
    FpCategory,      // `::core::num::FpCategory`
    IntegerDecoded,  // `(u64, i16, i8)`
};

struct Method {
    Str name;
    Shape shape = Shape::Constant;
    Returns returns = Returns::Bool;  // a query's
    Str operand = {};                 // a binary method's second parameter
};

constexpr Method constant(Str name) {
    return {name, Shape::Constant};
}
constexpr Method query(Str name, Returns returns) {
    return {name, Shape::Query, returns};
}
constexpr Method unary(Str name) {
    return {name, Shape::Unary};
}
constexpr Method binary(Str name, Str operand) {
    return {name, Shape::Binary, Returns::Bool, operand};
}

// The trait's methods in its order, a line for a few related ones.
// clang-format off
constexpr Method methods[] = {
    constant("nan"), constant("infinity"), constant("neg_infinity"), constant("neg_zero"),
    constant("min_value"), constant("min_positive_value"), constant("max_value"),
    query("is_nan", Returns::Bool), query("is_infinite", Returns::Bool),
    query("is_finite", Returns::Bool), query("is_normal", Returns::Bool),
    query("classify", Returns::FpCategory),
    unary("floor"), unary("ceil"), unary("round"), unary("trunc"), unary("fract"),
    unary("abs"), unary("signum"),
    query("is_sign_positive", Returns::Bool), query("is_sign_negative", Returns::Bool),
    {"mul_add", Shape::MulAdd}, unary("recip"), {"powi", Shape::Powi}, binary("powf", "n"),
    unary("sqrt"), unary("exp"), unary("exp2"), unary("ln"), binary("log", "base"),
    unary("log2"), unary("log10"),
    binary("max", "other"), binary("min", "other"), binary("abs_sub", "other"),
    unary("cbrt"), binary("hypot", "other"),
    unary("sin"), unary("cos"), unary("tan"), unary("asin"), unary("acos"), unary("atan"),
    binary("atan2", "other"), {"sin_cos", Shape::SinCos},
    unary("exp_m1"), unary("ln_1p"),
    unary("sinh"), unary("cosh"), unary("tanh"), unary("asinh"), unary("acosh"), unary("atanh"),
    query("integer_decode", Returns::IntegerDecoded), constant("epsilon"),
    unary("to_degrees"), unary("to_radians"),
};
// clang-format on
static_assert(sizeof methods / sizeof methods[0] == 57);

// The shapes' templates, in the order of `Shape`.
const Template& template_of(Shape shape) {
    static const Template shapes[] = {
        // Constant
        Template{R"(
            #[inline]
            fn #Method() -> Self {
                #Name(<#Inner as #P::Float>::#Method())
            }
        )"},
        // Query
        Template{R"(
            #[inline]
            fn #Method(self) -> #Ret {
                <#Inner as #P::Float>::#Method(self.0)
            }
        )"},
        // Unary
        Template{R"(
            #[inline]
            fn #Method(self) -> Self {
                #Name(<#Inner as #P::Float>::#Method(self.0))
            }
        )"},
        // Binary
        Template{R"(
            #[inline]
            fn #Method(self, #Arg: Self) -> Self {
                #Name(<#Inner as #P::Float>::#Method(self.0, #Arg.0))
            }
        )"},
        // Powi
        Template{R"(
            #[inline]
            fn #Method(self, n: i32) -> Self {
                #Name(<#Inner as #P::Float>::#Method(self.0, n))
            }
        )"},
        // MulAdd
        Template{R"(
            #[inline]
            fn #Method(self, a: Self, b: Self) -> Self {
                #Name(<#Inner as #P::Float>::#Method(self.0, a.0, b.0))
            }
        )"},
        // SinCos
        Template{R"(
            #[inline]
            fn #Method(self) -> (Self, Self) {
                let (x, y) = <#Inner as #P::Float>::#Method(self.0);
                (#Name(x), #Name(y))
            }
        )"},
    };
    static_assert(sizeof shapes / sizeof shapes[0] == static_cast<std::size_t>(Shape::SinCos) + 1);
    return shapes[static_cast<std::size_t>(shape)];
}

// The queries' return types, in the order of `Returns`.
const Template& template_of(Returns returns) {
    static const Template types[] = {
        Template{"bool"},
        Template{"::core::num::FpCategory"},
        Template{"(u64, i16, i8)"},
    };
    static_assert(sizeof types / sizeof types[0] ==
                  static_cast<std::size_t>(Returns::IntegerDecoded) + 1);
    return types[static_cast<std::size_t>(returns)];
}

}  // namespace

void float_(const Item& item, const Host& host, Out& out) {
    static const Template impl{R"(
        #Attrs impl #Params #P::Float for #Name #Args #Where {
            #methods
        }
    )"};

    const Road road(item, host, {Derive::Float, "Float"});
    auto body = [&](Out& o) {
        // Room for the 57 methods at once (the binary shape is the longest).
        template_of(Shape::Binary).reserve(o, sizeof methods / sizeof methods[0]);
        for (const Method& m : methods) {
            const Template& shape = template_of(m.shape);
            const Ident method{m.name};
            if (m.shape == Shape::Query) {
                shape.expand(o, road.shared(),
                             {{"Method", method}, {"Ret", template_of(m.returns)}});
            } else if (m.shape == Shape::Binary) {
                shape.expand(o, road.shared(), {{"Method", method}, {"Arg", Ident{m.operand}}});
            } else {
                shape.expand(o, road.shared(), {{"Method", method}});
            }
        }
    };
    road.write(out, impl, {{"methods", emit(body)}});
}

}  // namespace abaq::derives
