struct S(u8); struct T;
