struct S { x: f64 }
