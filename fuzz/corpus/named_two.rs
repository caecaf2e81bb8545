struct S { pub x: f64, y: Vec<u8>, }
