//! Hands the compile tests the compiler that cargo builds this crate with, so
//! that the cases are compiled by the same rustc that built `abaq_derive` (a
//! proc-macro library loads only into the compiler that built it).

use std::env;
use std::process::Command;

fn main() {
    let rustc = env::var("RUSTC").unwrap_or_else(|_| "rustc".to_owned());
    println!("cargo:rustc-env=ABAQ_TEST_RUSTC={}", rustc);
    println!("cargo:rerun-if-env-changed=RUSTC");
    // Enums of a 128-bit representation compile from Rust 1.89 on.
    println!("cargo:rustc-check-cfg=cfg(abaq_repr128)");
    let version = Command::new(&rustc)
        .arg("--version")
        .output()
        .map(|o| String::from_utf8_lossy(&o.stdout).into_owned())
        .unwrap_or_default();
    let minor = version
        .split([' ', '.'])
        .nth(2)
        .and_then(|m| m.parse::<u32>().ok());
    if minor.map_or(false, |m| m >= 89) {
        println!("cargo:rustc-cfg=abaq_repr128");
    }
    println!("cargo:rerun-if-changed=build.rs");
}
