//! The output token stream, rebuilt from the core's records.

#[cfg(panic = "abort")]
use super::abort;
use super::ffi::{
    Record, ALONE, BRACE, BRACKET, GROUP_CLOSE, GROUP_OPEN, IDENT, INPUT_TREE, JOINT, LITERAL,
    NONE, PARENTHESIS, PUNCT, RAW_IDENT,
};
use super::flatten::Flattened;
#[cfg(panic = "abort")]
use super::ident::invalid_identifier;
use super::spans::{self, Spans};
use super::{internal_error, outside_text};
use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::{ptr, str};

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
pub(super) fn rebuild(
    records: &[Record],
    text: &[u8],
    flat: &Flattened,
) -> Result<TokenStream, String> {
    if str::from_utf8(text).is_err() {
        return Err(internal_error("the output text is not UTF-8"));
    }
    let spans = Spans {
        trees: &flat.trees[..],
        call_site: Span::call_site(),
    };
    // The trees of every open level, outermost first; `open` holds, for each
    // open group, its record and where its trees start.
    let mut built: Vec<TokenTree> = Vec::with_capacity(records.len());
    let mut open: Vec<(Record, usize)> = Vec::new();
    let mut idents: Cache<Ident> = Cache::new();
    let mut literals: Cache<Literal> = Cache::new();
    let mut index = 0;
    while index < records.len() {
        let record = &records[index];
        index += 1;
        let span = match spans.get(record.span) {
            Some(span) => span,
            None if record.kind == INPUT_TREE => {
                return Err(internal_error(&format!(
                    "input tree {} does not exist",
                    record.span
                )))
            }
            None => return Err(internal_error(&spans::missing(record.span))),
        };
        match record.kind {
            IDENT => {
                let slot = match cache_slot(record, text) {
                    Some(slot) => slot,
                    None => return Err(outside_text()),
                };
                match idents.get(slot, record, text) {
                    Some(mut ident) => {
                        ident.set_span(span);
                        built.push(TokenTree::Ident(ident));
                    }
                    None => match identifier_text(record, text, flat) {
                        Ok(name) => {
                            let ident = Ident::new(name, span);
                            idents.keep(slot, record, &ident);
                            built.push(TokenTree::Ident(ident));
                        }
                        Err(message) => return Err(message),
                    },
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
                if !abort::is_punct(ch) {
                    return Err(abort::unsupported_character(ch));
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
                group.set_span(match spans.get(group_open.span) {
                    Some(span) => span,
                    None => return Err(internal_error(&spans::missing(group_open.span))),
                });
                built.push(TokenTree::Group(group));
            }
            LITERAL => {
                let slot = match cache_slot(record, text) {
                    Some(slot) => slot,
                    None => return Err(outside_text()),
                };
                let mut literal = match literals.get(slot, record, text) {
                    Some(literal) => literal,
                    None => {
                        let source = match slice_text(record, text) {
                            Some(source) => source,
                            None => return Err(outside_text()),
                        };
                        #[cfg(panic = "abort")]
                        if !abort::lexes_to_its_end(source) {
                            return Err(invalid_literal(source));
                        }
                        match source.parse::<Literal>() {
                            Ok(literal) => {
                                literals.keep(slot, record, &literal);
                                literal
                            }
                            Err(_) => return Err(invalid_literal(source)),
                        }
                    }
                };
                literal.set_span(span);
                built.push(TokenTree::Literal(literal));
            }
            RAW_IDENT => match identifier_text(record, text, flat) {
                Ok(name) => {
                    #[cfg(panic = "abort")]
                    if !abort::may_be_raw(name) {
                        return Err(abort::not_raw(name));
                    }
                    built.push(TokenTree::Ident(Ident::new_raw(name, span)));
                }
                Err(message) => return Err(message),
            },
            INPUT_TREE => {
                if record.span == 0 {
                    return Err(internal_error("input tree 0 does not exist"));
                }
                // The span lookup above has found the tree.
                built.push(spans.trees[record.span as usize - 1].clone());
            }
            other => return Err(internal_error(&format!("unknown record kind {}", other))),
        }
    }
    if !open.is_empty() {
        return Err(internal_error("a group open record without a close one"));
    }
    Ok(TokenStream::from_iter(TakeTail::new(&mut built, 0)))
}

/// The text of an identifier record, refused where panics abort unless it
/// may be an identifier (`Ident::new` and `Ident::new_raw` would panic).
fn identifier_text<'t>(
    record: &Record,
    text: &'t [u8],
    flat: &Flattened,
) -> Result<&'t str, String> {
    let name = match slice_text(record, text) {
        Some(name) => name,
        None => return Err(outside_text()),
    };
    #[cfg(panic = "abort")]
    if !flat.may_be_identifier(name) {
        return Err(invalid_identifier(name));
    }
    #[cfg(not(panic = "abort"))]
    let _ = flat;
    Ok(name)
}

fn invalid_literal(source: &str) -> String {
    internal_error(&format!("invalid literal {:?}", source))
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

/// Tokens made so far (identifiers or literals), each under the record whose
/// text made it, and for each slot the number of the last one made with a
/// text of that slot (0 for none). Holds at most `u16::MAX` tokens; texts
/// beyond that are made every time.
struct Cache<T> {
    made: Vec<(Record, T)>,
    slots: [u16; CACHE_SLOTS],
}

impl<T: Clone> Cache<T> {
    fn new() -> Cache<T> {
        Cache {
            made: Vec::new(),
            slots: [0; CACHE_SLOTS],
        }
    }

    /// A clone of the token made from the text of `record`, in `slot`, if
    /// it is the last one made there.
    #[inline(always)]
    fn get(&self, slot: usize, record: &Record, text: &[u8]) -> Option<T> {
        let at = self.slots[slot] as usize;
        if at == 0 {
            return None;
        }
        let (made, token) = &self.made[at - 1];
        if same_text(made, record, text) {
            Some(token.clone())
        } else {
            None
        }
    }

    /// Keeps `token`, made from the text of `record`, in `slot`.
    #[inline(always)]
    fn keep(&mut self, slot: usize, record: &Record, token: &T) {
        if self.made.len() < u16::MAX as usize {
            self.made.push((*record, token.clone()));
            self.slots[slot] = self.made.len() as u16;
        }
    }
}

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
