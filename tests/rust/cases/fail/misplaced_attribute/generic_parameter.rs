//~ ERROR #[abaq_traits] belongs on the item, not on generic parameter `T`
//~ EACH derive: @path

// Also with a valid one on the item.
extern crate abaq_traits as t;

#[derive(abaq_derive::$derive)]
#[abaq_traits = "t"]
pub struct S<'a, #[abaq_traits = "t"] T>(&'a T);
