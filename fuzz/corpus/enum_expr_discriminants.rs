enum E { A = <T as Tr>::C, B = f::<u8>(1), C = (|| 1)(), D = if a { 1 } else { 2 }, E = a as u8 < 3 }
