//! Bench probe: times the pieces of the adapter's call on the items it is
//! put on, for several versions of the adapter built into this one crate.
//! `PROBE_DERIVES` names the derive numbers to run (comma-separated),
//! `PROBE_ADAPTERS` the adapters (default: all). Every run prints one line to
//! standard error:
//!   probe <adapter> <derive> <flatten µs> <core µs> <rebuild µs> <from_str µs> <records>
//! The adapters run in a rotating order, so that none is always first on an
//! item. The item itself gets no generated code.
#![allow(dead_code)]
extern crate proc_macro;

mod bridge;
mod former_bridge;
mod text_bridge;

use proc_macro::TokenStream;
use std::sync::atomic::{AtomicUsize, Ordering};

type Probe = fn(u32, TokenStream) -> [f64; 5];

// tree: src/bridge.rs; former: token by token as the adapter was
// (bench/check/bridge_tokenwise.rs); text: runs of call-site tokens lexed from
// text (bench/variants/bridge_text_adapter.rs).
const ADAPTERS: [(&str, Probe); 3] = [
    ("tree", bridge::probe),
    ("former", former_bridge::probe),
    ("text", text_bridge::probe),
];

static CALLS: AtomicUsize = AtomicUsize::new(0);

#[proc_macro_derive(Probe, attributes(abaq_traits))]
pub fn probe(input: TokenStream) -> TokenStream {
    let derives = std::env::var("PROBE_DERIVES").unwrap_or_default();
    let wanted = std::env::var("PROBE_ADAPTERS").unwrap_or_default();
    let adapters: Vec<&(&str, Probe)> = ADAPTERS
        .iter()
        .filter(|(name, _)| wanted.is_empty() || wanted.split(',').any(|w| w == *name))
        .collect();
    let call = CALLS.fetch_add(1, Ordering::Relaxed);
    for derive in derives.split(',').filter_map(|d| d.trim().parse::<u32>().ok()) {
        for k in 0..adapters.len() {
            let (name, run) = adapters[(call + k) % adapters.len()];
            let t = run(derive, input.clone());
            eprintln!(
                "probe {} {} {:.3} {:.3} {:.3} {:.3} {}",
                name, derive, t[0], t[1], t[2], t[3], t[4]
            );
        }
    }
    TokenStream::new()
}
