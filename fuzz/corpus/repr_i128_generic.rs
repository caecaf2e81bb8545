#[repr(r#i128)]
enum Wide<const N: usize> { Min = i128::MIN, MinusOne = -1, Zero }
