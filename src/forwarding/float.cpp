// `Float`: the whole floating-point trait for a newtype, every method
// forwarded to the field's type. The 57 methods come from one table; each
// row names its method and its shape, and a shape is one template.
#include "frame/quote.hpp"
#include "road.hpp"

namespace abaq::derives {
namespace {

enum class Shape {
    A,  // constant constructor: `fn m() -> Self`
    B,  // query: `fn m(self) -> «Ret»`, the inner result returned as is
    C,  // unary: `fn m(self) -> Self`
    D,  // two operands: `fn m(self, «Arg»: Self) -> Self`
    E,  // `powi`: an `i32` exponent passed on unchanged
    F,  // `mul_add`: three operands
    G,  // `sin_cos`: a pair, each half wrapped on its own
};

struct Method {
    Str name;
    Shape shape = Shape::A;
    // Shape B: the return type, as Rust text. Shape D: the second
    // parameter's name. Otherwise empty.
    Str extra = {};
};

constexpr Method methods[] = {
    {"nan", Shape::A},
    {"infinity", Shape::A},
    {"neg_infinity", Shape::A},
    {"neg_zero", Shape::A},
    {"min_value", Shape::A},
    {"min_positive_value", Shape::A},
    {"max_value", Shape::A},
    {"is_nan", Shape::B, "bool"},
    {"is_infinite", Shape::B, "bool"},
    {"is_finite", Shape::B, "bool"},
    {"is_normal", Shape::B, "bool"},
    {"classify", Shape::B, "::core::num::FpCategory"},
    {"floor", Shape::C},
    {"ceil", Shape::C},
    {"round", Shape::C},
    {"trunc", Shape::C},
    {"fract", Shape::C},
    {"abs", Shape::C},
    {"signum", Shape::C},
    {"is_sign_positive", Shape::B, "bool"},
    {"is_sign_negative", Shape::B, "bool"},
    {"mul_add", Shape::F},
    {"recip", Shape::C},
    {"powi", Shape::E},
    {"powf", Shape::D, "n"},
    {"sqrt", Shape::C},
    {"exp", Shape::C},
    {"exp2", Shape::C},
    {"ln", Shape::C},
    {"log", Shape::D, "base"},
    {"log2", Shape::C},
    {"log10", Shape::C},
    {"max", Shape::D, "other"},
    {"min", Shape::D, "other"},
    {"abs_sub", Shape::D, "other"},
    {"cbrt", Shape::C},
    {"hypot", Shape::D, "other"},
    {"sin", Shape::C},
    {"cos", Shape::C},
    {"tan", Shape::C},
    {"asin", Shape::C},
    {"acos", Shape::C},
    {"atan", Shape::C},
    {"atan2", Shape::D, "other"},
    {"sin_cos", Shape::G},
    {"exp_m1", Shape::C},
    {"ln_1p", Shape::C},
    {"sinh", Shape::C},
    {"cosh", Shape::C},
    {"tanh", Shape::C},
    {"asinh", Shape::C},
    {"acosh", Shape::C},
    {"atanh", Shape::C},
    {"integer_decode", Shape::B, "(u64, i16, i8)"},
    {"epsilon", Shape::A},
    {"to_degrees", Shape::C},
    {"to_radians", Shape::C},
};
static_assert(sizeof methods / sizeof methods[0] == 57);

const Template& shape_template(Shape shape) {
    static const Template a{R"(
        #[inline]
        fn #Method() -> Self {
            #Name(<#Inner as #P::Float>::#Method())
        }
    )"};
    static const Template b{R"(
        #[inline]
        fn #Method(self) -> #Ret {
            <#Inner as #P::Float>::#Method(self.0)
        }
    )"};
    static const Template c{R"(
        #[inline]
        fn #Method(self) -> Self {
            #Name(<#Inner as #P::Float>::#Method(self.0))
        }
    )"};
    static const Template d{R"(
        #[inline]
        fn #Method(self, #Arg: Self) -> Self {
            #Name(<#Inner as #P::Float>::#Method(self.0, #Arg.0))
        }
    )"};
    static const Template e{R"(
        #[inline]
        fn #Method(self, n: i32) -> Self {
            #Name(<#Inner as #P::Float>::#Method(self.0, n))
        }
    )"};
    static const Template f{R"(
        #[inline]
        fn #Method(self, a: Self, b: Self) -> Self {
            #Name(<#Inner as #P::Float>::#Method(self.0, a.0, b.0))
        }
    )"};
    static const Template g{R"(
        #[inline]
        fn #Method(self) -> (Self, Self) {
            let (x, y) = <#Inner as #P::Float>::#Method(self.0);
            (#Name(x), #Name(y))
        }
    )"};
    switch (shape) {
        case Shape::A: return a;
        case Shape::B: return b;
        case Shape::C: return c;
        case Shape::D: return d;
        case Shape::E: return e;
        case Shape::F: return f;
        case Shape::G: return g;
    }
    return a;
}

// The return types of the shape-B rows, each lexed once.
const Template& return_type(Str text) {
    static const Template boolean{"bool"};
    static const Template category{"::core::num::FpCategory"};
    static const Template decoded{"(u64, i16, i8)"};
    if (text == "bool") return boolean;
    if (text == "::core::num::FpCategory") return category;
    return decoded;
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
        // Room for the 57 methods at once (shape D is the longest).
        shape_template(Shape::D).reserve(o, sizeof methods / sizeof methods[0]);
        for (const Method& m : methods) {
            const Template& shape = shape_template(m.shape);
            const Ident name{m.name};
            switch (m.shape) {
                case Shape::B:
                    shape.expand(o, road.shared(),
                                 {{"Method", name}, {"Ret", return_type(m.extra)}});
                    break;
                case Shape::D:
                    shape.expand(o, road.shared(), {{"Method", name}, {"Arg", Ident{m.extra}}});
                    break;
                default: shape.expand(o, road.shared(), {{"Method", name}}); break;
            }
        }
    };
    road.write(out, impl, {{"methods", emit(body)}});
}

}  // namespace abaq::derives
