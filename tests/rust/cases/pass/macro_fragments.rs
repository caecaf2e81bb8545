//~ EDITIONS 2018 2021 2024
#![deny(warnings)]

// Items built by `macro_rules!`, every position of an item that takes a
// fragment given one. The compiler hands `$lt:lifetime`, `$p:path`,
// `$e:expr`, `$l:literal`, `$b:block`, `$t:ty`, `$v:vis` and `$m:meta` over
// as invisible groups around their tokens, `$i:ident` and `$x:tt` bare; the
// derives copy the groups into their impls as they came. The items are used
// below at parameters that meet the derives' bounds, so an impl whose header
// lost a fragment, or a `#[repr(packed)]` read wrongly, fails here.

extern crate abaq_traits as numbers;

use ::abaq_derive::*;
use ::abaq_traits as t;

// Field types built of every parameter, that resolve to the parameter.
pub trait Pick<'a, 'b, U: ?Sized, const N: usize> {
    type Out;
}

impl<'a, 'b, T, U: ?Sized, const N: usize> Pick<'a, 'b, U, N> for T {
    type Out = T;
}

pub trait Bound {}

impl<T: ?Sized> Bound for T {}

pub trait Tr<'a> {}

impl<'a, T: ?Sized> Tr<'a> for T {}

pub struct Sized8<T, const N: usize>(pub [T; N]);

pub struct Signed8<const N: i8>;

pub mod units {
    pub type Real = f64;
    pub const SEVEN: i16 = 7;

    pub trait Seal<'a> {
        type X;
    }

    impl<'a, T> Seal<'a> for T {
        type X = T;
    }
}

macro_rules! items {
    (
        lifetimes: $lt:lifetime, $lt2:lifetime, $hl:lifetime;
        paths: $bound:path, $sized:path, $hr:path, $real:path, $seal:path, $helper:path,
            $repr:path, $doc:path, $seven:path;
        expressions: $e:expr, $braced:expr, $cast:expr;
        literals: $l:literal, $neg:literal, $abi:literal, $crate_name:literal, $doc_text:literal;
        blocks: $b:block;
        types: $t:ty, $usize:ty, $int_ty:ty;
        identifiers: $name:ident, $param:ident, $n:ident, $variant:ident, $field:ident, $int:ident;
        visibilities: $v:vis, $fv:vis, $none:vis,;
        metas: $m:meta, $cfg:meta;
        trees: $x:tt, $xt:tt;
    ) => {
        // A generic newtype with every derive: parameters, their bounds and
        // defaults, the field type and the where clause of fragments; the
        // helper attribute and the representation under paths of fragments.
        #[derive(FromPrimitive, ToPrimitive, AbaqOps, AbaqCast, Zero, One, Abaq, Float, Signed, AbaqAssignOps, Neg, Unsigned)]
        #[$m]
        #[$doc = $doc_text]
        #[$helper = $crate_name]
        #[$repr(packed)]
        $v struct $name<
            $lt,
            $lt2: $lt,
            #[$cfg] $param: $bound + $lt,
            U: ?$sized + $lt2,
            const $n: $usize = $braced,
            const K: i8 = $neg,
            const B: usize = $b,
            const L: usize = $l,
        >($fv <$param as Pick<$lt, $lt2, U, $n>>::Out)
        where
            $param: $lt2 + $bound,
            for<$hl> &$hl $param: $hr,
            $t: $bound,
            U: $lt;

        // Every type position, as fields of a shape that asks nothing of them.
        #[derive(Unsigned)]
        $v struct Shapes<$lt, $param: $lt + ?$sized, F: Fn($t) -> $real>(
            $fv &$lt $param,
            #[$m] $none &$lt mut $t,
            pub *const $t,
            pub *mut $t,
            pub [$t; $l],
            pub [$t; $e],
            pub [$t; $b],
            pub ($t, $real, $xt),
            pub <$t as $seal>::X,
            pub <$real as units::Seal<$lt>>::X,
            pub ::core::marker::PhantomData<(F, ::core::option::Option<$real>)>,
            pub Box<dyn Fn($t) -> $real + $lt>,
            pub Box<dyn $bound + $lt>,
            pub &$lt (dyn $bound + $lt),
            pub Box<dyn for<$hl> $hr>,
            pub fn($t) -> $real,
            pub for<$hl> fn(&$hl $t) -> &$hl $t,
            pub extern $abi fn($t),
            pub unsafe extern $abi fn(),
            pub Sized8<$t, $l>,
            pub Sized8<$t, $b>,
            pub Sized8<$t, $braced>,
            pub Signed8<$neg>,
            pub Signed8<-$l>,
        )
        where
            $param: $bound + $lt,
            $lt: $lt,
            for<$hl> &$hl $t: $hr,
            $t: $bound,
            $real: ::core::marker::Copy,
            [$t; $l]: ::core::marker::Copy;

        // Discriminants of every kind, under a representation of fragments.
        #[derive(Debug, PartialEq, FromPrimitive, ToPrimitive, Unsigned)]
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

        #[derive(Unsigned)]
        $v struct Named<$lt, $param>
        where
            $param: $lt,
        {
            $fv $field: &$lt $param,
            #[$m]
            pub other: $t,
        }

        #[derive(Unsigned)]
        $v union Bits<$lt> {
            $fv $field: &$lt $t,
            pub raw: $real,
        }
    };
}

items! {
    lifetimes: 'a, 'b, 'h;
    paths: Bound, Sized, Tr<'h>, units::Real, units::Seal<'static>, abaq_traits,
        repr, doc, units::SEVEN;
    expressions: 2 + 3, { 2 + 3 }, 8u8;
    literals: 3, -3, "C", "numbers", "A newtype of fragments.";
    blocks: { 4 };
    types: u8, usize, i16;
    identifiers: Fragments, T, N, Literal, value, i16;
    visibilities: pub, pub, ,;
    metas: allow(unused), cfg(all());
    trees: 9, u16;
}

// A restriction to a module, given as a path.
macro_rules! restricted {
    ($scope:path) => {
        #[derive(Zero, One, AbaqOps, Neg)]
        pub(in $scope) struct Restricted(pub(in $scope) f64);
    };
}

mod scope {
    use ::abaq_derive::{AbaqOps, Neg, One, Zero};

    restricted!(crate::scope);

    pub fn restricted() -> f64 {
        use ::abaq_traits::{One, Zero};
        let one = -Restricted::one() + Restricted::zero();
        one.0
    }
}

fn every_trait<X>()
where
    X: t::FromPrimitive + t::ToPrimitive + t::AbaqOps + t::AbaqCast + t::Zero + t::One,
    X: t::Abaq + t::Float + t::Signed + t::AbaqAssignOps,
    X: ::core::ops::Neg<Output = X>,
{
}

fn unsigned<X: t::Unsigned + ?::core::marker::Sized>() {}

pub fn uses() -> ::core::option::Option<i64> {
    every_trait::<Fragments<'static, 'static, f64, str>>();
    every_trait::<Fragments<'static, 'static, f32, [u8], 1, 2, 3, 4>>();
    unsigned::<Fragments<'static, 'static, u8, str>>();
    unsigned::<Shapes<'static, str, fn(u8) -> f64>>();
    unsigned::<Level>();
    unsigned::<Named<'static, u8>>();
    unsigned::<Bits<'static>>();
    let _ = scope::restricted();
    let _ = <Fragments<f64, str> as numbers::Float>::sqrt(Fragments(2.0));
    let _ = <Level as t::FromPrimitive>::from_i64(-3);
    t::ToPrimitive::to_i64(&Level::<3>::Cast)
}
