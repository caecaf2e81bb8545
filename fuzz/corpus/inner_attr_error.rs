#![inner] struct S(u8);
