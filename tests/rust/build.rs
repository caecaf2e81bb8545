//! Hands the compile tests the compiler that cargo builds this crate with, so
//! that the cases are compiled by the same rustc that built `abaq_derive` (a
//! proc-macro library loads only into the compiler that built it).

use std::env;

fn main() {
    let rustc = env::var("RUSTC").unwrap_or_else(|_| "rustc".to_owned());
    println!("cargo:rustc-env=ABAQ_TEST_RUSTC={}", rustc);
    println!("cargo:rerun-if-env-changed=RUSTC");
    println!("cargo:rerun-if-changed=build.rs");
}
