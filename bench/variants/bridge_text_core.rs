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
//! Nothing unwinds across the boundary: the core catches its exceptions, and
//! the identifier callback catches its panics. The core's result is released
//! with `abaq_derive_free` on every path, including a panic while converting.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::ffi::c_void;
use std::panic::{self, AssertUnwindSafe};
use std::{ptr, slice, str};

const IDENT: u8 = 0;
const RAW_IDENT: u8 = 1;
const PUNCT: u8 = 2;
const LITERAL: u8 = 3;
const GROUP_OPEN: u8 = 4;
const GROUP_CLOSE: u8 = 5;
const INPUT_TREE: u8 = 6;
const TEXT: u8 = 7;

const ALONE: u8 = 0;
const JOINT: u8 = 1;

const PARENTHESIS: u8 = 0;
const BRACE: u8 = 1;
const BRACKET: u8 = 2;
const NONE: u8 = 3;

const STATUS_OK: i32 = 0;
const STATUS_ABORT: i32 = 1;

#[repr(C)]
#[derive(Clone, Copy)]
struct Record {
    kind: u8,
    aux: u8,
    reserved: u16,
    span: u32,
    text_offset: u32,
    text_len: u32,
}

#[repr(C)]
struct Stream {
    records: *const Record,
    record_count: usize,
    text: *const u8,
    text_len: usize,
}

type MakeIdent = unsafe extern "C" fn(
    context: *mut c_void,
    text: *const u8,
    text_len: usize,
    span: u32,
    message: *mut *const u8,
    message_len: *mut usize,
) -> i32;

#[repr(C)]
struct Host {
    context: *mut c_void,
    make_ident: MakeIdent,
}

#[repr(C)]
struct CoreResult {
    status: i32,
    tokens: Stream,
    message: *const u8,
    message_len: usize,
    internal: *mut c_void,
}

extern "C" {
    fn abaq_derive_expand(
        derive: u32,
        input: *const Stream,
        host: *const Host,
        result: *mut CoreResult,
    );
    fn abaq_derive_free(result: *mut CoreResult);
}

/// Runs derive number `derive` of the core on `input`. An abort of the core
/// becomes a panic with its message, which rustc reports as the derive's error.
pub(crate) fn expand(derive: u32, input: TokenStream) -> TokenStream {
    let flat = Flattened::new(input);
    let input_stream = Stream {
        records: flat.records.as_ptr(),
        record_count: flat.records.len(),
        text: flat.text.as_ptr(),
        text_len: flat.text.len(),
    };
    let mut context = HostContext {
        trees: &flat.trees,
        message: String::new(),
    };
    let host = Host {
        context: &mut context as *mut HostContext as *mut c_void,
        make_ident,
    };

    let mut result = CoreGuard(CoreResult {
        status: STATUS_OK,
        tokens: Stream {
            records: ptr::null(),
            record_count: 0,
            text: ptr::null(),
            text_len: 0,
        },
        message: ptr::null(),
        message_len: 0,
        internal: ptr::null_mut(),
    });
    // SAFETY: every pointer handed over stays valid for the call: the input
    // records and text belong to `flat`, the host context to this frame.
    unsafe { abaq_derive_expand(derive, &input_stream, &host, &mut result.0) };

    match result.0.status {
        STATUS_OK => {
            // SAFETY: the core's output stays valid until `abaq_derive_free`,
            // which runs when `result` is dropped, after the conversion.
            let (records, text) = unsafe { stream_parts(&result.0.tokens) };
            rebuild(records, text, &flat.trees)
        }
        STATUS_ABORT => {
            // SAFETY: as above; the message is copied before it is released.
            let message = unsafe { bytes(result.0.message, result.0.message_len) };
            let message = String::from_utf8_lossy(message).into_owned();
            drop(result);
            panic!("{}", message);
        }
        status => {
            drop(result);
            panic!(
                "abaq-derive internal error: the core returned unknown status {}",
                status
            );
        }
    }
}

/// Owns the core's result and releases it when dropped.
struct CoreGuard(CoreResult);

impl Drop for CoreGuard {
    fn drop(&mut self) {
        // SAFETY: the result was filled by `abaq_derive_expand` (or is still
        // zeroed, which `abaq_derive_free` accepts) and is released only here.
        unsafe { abaq_derive_free(&mut self.0) };
    }
}

/// The input in record form, with the original trees kept under their ids
/// (tree `k` at index `k - 1`).
struct Flattened {
    records: Vec<Record>,
    text: String,
    trees: Vec<TokenTree>,
}

impl Flattened {
    fn new(input: TokenStream) -> Flattened {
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
                    let (_, id) = stack.pop().expect("the stack is not empty here");
                    if id != 0 {
                        flat.push(GROUP_CLOSE, 0, id, "");
                    }
                    continue;
                }
            };
            let id = u32::try_from(flat.trees.len() + 1)
                .expect("abaq-derive: too many tokens in the input");
            match &tree {
                TokenTree::Ident(ident) => {
                    let text = ident.to_string();
                    match text.strip_prefix("r#") {
                        Some(name) => flat.push(RAW_IDENT, 0, id, name),
                        None => flat.push(IDENT, 0, id, &text),
                    }
                }
                TokenTree::Punct(punct) => {
                    let spacing = match punct.spacing() {
                        Spacing::Alone => ALONE,
                        Spacing::Joint => JOINT,
                    };
                    let mut buf = [0u8; 4];
                    flat.push(PUNCT, spacing, id, punct.as_char().encode_utf8(&mut buf));
                }
                TokenTree::Literal(literal) => flat.push(LITERAL, 0, id, &literal.to_string()),
                TokenTree::Group(group) => {
                    let delimiter = match group.delimiter() {
                        Delimiter::Parenthesis => PARENTHESIS,
                        Delimiter::Brace => BRACE,
                        Delimiter::Bracket => BRACKET,
                        Delimiter::None => NONE,
                    };
                    flat.push(GROUP_OPEN, delimiter, id, "");
                    stack.push((group.stream().into_iter(), id));
                }
            }
            flat.trees.push(tree);
        }
        flat
    }

    fn push(&mut self, kind: u8, aux: u8, span: u32, text: &str) {
        let text_offset =
            u32::try_from(self.text.len()).expect("abaq-derive: the input text is too long");
        let text_len = u32::try_from(text.len()).expect("abaq-derive: the input text is too long");
        self.text.push_str(text);
        self.records.push(Record {
            kind,
            aux,
            reserved: 0,
            span,
            text_offset,
            text_len,
        });
    }
}

/// Builds the output token stream from the core's records. Malformed records
/// are a fault of the core and panic.
fn rebuild(records: &[Record], text: &[u8], trees: &[TokenTree]) -> TokenStream {
    // One level per open group: the output so far, and the open record.
    let mut stack: Vec<(Level, Record)> = Vec::new();
    let mut current = Level::default();
    for record in records {
        let tree = match record.kind {
            TEXT => {
                let source = record_text(record, text);
                match source.parse::<TokenStream>() {
                    Ok(stream) => current.push_stream(stream),
                    Err(_) => internal_error(&format!("text that does not lex: {:?}", source)),
                }
                continue;
            }
            IDENT => TokenTree::Ident(Ident::new(
                record_text(record, text),
                span_of(record.span, trees),
            )),
            RAW_IDENT => TokenTree::Ident(Ident::new_raw(
                record_text(record, text),
                span_of(record.span, trees),
            )),
            PUNCT => {
                let spacing = match record.aux {
                    ALONE => Spacing::Alone,
                    JOINT => Spacing::Joint,
                    other => internal_error(&format!("unknown spacing {}", other)),
                };
                let mut chars = record_text(record, text).chars();
                let ch = match (chars.next(), chars.next()) {
                    (Some(ch), None) => ch,
                    _ => internal_error("a punctuation record does not hold exactly one character"),
                };
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(span_of(record.span, trees));
                TokenTree::Punct(punct)
            }
            LITERAL => {
                let source = record_text(record, text);
                let mut literal = match source.parse::<Literal>() {
                    Ok(literal) => literal,
                    Err(_) => internal_error(&format!("invalid literal {:?}", source)),
                };
                literal.set_span(span_of(record.span, trees));
                TokenTree::Literal(literal)
            }
            GROUP_OPEN => {
                stack.push((std::mem::take(&mut current), *record));
                continue;
            }
            GROUP_CLOSE => {
                let (outer, open) = match stack.pop() {
                    Some(level) => level,
                    None => internal_error("a group close record without an open one"),
                };
                let delimiter = match open.aux {
                    PARENTHESIS => Delimiter::Parenthesis,
                    BRACE => Delimiter::Brace,
                    BRACKET => Delimiter::Bracket,
                    NONE => Delimiter::None,
                    other => internal_error(&format!("unknown delimiter {}", other)),
                };
                let inner = std::mem::replace(&mut current, outer).finish();
                let mut group = Group::new(delimiter, inner);
                group.set_span(span_of(open.span, trees));
                TokenTree::Group(group)
            }
            INPUT_TREE => match record
                .span
                .checked_sub(1)
                .and_then(|index| trees.get(index as usize))
            {
                Some(tree) => tree.clone(),
                None => internal_error(&format!("input tree {} does not exist", record.span)),
            },
            other => internal_error(&format!("unknown record kind {}", other)),
        };
        current.trees.push(tree);
    }
    if !stack.is_empty() {
        internal_error("a group open record without a close one");
    }
    current.finish()
}

/// The output of one level: streams already made (text runs, and the trees
/// before them joined into one), and the trees after the last of them.
#[derive(Default)]
struct Level {
    streams: Vec<TokenStream>,
    trees: Vec<TokenTree>,
}

impl Level {
    fn push_stream(&mut self, stream: TokenStream) {
        if !self.trees.is_empty() {
            let trees = std::mem::take(&mut self.trees);
            self.streams.push(trees.into_iter().collect());
        }
        self.streams.push(stream);
    }

    fn finish(mut self) -> TokenStream {
        if self.streams.is_empty() {
            return self.trees.into_iter().collect();
        }
        if !self.trees.is_empty() {
            let trees = std::mem::take(&mut self.trees);
            self.streams.push(trees.into_iter().collect());
        }
        if self.streams.len() == 1 {
            return self.streams.pop().unwrap_or_default();
        }
        self.streams.into_iter().collect()
    }
}

/// The span of span id `id`: the call site for 0, else the span of input tree
/// `id`.
fn span_of(id: u32, trees: &[TokenTree]) -> Span {
    if id == 0 {
        return Span::call_site();
    }
    match trees.get(id as usize - 1) {
        Some(tree) => tree.span(),
        None => internal_error(&format!("span id {} does not exist", id)),
    }
}

fn record_text<'t>(record: &Record, text: &'t [u8]) -> &'t str {
    let start = record.text_offset as usize;
    let bytes = start
        .checked_add(record.text_len as usize)
        .and_then(|end| text.get(start..end))
        .unwrap_or_else(|| internal_error("a record's text lies outside the text buffer"));
    match str::from_utf8(bytes) {
        Ok(text) => text,
        Err(_) => internal_error("a record's text is not UTF-8"),
    }
}

fn internal_error(what: &str) -> ! {
    panic!("abaq-derive internal error: {}", what)
}

/// The records and text of a stream filled by the core.
///
/// # Safety
/// The stream's pointers must be valid for their lengths (or the lengths zero)
/// for as long as the returned slices are used.
unsafe fn stream_parts(stream: &Stream) -> (&[Record], &[u8]) {
    let records = if stream.record_count == 0 {
        &[][..]
    } else {
        slice::from_raw_parts(stream.records, stream.record_count)
    };
    (records, bytes(stream.text, stream.text_len))
}

/// # Safety
/// `data` must be valid for `len` bytes, or `len` zero.
unsafe fn bytes<'a>(data: *const u8, len: usize) -> &'a [u8] {
    if len == 0 {
        &[]
    } else {
        slice::from_raw_parts(data, len)
    }
}

/// What the identifier callback needs: the input trees for spans, and the
/// buffer that holds the reason of the last refusal.
struct HostContext<'a> {
    trees: &'a [TokenTree],
    message: String,
}

/// Makes an identifier from `text` with the span of input tree `span` the way
/// rustc does, and reports whether that succeeded. A refusal is Ident::new's
/// panic, caught here; its message is kept in the context for the core.
unsafe extern "C" fn make_ident(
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
        let span = if span == 0 {
            Span::call_site()
        } else {
            match trees.get(span as usize - 1) {
                Some(tree) => tree.span(),
                None => return Err(format!("span id {} does not exist", span)),
            }
        };
        Ident::new(text, span);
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
