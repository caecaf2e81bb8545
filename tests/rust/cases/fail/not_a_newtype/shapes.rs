//~ ERROR This trait can only be derived for newtypes
//~ EACH derive: @newtype
//~ EACH item: struct S(f64, f64);
//~ EACH item: struct S;
//~ EACH item: struct S();
//~ EACH item: struct S {}
//~ EACH item: struct S { a: f64, b: f64 }
//~ EACH item: struct S(f64, std::marker::PhantomData<u8>, f64);
//~ EACH item: struct S { a: core::marker::PhantomData<u8>, b: core::marker::PhantomData<u8> }
//~ EACH item: enum S { A(f64) }
//~ EACH item: union S { a: f64 }

// Neither two fields (beside markers or not), nor markers alone, nor none, nor an enum or a union whose only field looks
// like a newtype's is one.
#[derive(abaq_derive::$derive)]
pub $item
