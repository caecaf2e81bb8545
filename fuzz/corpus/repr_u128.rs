#[repr(u128)]
enum Wide { A = 1, B = 1 << 100, C = u128::MAX }
