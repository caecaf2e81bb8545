struct Über(f64); // ü
