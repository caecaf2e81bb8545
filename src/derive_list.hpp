// The derive list: every derive once, in the fixed order of the derive table.
// Everything that names the derives comes from it: the Derive numbers and
// derive_count (entry.hpp), the derive table (entry.cpp) and the expander's
// --list (tools/abaq_expand.cpp); the adapter's derive numbers (src/lib.rs)
// are tested against it.
//
// A derive's number is its place in the list, counted from 1. The numbers are
// part of the C boundary (abaq_derive_expand takes them), so the order never
// changes and a new derive goes at the end.
//
// One row per derive: ABAQ_DERIVE(name, generator, description, checks)
//   name         the derive as the compiler names it; also its Derive enumerator
//   generator    its function in namespace abaq::derives (entry.hpp)
//   description  what it generates and for which items (abaq-expand --list)
//   checks       its checks before the generator, in their order: a CheckOrder
//                (impl_context.hpp), which decides the message an item with two
//                faults gets
//
// A user of the list defines ABAQ_DERIVE, expands ABAQ_DERIVE_LIST and
// undefines ABAQ_DERIVE. One that reads only the first fields ends its
// parameters with `...`, so that a field added to every row (after the
// description) concerns only the users that read it.
//
// Outside C++ the list is read as text by one reader, src/derive_list.rs (the
// Rust tests: the adapter's unit tests and tests/rust/tests/compile.rs), which
// holds it to this grammar and fails on any text outside it:
//   list         a line `#define ABAQ_DERIVE_LIST \`, then rows, each line
//                ending in `\` but the list's last
//   row          ABAQ_DERIVE ( name , generator , description , checks )
//   name, generator, checks
//                identifiers (letters, digits, `_`); checks one of CheckOrder's
//   description  one or more string literals without escapes, which the
//                compiler joins
// Between the tokens: spaces and tabs, and a line's end after its `\`; no
// comment. The shell and Python tools read the derives from the built
// expander instead: `abaq-expand --list` prints a line per derive in the list's
// order, the name, two or more spaces, the description.
#pragma once

// clang-format off
#define ABAQ_DERIVE_LIST                                                                           \
    ABAQ_DERIVE(FromPrimitive, from_primitive,                                                     \
                "FromPrimitive impl (from_i64, from_u64, ...): data-less enums by discriminant, "  \
                "newtypes by forwarding",                                                          \
                PathThenShape)                                                                     \
    ABAQ_DERIVE(ToPrimitive, to_primitive,                                                         \
                "ToPrimitive impl (to_i64, to_u64, ...): data-less enums by discriminant, "        \
                "newtypes by forwarding",                                                          \
                PathThenShape)                                                                     \
    ABAQ_DERIVE(AbaqOps, abaq_ops,                                                                 \
                "core::ops Add, Sub, Mul, Div and Rem impls with Self operands and output: "       \
                "newtypes",                                                                        \
                ShapeOnly)                                                                         \
    ABAQ_DERIVE(AbaqCast, abaq_cast,                                                               \
                "AbaqCast impl (from any ToPrimitive value, through the inner type): newtypes",    \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(Zero, zero,                                                                        \
                "Zero impl (zero, is_zero), forwarded to the inner type: newtypes",                \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(One, one,                                                                          \
                "One impl (one, is_one), forwarded to the inner type: newtypes",                   \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(Abaq, abaq,                                                                        \
                "Abaq impl (FromStrRadixErr, from_str_radix), forwarded to the inner type: "       \
                "newtypes",                                                                        \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(Float, float_,                                                                     \
                "Float impl, every method forwarded to the inner type: newtypes",                  \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(Signed, signed_,                                                                   \
                "Signed impl (abs, abs_sub, signum, is_positive, is_negative), forwarded: "        \
                "newtypes",                                                                        \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(Unsigned, unsigned_,                                                               \
                "Unsigned impl, an empty marker: any struct, enum or union",                       \
                PathOnly)                                                                          \
    ABAQ_DERIVE(AbaqAssignOps, abaq_assign_ops,                                                    \
                "core::ops AddAssign, SubAssign, MulAssign, DivAssign and RemAssign impls with "   \
                "Self operands: newtypes",                                                         \
                ShapeOnly)                                                                         \
    ABAQ_DERIVE(Neg, neg,                                                                          \
                "core::ops Neg impl with Self output: newtypes",                                   \
                ShapeOnly)                                                                         \
    ABAQ_DERIVE(Bounded, bounded,                                                                  \
                "Bounded impl (min_value, max_value), forwarded to the inner type: newtypes",      \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(FloatConst, float_const,                                                           \
                "FloatConst impl, every constant (TAU, LOG10_2, LOG2_10 too) forwarded to the "    \
                "inner type: newtypes",                                                            \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(Sum, sum,                                                                          \
                "core::iter Sum impls over Self and over &Self, forwarded to the inner type: "     \
                "newtypes",                                                                        \
                ShapeOnly)                                                                         \
    ABAQ_DERIVE(Product, product,                                                                  \
                "core::iter Product impls over Self and over &Self, forwarded to the inner "       \
                "type: newtypes",                                                                  \
                ShapeOnly)                                                                         \
    ABAQ_DERIVE(CheckedOps, checked_ops,                                                           \
                "CheckedAdd, CheckedSub, CheckedMul, CheckedDiv, CheckedRem and CheckedNeg "       \
                "impls, forwarded: newtypes",                                                      \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(SaturatingOps, saturating_ops,                                                     \
                "Saturating, SaturatingAdd, SaturatingSub and SaturatingMul impls, forwarded: "    \
                "newtypes",                                                                        \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(WrappingOps, wrapping_ops,                                                         \
                "WrappingAdd, WrappingSub, WrappingMul and WrappingNeg impls, forwarded: "         \
                "newtypes",                                                                        \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(BitOps, bit_ops,                                                                   \
                "core::ops Not, BitAnd, BitOr, BitXor impls with Self output, Shl and Shr by u32 " \
                "and by usize: newtypes",                                                          \
                ShapeOnly)                                                                         \
    ABAQ_DERIVE(BitAssignOps, bit_assign_ops,                                                      \
                "core::ops BitAndAssign, BitOrAssign, BitXorAssign impls with Self operands, "     \
                "ShlAssign and ShrAssign by u32 and by usize: newtypes",                           \
                ShapeOnly)                                                                         \
    ABAQ_DERIVE(Euclid, euclid,                                                                    \
                "Euclid impl (div_euclid, rem_euclid), forwarded to the inner type: newtypes",     \
                ShapeThenPath)                                                                     \
    ABAQ_DERIVE(PrimInt, prim_int,                                                                 \
                "PrimInt impl, every method forwarded to the inner type: newtypes",                \
                ShapeThenPath)
// clang-format on
