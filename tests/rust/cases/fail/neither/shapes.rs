//~ ERROR `$derive` can be applied only to enums and newtypes, S is neither
//~ EACH derive: @PathThenShape
//~ EACH item: struct S(u8, u8);
//~ EACH item: struct S();
//~ EACH item: struct S;
//~ EACH item: struct S {}
//~ EACH item: struct S { a: u8, b: u8 }
//~ EACH item: struct S(u8, core::marker::PhantomData<u8>, u8);
//~ EACH item: union S { a: u8 }

#[derive(abaq_derive::$derive)]
pub $item
