#[repr(i64)]
enum Color { Red = 1, Blue = -2, Green = 42, Max = i64::MAX, Shifted = 1 << 3 }
