struct S((u8, (u16,), ()));
