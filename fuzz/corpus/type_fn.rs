struct S(unsafe extern "C" fn(u8, ...) -> for<'a> fn(&'a u8) -> u8);
