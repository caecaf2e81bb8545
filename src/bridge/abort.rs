//! The checks of `panic=abort` builds, where a panic of `proc_macro` would
//! take the compiler down: texts of the core's output that `Ident::new`,
//! `Ident::new_raw`, `Punct::new` or `Literal::from_str` would panic on are
//! refused before, with the message of that panic.

use super::ffi::{IDENT, RAW_IDENT};
use super::flatten::Flattened;
use super::ident::is_identifier;
use std::str;

/// Whether `Ident::new_raw` takes `name`, an identifier: not every one can
/// be raw.
pub(super) fn may_be_raw(name: &str) -> bool {
    !matches!(name, "_" | "self" | "Self" | "super" | "crate")
}

/// The message of `Ident::new_raw`'s panic on an identifier that cannot be
/// raw.
pub(super) fn not_raw(name: &str) -> String {
    format!("`{}` cannot be a raw identifier", name)
}

/// The message of `Punct::new`'s panic on `ch`.
pub(super) fn unsupported_character(ch: char) -> String {
    format!("unsupported character `{:?}`", ch)
}

impl Flattened {
    /// Whether `text` may be an identifier of the output: the text of one of
    /// the input's identifiers, or text that `is_identifier` accepts.
    pub(super) fn may_be_identifier(&self, text: &str) -> bool {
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
pub(super) fn is_punct(c: char) -> bool {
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
pub(super) fn lexes_to_its_end(text: &str) -> bool {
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
fn raw_string_end(body: &[u8], hashes: usize) -> Option<usize> {
    (0..body.len()).find_map(|i| {
        let close = body.get(i + 1..i + 1 + hashes)?;
        (body[i] == b'"' && close.iter().all(|&b| b == b'#')).then(|| i + 1 + hashes)
    })
}

/// Where the character literal that `body` continues ends: one character and
/// the quote, or an escape read the way the lexer reads it.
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
