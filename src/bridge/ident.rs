//! The host's identifier callback, and the judgement of identifier texts
//! that it and the checks of `panic=abort` builds share.

use super::ffi::bytes;
use super::spans::{self, Spans};
use proc_macro::{Ident, Span, TokenStream, TokenTree};
use std::ffi::c_void;
use std::panic::{self, AssertUnwindSafe};
use std::str::{self, FromStr};

/// Whether a panic would abort the compiler: the adapter then reports every
/// failure as a `compile_error!` and checks texts before `proc_macro` can
/// panic on them. The code that does so is compiled only there
/// (`#[cfg(panic = "abort")]`), so that the build most users make does not
/// type-check it; the identifier callback tests this constant instead.
const PANIC_ABORTS: bool = cfg!(panic = "abort");

/// What the identifier callback needs: the input trees for spans, and the
/// buffer that holds the reason of the last refusal.
pub(super) struct HostContext<'a> {
    pub(super) trees: &'a [TokenTree],
    pub(super) message: String,
}

/// Makes an identifier from `text` with the span of input tree `span` the way
/// rustc does, and reports whether that succeeded. A refusal is Ident::new's
/// panic, caught here; its message is kept in the context for the core. A
/// non-ASCII text that Ident::new accepts must also lex as that identifier
/// (`lexes_as_identifier`), or it is refused with the same message. Where
/// panics abort, the text is judged beforehand (`is_identifier`) and a refusal
/// carries the same message.
pub(super) unsafe extern "C" fn make_ident(
    context: *mut c_void,
    text: *const u8,
    text_len: usize,
    span: u32,
    message: *mut *const u8,
    message_len: *mut usize,
) -> i32 {
    // Everything that can panic runs inside the guard; a panic must not leave
    // this function.
    let context = &mut *(context as *mut HostContext);
    let text = bytes(text, text_len);
    let trees = context.trees;
    let outcome = panic::catch_unwind(AssertUnwindSafe(|| {
        let text = match str::from_utf8(text) {
            Ok(text) => text,
            Err(_) => return Err("identifier text is not UTF-8".to_string()),
        };
        let spans = Spans {
            trees,
            call_site: Span::call_site(),
        };
        let span = match spans.get(span) {
            Some(span) => span,
            None => return Err(spans::missing(span)),
        };
        if PANIC_ABORTS {
            if !is_identifier(text) {
                return Err(invalid_identifier(text));
            }
        } else {
            let ident = Ident::new(text, span);
            if !text.is_ascii() && !lexes_as_identifier(text, &ident.to_string()) {
                return Err(invalid_identifier(text));
            }
        }
        Ok(())
    }));
    let reason = match outcome {
        Ok(Ok(())) => return 1,
        Ok(Err(reason)) => reason,
        Err(payload) => panic_message(payload),
    };
    context.message = reason;
    *message = context.message.as_ptr();
    *message_len = context.message.len();
    0
}

fn panic_message(payload: Box<dyn std::any::Any + Send>) -> String {
    if let Some(text) = payload.downcast_ref::<&str>() {
        (*text).to_string()
    } else if let Some(text) = payload.downcast_ref::<String>() {
        text.clone()
    } else {
        "invalid identifier".to_string()
    }
}

/// The message of `Ident::new`'s panic on `text`.
pub(super) fn invalid_identifier(text: &str) -> String {
    format!("`{:?}` is not a valid identifier", text)
}

/// Whether `Ident::new` accepts `text`, decided without calling it (it panics
/// on anything else), for builds where panics abort.
///
/// ASCII text is an identifier when it is a letter or `_` followed by
/// letters, digits and `_`, keywords and `_` included, as `Ident::new` has
/// it (`r#x` is not one, `$crate` neither). Other text is first screened: it
/// must start with a letter and hold only letters and digits of any script.
/// That keeps out everything that stops the compiler's lexer (quotes,
/// comments) or makes it panic (emoji; the enclosed letters are symbols to
/// the lexer, though `char` counts them as letters). What passes is lexed
/// with `TokenStream::from_str` to answer yes or no: one identifier whose
/// text is the whole input. Nothing of that stream is emitted. A letter or
/// digit that is not an identifier character to the compiler (a superscript
/// digit) draws an error of the lexer's own beside the refusal.
///
/// This refuses some identifiers that `Ident::new` would take: those with
/// combining marks, joiners or connectors that are not letters, and text
/// that is not in Unicode normal form C (`Ident::new` normalises it; here the
/// lexed identifier then differs from the text).
pub(super) fn is_identifier(text: &str) -> bool {
    let mut chars = text.chars();
    let first = match chars.next() {
        Some(first) => first,
        None => return false,
    };
    let starts = if first.is_ascii() {
        first == '_' || first.is_ascii_alphabetic()
    } else {
        first.is_alphabetic() && !is_enclosed(first)
    };
    if !starts {
        return false;
    }
    let mut ascii = first.is_ascii();
    for c in chars {
        if c.is_ascii() {
            if c != '_' && !c.is_ascii_alphanumeric() {
                return false;
            }
        } else if c.is_alphanumeric() && !is_enclosed(c) {
            ascii = false;
        } else {
            return false;
        }
    }
    if ascii {
        return true;
    }
    lexes_as_identifier(text, text)
}

/// Whether `text` lexes as exactly one identifier, spelled `spelling`. Only
/// the answer is used; nothing of the lexed stream is emitted.
///
/// rustc's `Ident::new` accepts a non-ASCII text only if it is an
/// identifier; other hosts of proc macros (an editor's expansion server)
/// accept any non-ASCII text there. Asked after `Ident::new` has accepted
/// the text, with its spelling (in normal form C under rustc, as the lexer
/// spells it too), this refuses under such a host what rustc refuses, and
/// under rustc it accepts everything, without a lexer error: the text is an
/// identifier. It must not be asked first, where rustc's lexer would report
/// its own errors on the text into the user's build.
fn lexes_as_identifier(text: &str, spelling: &str) -> bool {
    let mut trees = match TokenStream::from_str(text) {
        Ok(stream) => stream.into_iter(),
        Err(_) => return false,
    };
    match (trees.next(), trees.next()) {
        // A raw identifier lexes from `r#` and a name, which `Ident::new`
        // refuses.
        (Some(TokenTree::Ident(ident)), None) => {
            let lexed = ident.to_string();
            lexed == spelling && !lexed.starts_with("r#")
        }
        _ => false,
    }
}

/// The circled and squared Latin letters: letters to `char`, symbols (some of
/// them emoji) to the lexer.
fn is_enclosed(c: char) -> bool {
    matches!(c, '\u{24B6}'..='\u{24E9}' | '\u{1F130}'..='\u{1F189}')
}
