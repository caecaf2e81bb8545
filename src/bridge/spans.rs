//! Span ids to spans: 0 is the call site, `k` the span of input tree `k`.

use proc_macro::{Span, TokenTree};

/// The input trees, kept under their ids (tree `k` at index `k - 1`), and
/// the call-site span, fetched once.
#[derive(Clone, Copy)]
pub(super) struct Spans<'a> {
    pub(super) trees: &'a [TokenTree],
    pub(super) call_site: Span,
}

impl<'a> Spans<'a> {
    /// The span of id `id`, or `None` if no input tree has that id. A `match`
    /// rather than `map`: at opt-level 0 `map` and its closure are two calls.
    #[inline(always)]
    #[allow(clippy::manual_map)]
    pub(super) fn get(&self, id: u32) -> Option<Span> {
        if id == 0 {
            Some(self.call_site)
        } else {
            match self.trees.get(id as usize - 1) {
                Some(tree) => Some(tree.span()),
                None => None,
            }
        }
    }
}

/// What a span id that no input tree has is called in messages.
pub(super) fn missing(id: u32) -> String {
    format!("span id {} does not exist", id)
}
