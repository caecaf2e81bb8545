//~ EDITIONS 2018 2021
//~ EACH derive: @all
//~ ALONE
#![deny(warnings)]
#![allow(dead_code, non_camel_case_types, non_upper_case_globals)]

// Items whose own names are those the generated code binds (its parameters,
// locals and closure arguments): a tuple struct, and a const parameter, of
// such a name is in scope where the item's impls stand, and a binding cannot
// shadow it. Each item in a module of its own, plain, packed and generic;
// the derives that need company have them in `numbers.rs`.

macro_rules! own_names {
    ($($name:ident)*) => {$(
        pub mod $name {
            #[derive(Clone, Copy, abaq_derive::$derive)]
            pub struct $name(pub f64);

            pub mod packed {
                #[derive(Clone, Copy, abaq_derive::$derive)]
                #[repr(packed)]
                pub struct $name(pub f64);
            }

            pub mod named {
                #[derive(Clone, Copy, abaq_derive::$derive)]
                pub struct Named<const $name: usize> {
                    pub value: f64,
                }
            }

            pub mod marked {
                #[derive(abaq_derive::$derive)]
                pub struct $name<U>(pub f64, pub ::core::marker::PhantomData<U>);
            }
        }
    )*};
}

own_names!(n x y s radix a b other base v exp iter field values index value);
