struct S<'a, T>(T) where 'a: 'static, for<'b> &'b T: Tr, [u8; N]: Sized, <T as Tr>::A: Eq;
