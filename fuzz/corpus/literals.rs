enum E { A = 0x7f_u8 as isize, B = 1_000, C = b'a' as isize, D = 'x' as isize, E = 1e3 as isize }
