#[repr(C, packed(2))]
struct Unalign<T: Copy>(T) where T: Default;
