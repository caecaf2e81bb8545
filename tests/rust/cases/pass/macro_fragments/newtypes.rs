//~ EDITIONS 2018 2021 2024
//~ EACH derive: @all
//~ ALONE
#![deny(warnings)]

// Items built by `macro_rules!`, every position of an item that takes a
// fragment given one. The compiler hands `$lt:lifetime`, `$p:path`,
// `$e:expr`, `$l:literal`, `$b:block`, `$t:ty`, `$v:vis` and `$m:meta` over
// as invisible groups around their tokens, `$i:ident` and `$x:tt` bare; the
// derives copy the groups into their impls as they came. The items are used
// below at parameters that meet the derive's bound, so an impl whose header
// lost a fragment, or a `#[repr(packed)]` read wrongly, fails here.
//
// Here: newtypes, each derive on its own (`helper_attribute.rs`: the helper
// attribute of fragments, `enums.rs`: data-less enums, `any_item.rs`: the
// items that only the derives of any item take).

use ::abaq_derive::$derive;

//~ INCLUDE support.inc

// A field type with the derive's trait: a newtype of `f64` without generics,
// whose impls ask nothing of the parameters that it is used at.
#[derive(Clone, Copy, $derive)]
pub struct Num(pub f64);

macro_rules! items {
    (
        lifetimes: $lt:lifetime, $lt2:lifetime, $hl:lifetime;
        paths: $bound:path, $sized:path, $hr:path, $repr:path, $doc:path;
        expressions: $braced:expr;
        literals: $l:literal, $neg:literal, $doc_text:literal;
        blocks: $b:block;
        types: $t:ty, $usize:ty;
        identifiers: $name:ident, $param:ident, $n:ident;
        visibilities: $v:vis, $fv:vis,;
        metas: $m:meta, $cfg:meta;
    ) => {
        // A generic newtype: parameters, their bounds and defaults, the field
        // type and the where clause of fragments; the representation under a
        // path of fragments.
        #[derive($derive)]
        #[$m]
        #[$doc = $doc_text]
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
    };
}

items! {
    lifetimes: 'a, 'b, 'h;
    paths: Bound, Sized, Tr<'h>, repr, doc;
    expressions: { 2 + 3 };
    literals: 3, -3, "A newtype of fragments.";
    blocks: { 4 };
    types: u8, usize;
    identifiers: Fragments, T, N;
    visibilities: pub, pub,;
    metas: allow(unused), cfg(all());
}

// A restriction to a module, given as a path.
macro_rules! restricted {
    ($scope:path) => {
        #[derive($derive)]
        pub(in $scope) struct Restricted(pub(in $scope) crate::Num);
    };
}

mod scope {
    use ::abaq_derive::$derive;

    restricted!(crate::scope);

    pub fn restricted() -> f64 {
        super::has::<Restricted>();
        Restricted(crate::Num(1.0)).0 .0
    }
}

pub fn uses() {
    has::<Fragments<'static, 'static, Num, str>>();
    has::<Fragments<'static, 'static, Num, [u8], 1, 2, 3, 4>>();
    let _ = scope::restricted();
}
