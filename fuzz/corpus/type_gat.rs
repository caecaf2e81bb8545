struct S(Box<dyn Tr<Assoc<'a> = u8, Other<T>: Clone>>);
