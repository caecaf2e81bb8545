//! Bench check: runs every derive through two adapters, `bridge` (the one
//! under test) and `reference` (token by token, as the adapter was), and
//! fails the build at the first difference in the output: token kinds,
//! texts, spacing, delimiters and spans (compared through their debug
//! form, which names the source position and the hygiene context), or in
//! the abort message. The item gets no generated code.
#![allow(dead_code)]
extern crate proc_macro;

mod bridge;
mod reference;

use proc_macro::{TokenStream, TokenTree};
use std::panic::{self, AssertUnwindSafe};

fn run(f: impl FnOnce() -> TokenStream) -> Result<TokenStream, String> {
    panic::catch_unwind(AssertUnwindSafe(f)).map_err(|payload| {
        if let Some(text) = payload.downcast_ref::<&str>() {
            (*text).to_string()
        } else if let Some(text) = payload.downcast_ref::<String>() {
            text.clone()
        } else {
            "<panic>".to_string()
        }
    })
}

fn describe(tree: &TokenTree) -> String {
    match tree {
        TokenTree::Ident(t) => format!("ident {} {:?}", t, t.span()),
        TokenTree::Punct(t) => format!("punct {:?} {:?} {:?}", t.as_char(), t.spacing(), t.span()),
        TokenTree::Literal(t) => format!("literal {} {:?}", t, t.span()),
        TokenTree::Group(t) => format!(
            "group {:?} {:?} {:?} {:?}",
            t.delimiter(),
            t.span(),
            t.span_open(),
            t.span_close()
        ),
    }
}

fn compare(a: TokenStream, b: TokenStream, path: &str) -> Result<usize, String> {
    let a: Vec<TokenTree> = a.into_iter().collect();
    let b: Vec<TokenTree> = b.into_iter().collect();
    let mut count = 0;
    for i in 0..a.len().max(b.len()) {
        let (x, y) = match (a.get(i), b.get(i)) {
            (Some(x), Some(y)) => (x, y),
            (x, y) => {
                return Err(format!(
                    "{}[{}]: {:?} against {:?}",
                    path,
                    i,
                    x.map(describe),
                    y.map(describe)
                ))
            }
        };
        let (dx, dy) = (describe(x), describe(y));
        if dx != dy {
            return Err(format!("{}[{}]: {} against {}", path, i, dx, dy));
        }
        count += 1;
        if let (TokenTree::Group(gx), TokenTree::Group(gy)) = (x, y) {
            count += compare(gx.stream(), gy.stream(), &format!("{}[{}]", path, i))?;
        }
    }
    Ok(count)
}

#[proc_macro_derive(CheckAll, attributes(abaq_traits))]
pub fn check_all(input: TokenStream) -> TokenStream {
    let mut trees = 0;
    for derive in 1..=10u32 {
        let ours = run(|| bridge::expand(derive, input.clone()));
        let reference = run(|| reference::expand(derive, input.clone()));
        match (ours, reference) {
            (Ok(a), Ok(b)) => {
                if a.to_string() != b.to_string() {
                    panic!("derive {}: the texts differ:\n{}\n{}", derive, a, b);
                }
                match compare(a, b, "") {
                    Ok(n) => trees += n,
                    Err(e) => panic!("derive {}: {}", derive, e),
                }
            }
            (Err(a), Err(b)) if a == b => {}
            (a, b) => panic!(
                "derive {}: {:?} against {:?}",
                derive,
                a.map(|s| s.to_string()),
                b.map(|s| s.to_string())
            ),
        }
    }
    eprintln!("check: {} trees equal", trees);
    TokenStream::new()
}
