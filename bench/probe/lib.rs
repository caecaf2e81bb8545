//! Bench probe: times the pieces of the adapter's call on the items it is
//! put on. `PROBE_DERIVES` names the derive numbers to run (comma-separated).
//! Every run prints one line to standard error:
//!   probe <label> <derive> <flatten µs> <core µs> <rebuild µs> <from_str µs> <records>
//! where the label is `tree`, or `tree-opt3` for the probe built with
//! `--cfg abaq_probe_opt3` (bench/expansion.sh builds that one at opt-level 3).
//! The item itself gets no generated code.
#![allow(dead_code, unexpected_cfgs)]
extern crate proc_macro;

mod bridge;

use proc_macro::TokenStream;

#[proc_macro_derive(Probe, attributes(abaq_traits))]
pub fn probe(input: TokenStream) -> TokenStream {
    let derives = std::env::var("PROBE_DERIVES").unwrap_or_default();
    let label = if cfg!(abaq_probe_opt3) {
        "tree-opt3"
    } else {
        "tree"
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
