//~ ERROR #[abaq_traits] belongs on the item, not on field `x` of variant `B`
//~ EACH derive: @PathThenShape | Unsigned

// Spelt raw, it is the same attribute.
#[derive(abaq_derive::$derive)]
pub enum E {
    A,
    B {
        #[r#abaq_traits]
        x: u8,
    },
}
