//~ EACH derive: @all
//~ ALONE
#![deny(warnings)]
#![allow(dead_code)]

// Each derive alone on newtypes of every shape: one named field, markers
// beside the value in a tuple or by name, however their path is written,
// plain, generic and packed. A unit of the markers needs no trait.

use std::marker::PhantomData;

pub struct NoTraits;

#[derive(abaq_derive::$derive)]
pub struct Named {
    value: f64,
}

#[derive(abaq_derive::$derive)]
pub struct Length<U>(f64, PhantomData<U>);

#[derive(abaq_derive::$derive)]
pub struct Leading<U>(::core::marker::PhantomData<U>, std::marker::PhantomData::<(U, U)>, f64);

#[derive(abaq_derive::$derive)]
pub struct Generic<T, U> {
    pub unit: ::std::marker::PhantomData<fn() -> U>,
    pub value: T,
}

#[derive(Clone, Copy, abaq_derive::$derive)]
#[repr(packed)]
pub struct PackedNamed {
    value: f64,
}

#[derive(abaq_derive::$derive)]
#[repr(C, packed(2))]
pub struct PackedGeneric<T: Copy, U> {
    value: T,
    unit: PhantomData<U>,
}

impl<T: Copy, U> Clone for PackedGeneric<T, U> {
    fn clone(&self) -> Self {
        *self
    }
}
impl<T: Copy, U> Copy for PackedGeneric<T, U> {}

// The derives' impls at a unit without traits.
pub fn uses(_: Length<NoTraits>, _: Generic<f64, NoTraits>, _: PackedGeneric<u8, NoTraits>) {}
