#![doc = include_str!("../docs/crate.md")]
#![deny(missing_docs)]

mod bridge;
#[cfg(test)]
mod derive_list;
mod shared;

use proc_macro::TokenStream;

/// Writes the derives of the list below: for each row, `NUMBER: Derive(helper
/// attributes) => entry`, the entry point that rustc calls, which hands its
/// input to the core with the derive's number (its place in the core's
/// derive list, `derive_list.hpp`: part of the C boundary, never changed),
/// documented by the page `docs/<entry>.md`. For the tests, the rows again
/// as `DERIVES`.
macro_rules! derives {
    ($($number:literal: $derive:ident $(($($helper:ident),*))? => $entry:ident,)*) => {
        $(
            #[doc = include_str!(concat!("../docs/", stringify!($entry), ".md"))]
            #[proc_macro_derive($derive $(, attributes($($helper),*))?)]
            pub fn $entry(input: TokenStream) -> TokenStream {
                bridge::expand($number, input)
            }
        )*

        /// Every derive of the list: its name, entry, number and helper
        /// attributes.
        #[cfg(test)]
        const DERIVES: &[shared::Derive] = &[$(shared::Derive {
            name: stringify!($derive),
            entry: stringify!($entry),
            number: $number,
            helpers: &[$($(stringify!($helper)),*)?],
        }),*];
    };
}

// The derives of the core operators name no trait crate and take no helper
// attribute.
derives! {
    1: FromPrimitive(abaq_traits) => from_primitive,
    2: ToPrimitive(abaq_traits) => to_primitive,
    3: AbaqOps => abaq_ops,
    4: AbaqCast(abaq_traits) => abaq_cast,
    5: Zero(abaq_traits) => zero,
    6: One(abaq_traits) => one,
    7: Abaq(abaq_traits) => abaq,
    8: Float(abaq_traits) => float,
    9: Signed(abaq_traits) => signed,
    10: Unsigned(abaq_traits) => unsigned,
    11: AbaqAssignOps => abaq_assign_ops,
    12: Neg => neg,
    13: Bounded(abaq_traits) => bounded,
    14: FloatConst(abaq_traits) => float_const,
    15: Sum => sum,
    16: Product => product,
    17: CheckedOps(abaq_traits) => checked_ops,
    18: SaturatingOps(abaq_traits) => saturating_ops,
    19: WrappingOps(abaq_traits) => wrapping_ops,
    20: BitOps => bit_ops,
    21: BitAssignOps => bit_assign_ops,
    22: Euclid(abaq_traits) => euclid,
    23: PrimInt(abaq_traits) => prim_int,
}
