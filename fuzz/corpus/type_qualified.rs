struct S(<T as a::Tr<u8>>::Assoc::Inner);
