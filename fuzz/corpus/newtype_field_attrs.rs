struct S(#[doc = "x"] pub(crate) f64);
