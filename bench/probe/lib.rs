//! Bench probe: times the pieces of the adapter's call on the items it is
//! put on. `PROBE_DERIVES` names the derive numbers to run (comma-separated).
//! Every run prints one line to standard error:
//!   probe <label> <derive> <flatten µs> <core µs> <rebuild µs> <from_str µs> <records>
//! where the label is `tree`, `tree-opt3` for the probe built with
//! `--cfg abaq_probe_opt3` (bench/expansion.sh builds that one at opt-level
//! 3), and `base` or `base-opt3` for the adapter of another revision, built
//! with `--cfg abaq_probe_base` as well.
//! The item itself gets no generated code.
#![allow(dead_code, unexpected_cfgs)]
extern crate proc_macro;

mod bridge;
mod shared;

use proc_macro::TokenStream;

#[proc_macro_derive(Probe, attributes(abaq_traits))]
pub fn probe(input: TokenStream) -> TokenStream {
    let derives = std::env::var("PROBE_DERIVES").unwrap_or_default();
    let label = match (cfg!(abaq_probe_base), cfg!(abaq_probe_opt3)) {
        (false, false) => "tree",
        (false, true) => "tree-opt3",
        (true, false) => "base",
        (true, true) => "base-opt3",
    };
    for derive in derives.split(',').filter_map(|d| d.trim().parse::<u32>().ok()) {
        let t = bridge::probe(derive, input.clone());
        eprintln!(
            "probe {} {} {:.3} {:.3} {:.3} {:.3} {}",
            label, derive, t[0], t[1], t[2], t[3], t[4]
        );
    }
    TokenStream::new()
}
