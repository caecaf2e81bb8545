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

use crate::shared::internal_error;
use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::ffi::c_void;
use std::fmt::Write as _;
use std::panic::{self, AssertUnwindSafe};
use std::str::FromStr;
use std::{ptr, slice, str};

/// Whether a panic would abort the compiler: the adapter then reports every
/// failure as a `compile_error!` and checks texts before `proc_macro` can
/// panic on them. The code that does so is compiled only there
/// (`#[cfg(panic = "abort")]`), so that the build most users make does not
/// type-check it; the identifier callback tests this constant instead.
const PANIC_ABORTS: bool = cfg!(panic = "abort");

const IDENT: u8 = 0;
const RAW_IDENT: u8 = 1;
const PUNCT: u8 = 2;
const LITERAL: u8 = 3;
const GROUP_OPEN: u8 = 4;
const GROUP_CLOSE: u8 = 5;
const INPUT_TREE: u8 = 6;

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

    let mut result = CoreGuard::new();
    // SAFETY: every pointer handed over stays valid for the call: the input
    // records and text belong to `flat`, the host context to this frame.
    unsafe { abaq_derive_expand(derive, &input_stream, &host, &mut result.0) };

    // SAFETY (both arms): the core's output stays valid until
    // `abaq_derive_free`, which runs when `result` is dropped, after the
    // output has been converted or the message copied.
    let core = &result.0;
    match core.status {
        STATUS_OK => {
            let (records, text) = unsafe { stream_parts(&core.tokens) };
            rebuild(records, text, &flat)
        }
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

/// Owns the core's result and releases it when dropped.
struct CoreGuard(CoreResult);

impl CoreGuard {
    /// An empty result, for the core to fill.
    fn new() -> CoreGuard {
        CoreGuard(CoreResult {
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
        })
    }
}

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
    /// Flattens `input`, or says why its ids or text offsets do not fit the
    /// records.
    fn new(input: TokenStream) -> Result<Flattened, String> {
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
                        flat.text.replace_range(start..start + 2, "");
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

/// Builds the output token stream from the core's records. Malformed records
/// are a fault of the core and end the invocation with an internal error.
///
/// This runs unoptimised in most builds (cargo builds proc macros at
/// opt-level 0), where every call of generic or inlinable code, much of
/// `proc_macro`'s client included, is a call that runs as written. So the
/// loop does little per record, and little of it through such calls: the
/// text is checked as UTF-8 once, the call-site span is fetched once, all
/// levels share one list of trees (each group moving its trees off the end
/// with `TakeTail`), and identifiers and literals are made once per text and
/// cloned with a new span after that (a clone copies a few handles; making
/// one hashes and interns its text, or has the compiler lex it). A record's
/// text is compared with the cached one as bytes, and sliced as a `str` only
/// when it is new. Each tree is pushed where it is made: at opt-level 0
/// every move of a tree is a copy through the stack, and a copy read back
/// right after it was written stalls. No `?`: each one is a call at
/// opt-level 0.
fn rebuild(records: &[Record], text: &[u8], flat: &Flattened) -> Result<TokenStream, String> {
    let trees = &flat.trees[..];
    if str::from_utf8(text).is_err() {
        return Err(internal_error("the output text is not UTF-8"));
    }
    let call_site = Span::call_site();
    // The trees of every open level, outermost first; `open` holds, for each
    // open group, its record and where its trees start.
    let mut built: Vec<TokenTree> = Vec::with_capacity(records.len());
    let mut open: Vec<(Record, usize)> = Vec::new();
    // Identifiers and literals made so far, each under the record whose text
    // made it, and for each cache slot the number of the last one made with
    // a text of that slot (0 for none).
    let mut idents: Vec<(Record, Ident)> = Vec::new();
    let mut literals: Vec<(Record, Literal)> = Vec::new();
    let mut ident_slots = [0u16; CACHE_SLOTS];
    let mut literal_slots = [0u16; CACHE_SLOTS];
    let mut index = 0;
    while index < records.len() {
        let record = &records[index];
        index += 1;
        let span = if record.span == 0 {
            call_site
        } else {
            match trees.get(record.span as usize - 1) {
                Some(tree) => tree.span(),
                None if record.kind == INPUT_TREE => {
                    return Err(internal_error(&format!(
                        "input tree {} does not exist",
                        record.span
                    )))
                }
                None => {
                    return Err(internal_error(&format!(
                        "span id {} does not exist",
                        record.span
                    )))
                }
            }
        };
        match record.kind {
            IDENT => {
                let slot = match cache_slot(record, text) {
                    Some(slot) => slot,
                    None => return Err(outside_text()),
                };
                let at = ident_slots[slot] as usize;
                let cached = if at == 0 {
                    None
                } else {
                    let (made, ident) = &idents[at - 1];
                    if same_text(made, record, text) {
                        Some(ident.clone())
                    } else {
                        None
                    }
                };
                match cached {
                    Some(mut ident) => {
                        ident.set_span(span);
                        built.push(TokenTree::Ident(ident));
                    }
                    None => {
                        let name = match slice_text(record, text) {
                            Some(name) => name,
                            None => return Err(outside_text()),
                        };
                        #[cfg(panic = "abort")]
                        if !flat.may_be_identifier(name) {
                            return Err(invalid_identifier(name));
                        }
                        let ident = Ident::new(name, span);
                        if idents.len() < u16::MAX as usize {
                            idents.push((*record, ident.clone()));
                            ident_slots[slot] = idents.len() as u16;
                        }
                        built.push(TokenTree::Ident(ident));
                    }
                }
            }
            PUNCT => {
                let spacing = match record.aux {
                    ALONE => Spacing::Alone,
                    JOINT => Spacing::Joint,
                    other => return Err(internal_error(&format!("unknown spacing {}", other))),
                };
                let at = record.text_offset as usize;
                let ch = if record.text_len == 1 && at < text.len() && text[at] < 0x80 {
                    text[at] as char
                } else {
                    let mut chars = match slice_text(record, text) {
                        Some(source) => source.chars(),
                        None => return Err(outside_text()),
                    };
                    match (chars.next(), chars.next()) {
                        (Some(ch), None) => ch,
                        _ => {
                            return Err(internal_error(
                                "a punctuation record does not hold exactly one character",
                            ))
                        }
                    }
                };
                #[cfg(panic = "abort")]
                if !is_punct(ch) {
                    return Err(format!("unsupported character `{:?}`", ch));
                }
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(span);
                built.push(TokenTree::Punct(punct));
            }
            GROUP_OPEN => open.push((*record, built.len())),
            GROUP_CLOSE => {
                let (group_open, start) = match open.pop() {
                    Some(level) => level,
                    None => return Err(internal_error("a group close record without an open one")),
                };
                let delimiter = match group_open.aux {
                    PARENTHESIS => Delimiter::Parenthesis,
                    BRACE => Delimiter::Brace,
                    BRACKET => Delimiter::Bracket,
                    NONE => Delimiter::None,
                    other => return Err(internal_error(&format!("unknown delimiter {}", other))),
                };
                let inner = TokenStream::from_iter(TakeTail::new(&mut built, start));
                let mut group = Group::new(delimiter, inner);
                group.set_span(if group_open.span == 0 {
                    call_site
                } else {
                    match trees.get(group_open.span as usize - 1) {
                        Some(tree) => tree.span(),
                        None => {
                            return Err(internal_error(&format!(
                                "span id {} does not exist",
                                group_open.span
                            )))
                        }
                    }
                });
                built.push(TokenTree::Group(group));
            }
            LITERAL => {
                let slot = match cache_slot(record, text) {
                    Some(slot) => slot,
                    None => return Err(outside_text()),
                };
                let at = literal_slots[slot] as usize;
                let cached = if at == 0 {
                    None
                } else {
                    let (made, literal) = &literals[at - 1];
                    if same_text(made, record, text) {
                        Some(literal.clone())
                    } else {
                        None
                    }
                };
                let mut literal = match cached {
                    Some(literal) => literal,
                    None => {
                        let source = match slice_text(record, text) {
                            Some(source) => source,
                            None => return Err(outside_text()),
                        };
                        #[cfg(panic = "abort")]
                        let parsed = if lexes_to_its_end(source) {
                            source.parse::<Literal>().map_err(|_| ())
                        } else {
                            Err(())
                        };
                        #[cfg(not(panic = "abort"))]
                        let parsed = source.parse::<Literal>().map_err(|_| ());
                        match parsed {
                            Ok(literal) => {
                                if literals.len() < u16::MAX as usize {
                                    literals.push((*record, literal.clone()));
                                    literal_slots[slot] = literals.len() as u16;
                                }
                                literal
                            }
                            Err(()) => {
                                return Err(internal_error(&format!(
                                    "invalid literal {:?}",
                                    source
                                )))
                            }
                        }
                    }
                };
                literal.set_span(span);
                built.push(TokenTree::Literal(literal));
            }
            RAW_IDENT => {
                let name = match slice_text(record, text) {
                    Some(name) => name,
                    None => return Err(outside_text()),
                };
                #[cfg(panic = "abort")]
                {
                    if !flat.may_be_identifier(name) {
                        return Err(invalid_identifier(name));
                    }
                    if matches!(name, "_" | "self" | "Self" | "super" | "crate") {
                        return Err(format!("`{}` cannot be a raw identifier", name));
                    }
                }
                built.push(TokenTree::Ident(Ident::new_raw(name, span)));
            }
            INPUT_TREE => {
                if record.span == 0 {
                    return Err(internal_error("input tree 0 does not exist"));
                }
                // The span lookup above has found the tree.
                built.push(trees[record.span as usize - 1].clone());
            }
            other => return Err(internal_error(&format!("unknown record kind {}", other))),
        }
    }
    if !open.is_empty() {
        return Err(internal_error("a group open record without a close one"));
    }
    Ok(TokenStream::from_iter(TakeTail::new(&mut built, 0)))
}

/// Moves the trees from `start` on out of a list, for `TokenStream` to
/// collect: the list is cut to `start` at once, and its trees are read in
/// place, one by one, by `for_each`, the one method that `proc_macro`'s
/// collection calls (and `fold`, which it could). At opt-level 0 that is a
/// pointer comparison and a read per tree, where `Vec::drain` and the
/// default `for_each` would add half a dozen calls, each a copy of the tree.
struct TakeTail<'a> {
    next: *const TokenTree,
    end: *const TokenTree,
    _list: std::marker::PhantomData<&'a mut Vec<TokenTree>>,
}

impl<'a> TakeTail<'a> {
    fn new(list: &'a mut Vec<TokenTree>, start: usize) -> TakeTail<'a> {
        let len = list.len();
        let start = start.min(len);
        // SAFETY: the trees from `start` to `len` stay where they are, now
        // owned by the returned value alone; `start <= len` keeps both
        // pointers within the list.
        unsafe {
            list.set_len(start);
            let base = list.as_ptr();
            TakeTail {
                next: base.add(start),
                end: base.add(len),
                _list: std::marker::PhantomData,
            }
        }
    }
}

impl Iterator for TakeTail<'_> {
    type Item = TokenTree;

    fn next(&mut self) -> Option<TokenTree> {
        if self.next == self.end {
            return None;
        }
        // SAFETY: `next` points at a tree that this value owns and has not
        // read yet.
        unsafe {
            let tree = ptr::read(self.next);
            self.next = self.next.add(1);
            Some(tree)
        }
    }

    fn size_hint(&self) -> (usize, Option<usize>) {
        let len = (self.end as usize - self.next as usize) / std::mem::size_of::<TokenTree>();
        (len, Some(len))
    }

    fn for_each<F: FnMut(TokenTree)>(mut self, mut f: F) {
        while self.next != self.end {
            // SAFETY: as in `fold`.
            unsafe {
                let tree = ptr::read(self.next);
                self.next = self.next.add(1);
                f(tree);
            }
        }
    }

    fn fold<B, F: FnMut(B, TokenTree) -> B>(mut self, init: B, mut f: F) -> B {
        let mut accumulated = init;
        while self.next != self.end {
            // SAFETY: as in `next`; `next` moves past the tree before `f`
            // runs, so a panic in `f` leaves it owned by no one twice.
            unsafe {
                let tree = ptr::read(self.next);
                self.next = self.next.add(1);
                accumulated = f(accumulated, tree);
            }
        }
        accumulated
    }
}

impl Drop for TakeTail<'_> {
    /// Drops the trees that were not read.
    fn drop(&mut self) {
        while self.next != self.end {
            // SAFETY: as in `next`.
            unsafe {
                let tree = ptr::read(self.next);
                self.next = self.next.add(1);
                drop(tree);
            }
        }
    }
}

/// Slots of the identifier and literal caches of `rebuild`: a text goes to
/// one slot and displaces what was there. A slot is a `u16`, so that the
/// tables start as one `memset` however large they are.
const CACHE_SLOTS: usize = 256;

/// The cache slot of the text of `record`, from its length and its first
/// and last bytes; `None` if the text lies outside `text`.
#[inline(always)]
fn cache_slot(record: &Record, text: &[u8]) -> Option<usize> {
    let start = record.text_offset as usize;
    let len = record.text_len as usize;
    if start > text.len() || len > text.len() - start {
        return None;
    }
    if len == 0 {
        return Some(0);
    }
    Some((len ^ (text[start] as usize) << 2 ^ (text[start + len - 1] as usize) << 5) % CACHE_SLOTS)
}

/// Whether two records in bounds of `text` have the same text.
#[inline(always)]
fn same_text(a: &Record, b: &Record, text: &[u8]) -> bool {
    if a.text_len != b.text_len {
        return false;
    }
    let (a, b, len) = (
        a.text_offset as usize,
        b.text_offset as usize,
        a.text_len as usize,
    );
    text[a..a + len] == text[b..b + len]
}

/// The text of `record` in the output text, valid UTF-8 as a whole: `None`
/// if its range lies outside or does not start and end on character
/// boundaries.
fn slice_text<'t>(record: &Record, text: &'t [u8]) -> Option<&'t str> {
    let start = record.text_offset as usize;
    let bytes = text.get(start..start.checked_add(record.text_len as usize)?)?;
    str::from_utf8(bytes).ok()
}

fn outside_text() -> String {
    internal_error("a record's text lies outside the text buffer")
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
/// panic, caught here; its message is kept in the context for the core. A
/// non-ASCII text that Ident::new accepts must also lex as that identifier
/// (`lexes_as_identifier`), or it is refused with the same message. Where
/// panics abort, the text is judged beforehand (`is_identifier`) and a refusal
/// carries the same message.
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
fn invalid_identifier(text: &str) -> String {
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
fn is_identifier(text: &str) -> bool {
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

#[cfg(panic = "abort")]
impl Flattened {
    /// Whether `text` may be an identifier of the output: the text of one of
    /// the input's identifiers, or text that `is_identifier` accepts.
    fn may_be_identifier(&self, text: &str) -> bool {
        if text.is_ascii() {
            return is_identifier(text);
        }
        let input = self.text.as_bytes();
        let found = self.records.iter().any(|record| {
            (record.kind == IDENT || record.kind == RAW_IDENT)
                && input
                    .get(record.text_offset as usize..)
                    .and_then(|rest| rest.get(..record.text_len as usize))
                    == Some(text.as_bytes())
        });
        found || is_identifier(text)
    }
}

/// The characters that `Punct::new` takes.
#[cfg(panic = "abort")]
fn is_punct(c: char) -> bool {
    matches!(
        c,
        '=' | '<'
            | '>'
            | '!'
            | '~'
            | '+'
            | '-'
            | '*'
            | '/'
            | '%'
            | '^'
            | '&'
            | '|'
            | '@'
            | '.'
            | ','
            | ';'
            | ':'
            | '#'
            | '$'
            | '?'
            | '\''
    )
}

/// Whether the compiler's lexer reads `text`, a literal's text, to its end
/// without an error that stops it, as an unterminated string, character or
/// block comment does (`Literal::from_str` panics then). Refuses some texts
/// that are not literals anyway; accepts every literal's text.
#[cfg(panic = "abort")]
fn lexes_to_its_end(text: &str) -> bool {
    let text = text.strip_prefix('-').unwrap_or(text);
    let bytes = text.as_bytes();
    let quote = match bytes.iter().position(|&b| b == b'"' || b == b'\'') {
        Some(quote) => quote,
        // A number: only a block comment, or `r#` that starts no raw
        // identifier (a raw string without its quote), could stop the lexer.
        None => return !text.bytes().any(|b| b == b'/' || b == b'#'),
    };
    let (prefix, body) = (&text[..quote], &bytes[quote + 1..]);
    let end = if bytes[quote] == b'\'' {
        match prefix {
            "" | "b" => character_end(body),
            _ => None,
        }
    } else {
        match prefix {
            "" | "b" | "c" => string_end(body),
            // A raw string: `r`, `br` or `cr`, then at most 255 `#`.
            _ => match ["r", "br", "cr"]
                .iter()
                .find_map(|raw| prefix.strip_prefix(raw))
            {
                Some(hashes) if hashes.len() <= 255 && hashes.bytes().all(|b| b == b'#') => {
                    raw_string_end(body, hashes.len())
                }
                _ => None,
            },
        }
    };
    match end {
        Some(end) => body[end..]
            .iter()
            .all(|&b| b == b'_' || b.is_ascii_alphanumeric()),
        None => false,
    }
}

/// Where the string that `body` continues ends: just past its closing quote.
#[cfg(panic = "abort")]
fn string_end(body: &[u8]) -> Option<usize> {
    let mut i = 0;
    while i < body.len() {
        match body[i] {
            b'\\' => i += 2,
            b'"' => return Some(i + 1),
            _ => i += 1,
        }
    }
    None
}

/// Where the raw string with `hashes` hashes that `body` continues ends.
#[cfg(panic = "abort")]
fn raw_string_end(body: &[u8], hashes: usize) -> Option<usize> {
    (0..body.len()).find_map(|i| {
        let close = body.get(i + 1..i + 1 + hashes)?;
        (body[i] == b'"' && close.iter().all(|&b| b == b'#')).then(|| i + 1 + hashes)
    })
}

/// Where the character literal that `body` continues ends: one character and
/// the quote, or an escape read the way the lexer reads it.
#[cfg(panic = "abort")]
fn character_end(body: &[u8]) -> Option<usize> {
    if body.first() != Some(&b'\\') {
        let first = str::from_utf8(body).ok()?.chars().next()?;
        let width = first.len_utf8();
        return (first != '\'' && body.get(width) == Some(&b'\'')).then(|| width + 1);
    }
    let mut i = 0;
    while i < body.len() {
        match body[i] {
            b'\'' => return Some(i + 1),
            b'/' | b'\n' => return None,
            b'\\' => i += 2,
            _ => i += 1,
        }
    }
    None
}
