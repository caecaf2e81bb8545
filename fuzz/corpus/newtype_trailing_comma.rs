struct S(f64,);
