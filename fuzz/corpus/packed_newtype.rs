#[repr(packed)] struct P(f64);
