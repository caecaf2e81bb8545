struct S(Vec::<u8>);
