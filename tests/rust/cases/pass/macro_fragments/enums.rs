//~ EDITIONS 2018 2021 2024
//~ EACH derive: @PathThenShape | @PathOnly
#![deny(warnings)]

// Items built by `macro_rules!`, every position of an item that takes a
// fragment given one. The compiler hands `$lt:lifetime`, `$p:path`,
// `$e:expr`, `$l:literal`, `$b:block`, `$t:ty`, `$v:vis` and `$m:meta` over
// as invisible groups around their tokens, `$i:ident` and `$x:tt` bare; the
// derives copy the groups into their impls as they came. The items are used
// below at parameters that meet the derive's bound, so an impl whose header
// lost a fragment, or a `#[repr(packed)]` read wrongly, fails here.
//
// Here: data-less enums, each derive that takes them on its own.

extern crate abaq_traits as numbers;

use ::abaq_derive::$derive;

// The trait that the derive implements.
pub mod derived {
    pub use ::abaq_traits::*;
    pub use ::core::iter::{Product, Sum};
    pub use ::core::ops::Neg;
}

fn has<X: derived::$derive>() {}

pub trait Bound {}

impl<T: ?Sized> Bound for T {}

pub mod units {
    pub const SEVEN: i16 = 7;
}

macro_rules! items {
    (
        paths: $bound:path, $helper:path, $repr:path, $seven:path;
        expressions: $e:expr, $cast:expr;
        literals: $l:literal, $neg:literal, $crate_name:literal;
        blocks: $b:block;
        types: $t:ty, $usize:ty, $int_ty:ty;
        identifiers: $n:ident, $variant:ident, $int:ident;
        visibilities: $v:vis,;
        metas: $m:meta;
        trees: $x:tt;
    ) => {
        // Discriminants of every kind, under a representation of fragments.
        #[derive(Debug, PartialEq, $derive)]
        #[$repr($int)]
        $v enum Level<const $n: $usize = $l>
        where
            $t: $bound,
        {
            #[$m]
            $variant = $l,
            Negative = $neg,
            Block = $b,
            Expression = $e,
            Path = $seven,
            Cast = $cast as $int_ty,
            Tree = $x,
        }

        // The helper attribute's path and value.
        #[derive($derive)]
        #[$helper = $crate_name]
        $v enum Named {
            $variant = $neg,
        }
    };
}

items! {
    paths: Bound, abaq_traits, repr, units::SEVEN;
    expressions: 2 + 3, 8u8;
    literals: 3, -3, "numbers";
    blocks: { 4 };
    types: u8, usize, i16;
    identifiers: N, Literal, i16;
    visibilities: pub,;
    metas: allow(unused);
    trees: 9;
}

pub fn uses() {
    has::<Level>();
    has::<Level<2>>();
    has::<Named>();
}
