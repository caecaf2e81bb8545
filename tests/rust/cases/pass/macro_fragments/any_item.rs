//~ EDITIONS 2018 2021 2024
//~ EACH derive: @PathOnly
#![deny(warnings)]

// Items built by `macro_rules!`, every position of an item that takes a
// fragment given one. The compiler hands `$lt:lifetime`, `$p:path`,
// `$e:expr`, `$l:literal`, `$b:block`, `$t:ty`, `$v:vis` and `$m:meta` over
// as invisible groups around their tokens, `$i:ident` and `$x:tt` bare; the
// derives copy the groups into their impls as they came. The items are used
// below at parameters that meet the derive's bound, so an impl whose header
// lost a fragment, or a `#[repr(packed)]` read wrongly, fails here.
//
// Here: the items that only the derives of any item take, every type
// position as fields of shapes that ask nothing of them.

use ::abaq_derive::$derive;

//~ INCLUDE support.inc

pub struct Sized8<T, const N: usize>(pub [T; N]);

pub struct Signed8<const N: i8>;

pub mod units {
    pub type Real = f64;

    pub trait Seal<'a> {
        type X;
    }

    impl<'a, T> Seal<'a> for T {
        type X = T;
    }
}

macro_rules! items {
    (
        lifetimes: $lt:lifetime, $hl:lifetime;
        paths: $bound:path, $sized:path, $hr:path, $real:path, $seal:path;
        expressions: $e:expr, $braced:expr;
        literals: $l:literal, $neg:literal, $abi:literal;
        blocks: $b:block;
        types: $t:ty;
        identifiers: $param:ident, $field:ident;
        visibilities: $v:vis, $fv:vis, $none:vis,;
        metas: $m:meta;
        trees: $xt:tt;
    ) => {
        #[derive($derive)]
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

        #[derive($derive)]
        $v struct Named<$lt, $param>
        where
            $param: $lt,
        {
            $fv $field: &$lt $param,
            #[$m]
            pub other: $t,
        }

        #[derive($derive)]
        $v union Bits<$lt> {
            $fv $field: &$lt $t,
            pub raw: $real,
        }
    };
}

items! {
    lifetimes: 'a, 'h;
    paths: Bound, Sized, Tr<'h>, units::Real, units::Seal<'static>;
    expressions: 2 + 3, { 2 + 3 };
    literals: 3, -3, "C";
    blocks: { 4 };
    types: u8;
    identifiers: T, value;
    visibilities: pub, pub, ,;
    metas: allow(unused);
    trees: u16;
}

pub fn uses() {
    has::<Shapes<'static, str, fn(u8) -> f64>>();
    has::<Named<'static, u8>>();
    has::<Bits<'static>>();
}
