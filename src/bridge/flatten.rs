//! The input token stream in record form.

use super::ffi::{
    Record, ALONE, BRACE, BRACKET, GROUP_CLOSE, GROUP_OPEN, IDENT, JOINT, LITERAL, NONE,
    PARENTHESIS, PUNCT, RAW_IDENT,
};
use proc_macro::{Delimiter, Spacing, TokenStream, TokenTree};
use std::fmt::Write as _;

/// The input in record form, with the original trees kept under their ids
/// (tree `k` at index `k - 1`).
pub(super) struct Flattened {
    pub(super) records: Vec<Record>,
    pub(super) text: String,
    pub(super) trees: Vec<TokenTree>,
}

impl Flattened {
    /// Flattens `input`, or says why its ids or text offsets do not fit the
    /// records.
    pub(super) fn new(input: TokenStream) -> Result<Flattened, String> {
        let mut flat = Flattened {
            records: Vec::new(),
            text: String::new(),
            trees: Vec::new(),
        };
        // One level per open group: its remaining trees and its id (0 for the
        // input stream itself, which is not a group).
        let mut stack: Vec<(proc_macro::token_stream::IntoIter, u32)> =
            vec![(input.into_iter(), 0)];
        while let Some(level) = stack.last_mut() {
            let tree = match level.0.next() {
                Some(tree) => tree,
                None => {
                    if let Some((_, id)) = stack.pop() {
                        if id != 0 {
                            let start = flat.text.len();
                            flat.record(GROUP_CLOSE, 0, id, start);
                        }
                    }
                    continue;
                }
            };
            // Checked for the largest id below: the records of an input that
            // does not fit are never used.
            let id = (flat.trees.len() + 1) as u32;
            // Texts are written straight into the text buffer.
            let start = flat.text.len();
            match &tree {
                TokenTree::Ident(ident) => {
                    // `Display` writes the identifier as it is spelled, with
                    // `r#` first for a raw one; writing into a `String`
                    // cannot fail.
                    let _ = write!(flat.text, "{}", ident);
                    let bytes = flat.text.as_bytes();
                    if bytes.len() >= start + 2 && bytes[start] == b'r' && bytes[start + 1] == b'#'
                    {
                        // Two calls of std's own compiled `remove` rather
                        // than a range replacement, which rustc would
                        // instantiate here (its splice and drain) at every
                        // build; the tail moved is the identifier alone.
                        flat.text.remove(start);
                        flat.text.remove(start);
                        flat.record(RAW_IDENT, 0, id, start);
                    } else {
                        flat.record(IDENT, 0, id, start);
                    }
                }
                TokenTree::Punct(punct) => {
                    let spacing = match punct.spacing() {
                        Spacing::Alone => ALONE,
                        Spacing::Joint => JOINT,
                    };
                    flat.text.push(punct.as_char());
                    flat.record(PUNCT, spacing, id, start);
                }
                TokenTree::Literal(literal) => {
                    let _ = write!(flat.text, "{}", literal);
                    flat.record(LITERAL, 0, id, start);
                }
                TokenTree::Group(group) => {
                    let delimiter = match group.delimiter() {
                        Delimiter::Parenthesis => PARENTHESIS,
                        Delimiter::Brace => BRACE,
                        Delimiter::Bracket => BRACKET,
                        Delimiter::None => NONE,
                    };
                    flat.record(GROUP_OPEN, delimiter, id, start);
                    stack.push((group.stream().into_iter(), id));
                }
            }
            flat.trees.push(tree);
        }
        if let Err(error) = u32::try_from(flat.trees.len()) {
            return Err(format!(
                "abaq-derive: too many tokens in the input: {:?}",
                error
            ));
        }
        if let Err(error) = u32::try_from(flat.text.len()) {
            return Err(format!(
                "abaq-derive: the input text is too long: {:?}",
                error
            ));
        }
        Ok(flat)
    }

    /// Appends a record whose text is what the text buffer holds from
    /// `start` on; offsets and lengths are checked against the whole text
    /// once it is complete.
    fn record(&mut self, kind: u8, aux: u8, span: u32, start: usize) {
        self.records.push(Record {
            kind,
            aux,
            reserved: 0,
            span,
            text_offset: start as u32,
            text_len: (self.text.len() - start) as u32,
        });
    }
}
