//! The conversion between `proc_macro` tokens and the core's records, and the
//! one call into the core.
//!
//! Input: the item's token stream is walked depth-first, pre-order, and every
//! token tree becomes one record (a group becomes an open record, its contents
//! and a close record). Trees are numbered from 1 in that order; the number is
//! the record's span id, and the original tree is kept under it. Span id 0 is
//! the call site.
//!
//! Output: the core's records are rebuilt into a token stream. Created tokens
//! take the call-site span or the span of the input tree they name; an
//! input-tree record comes back as a clone of the kept tree, spans and all.
//!
//! Failure: an abort of the core, or records that the adapter cannot read (a
//! fault of the core), ends the invocation with a message. Where panics
//! unwind, that is a panic with the message, which rustc reports as the
//! derive's error. Where panics abort (`-C panic=abort`), a panic would take
//! the compiler down with it, so the invocation returns
//! `::core::compile_error! { "message" }` at the call site instead, and the
//! adapter calls nothing that could panic on the core's data: texts are
//! checked before `Ident::new`, `Ident::new_raw`, `Punct::new` and
//! `Literal::from_str` see them, and are refused with the message those
//! panics carry.
//!
//! Nothing unwinds across the boundary: the core catches its exceptions, and
//! the identifier callback catches its panics. The core's result is released
//! with `abaq_derive_free` on every path, including a panic while converting.
//!
//! The modules, one concern each: `ffi` mirrors the C boundary, `flatten`
//! writes the input's records, `rebuild` makes the output stream, `spans`
//! maps span ids to spans, `ident` answers the core's identifier callback,
//! and `abort` holds the checks of `panic=abort` builds. This module runs
//! the phases of one invocation in turn (`run`); bench/probe times them
//! one by one.

#[cfg(panic = "abort")]
mod abort;
mod ffi;
mod flatten;
mod ident;
mod rebuild;
mod spans;

use crate::shared::internal_error;
use ffi::{
    abaq_derive_expand, bytes, stream_parts, CoreGuard, Host, Record, Stream, STATUS_ABORT,
    STATUS_OK,
};
use flatten::Flattened;
use ident::{make_ident, HostContext};
use proc_macro::TokenStream;
#[cfg(panic = "abort")]
use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenTree};
use rebuild::rebuild;
use std::ffi::c_void;

/// Runs derive number `derive` of the core on `input`. An abort of the core
/// ends the invocation with its message (see the module documentation).
pub(crate) fn expand(derive: u32, input: TokenStream) -> TokenStream {
    match run(derive, input) {
        Ok(tokens) => tokens,
        Err(message) => fail(&message),
    }
}

/// Ends a failed invocation: a panic with `message` where panics unwind, which
/// rustc reports as the derive's error, else `::core::compile_error!` with it.
#[cfg(not(panic = "abort"))]
fn fail(message: &str) -> TokenStream {
    panic!("{}", message)
}

#[cfg(panic = "abort")]
fn fail(message: &str) -> TokenStream {
    compile_error(message)
}

/// `::core::compile_error! { "message" }`, every token at the call site.
#[cfg(panic = "abort")]
fn compile_error(message: &str) -> TokenStream {
    let span = Span::call_site();
    let trees = [
        TokenTree::Punct(Punct::new(':', Spacing::Joint)),
        TokenTree::Punct(Punct::new(':', Spacing::Alone)),
        TokenTree::Ident(Ident::new("core", span)),
        TokenTree::Punct(Punct::new(':', Spacing::Joint)),
        TokenTree::Punct(Punct::new(':', Spacing::Alone)),
        TokenTree::Ident(Ident::new("compile_error", span)),
        TokenTree::Punct(Punct::new('!', Spacing::Alone)),
        TokenTree::Group(Group::new(
            Delimiter::Brace,
            TokenStream::from(TokenTree::Literal(Literal::string(message))),
        )),
    ];
    trees.into_iter().collect()
}
/// The core's output for `input`, or the message that ends the invocation:
/// the core's abort message or an internal error of the adapter.
fn run(derive: u32, input: TokenStream) -> Result<TokenStream, String> {
    let flat = Flattened::new(input)?;
    let mut context = HostContext {
        trees: &flat.trees,
        message: String::new(),
    };
    let result = call_core(derive, &flat, &mut context);
    let (records, text) = core_output(&result)?;
    rebuild(records, text, &flat)
}

/// Runs derive number `derive` of the core on the records of `flat`, with
/// `context` behind the identifier callback. Both must outlive the result,
/// which may point into them until it is released.
fn call_core(derive: u32, flat: &Flattened, context: &mut HostContext) -> CoreGuard {
    let input_stream = Stream {
        records: flat.records.as_ptr(),
        record_count: flat.records.len(),
        text: flat.text.as_ptr(),
        text_len: flat.text.len(),
    };
    let host = Host {
        context: context as *mut HostContext as *mut c_void,
        make_ident,
    };
    let mut result = CoreGuard::new();
    // SAFETY: every pointer handed over stays valid for the call: the input
    // records and text belong to `flat`, the host context to the caller.
    unsafe { abaq_derive_expand(derive, &input_stream, &host, &mut result.0) };
    result
}

/// The records and text of the core's output, or the message that ends the
/// invocation: the core's abort message, or an unknown status.
fn core_output(result: &CoreGuard) -> Result<(&[Record], &[u8]), String> {
    // SAFETY (both arms): the core's output stays valid until
    // `abaq_derive_free`, which runs when `result` is dropped, after the
    // output has been converted or the message copied.
    let core = &result.0;
    match core.status {
        STATUS_OK => Ok(unsafe { stream_parts(&core.tokens) }),
        STATUS_ABORT => {
            let message = unsafe { bytes(core.message, core.message_len) };
            Err(String::from_utf8_lossy(message).into_owned())
        }
        status => Err(internal_error(&format!(
            "the core returned unknown status {}",
            status
        ))),
    }
}

fn outside_text() -> String {
    internal_error("a record's text lies outside the text buffer")
}
