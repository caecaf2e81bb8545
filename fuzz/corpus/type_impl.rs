struct S(impl Iterator<Item = u8> + ?Sized);
