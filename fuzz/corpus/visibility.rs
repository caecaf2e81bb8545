pub(in crate::a::b) struct S(pub(super) u8);
