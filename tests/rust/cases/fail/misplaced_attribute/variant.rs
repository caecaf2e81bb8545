//~ ERROR #[abaq_traits] belongs on the item, not on variant `B`
//~ ALSO -C panic=abort
//~ EACH derive: @PathThenShape | Unsigned

// The conversions refuse it before they look at the variants' data.
extern crate abaq_traits as t;

#[derive(abaq_derive::$derive)]
pub enum E {
    A,
    #[abaq_traits = "t"]
    B(u8),
}
