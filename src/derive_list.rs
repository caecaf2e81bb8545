//! The Rust reader of the core's derive list, `src/derive_list.hpp`, whose
//! head gives the grammar it holds the list to. Two test crates use it: the
//! adapter's unit tests (`src/shared.rs`) and the compile tests
//! (`tests/rust/tests/compile.rs`, through `#[path]`). A text that breaks the
//! grammar is an error, not a shorter list.

/// The orders of checks of the list (`CheckOrder` in `impl_context.hpp`): the checks before a
/// derive's generator, which say whether it reads the trait crate's path
/// and whether it takes newtypes only.
pub const CHECK_ORDERS: [&str; 4] = ["PathThenShape", "ShapeThenPath", "ShapeOnly", "PathOnly"];

/// One row of the derive list, `ABAQ_DERIVE(name, generator, description,
/// checks)`: the fields the readers use.
#[derive(Debug, Clone, PartialEq)]
pub struct Row {
    /// The derive as the compiler names it.
    pub name: String,
    /// One of `CHECK_ORDERS`.
    pub checks: String,
}

impl Row {
    /// Whether the derive is in the named set of derives: `all`, `path`
    /// (reads the trait crate's path, the helper attribute), `shape` (checks
    /// the item's shape), `newtype` (takes newtypes only) or a check order's name;
    /// `None` for a name that is no set.
    pub fn in_set(&self, set: &str) -> Option<bool> {
        let checks = self.checks.as_str();
        Some(match set {
            "all" => true,
            "path" => checks != "ShapeOnly",
            "shape" => checks != "PathOnly",
            "newtype" => checks == "ShapeOnly" || checks == "ShapeThenPath",
            _ if CHECK_ORDERS.contains(&set) => checks == set,
            _ => return None,
        })
    }
}

/// The rows of the derive list in `text` (the whole of `derive_list.hpp`), in
/// order; an error names the first place where the text leaves the grammar.
pub fn rows(text: &str) -> Result<Vec<Row>, String> {
    const HEAD: &str = "#define ABAQ_DERIVE_LIST";
    let mut lines = text.lines().zip(1..);
    let (head, number) = lines
        .by_ref()
        .find(|(line, _)| line.starts_with(HEAD))
        .ok_or_else(|| format!("no line `{} \\`", HEAD))?;
    let gap = head[HEAD.len()..].trim_end().strip_suffix('\\');
    if !matches!(gap, Some(gap) if gap.trim().is_empty()) {
        return Err(format!("line {}: `{}` then `\\` alone", number, HEAD));
    }

    // The list's lines: each ends in `\` but the last.
    let mut tokens = Vec::new();
    loop {
        let (line, number) = lines.next().ok_or("the list's last line ends in `\\`")?;
        let line = line.trim_end();
        let body = line.strip_suffix('\\');
        lex(body.unwrap_or(line), number, &mut tokens)?;
        if body.is_none() {
            break;
        }
    }

    let mut rows = Vec::new();
    let mut list = Tokens {
        tokens: &tokens,
        next: 0,
    };
    while list.next < tokens.len() {
        let line = tokens[list.next].line;
        let fault = |what: String| format!("line {}: {}", line, what);
        if list.take(Kind::Ident, "`ABAQ_DERIVE`")? != "ABAQ_DERIVE" {
            return Err(fault("`ABAQ_DERIVE` expected".to_owned()));
        }
        list.take(Kind::Open, "`(`")?;
        let name = list.take(Kind::Ident, "the derive's name")?;
        list.take(Kind::Comma, "`,` after the name")?;
        list.take(Kind::Ident, "the generator")?;
        list.take(Kind::Comma, "`,` after the generator")?;
        list.take(Kind::Str, "the description, a string literal")?;
        while list.peek() == Some(Kind::Str) {
            list.next += 1;
        }
        list.take(Kind::Comma, "`,` after the description")?;
        let checks = list.take(Kind::Ident, "the checks")?;
        list.take(Kind::Close, "`)` after the checks")?;
        if !CHECK_ORDERS.contains(&checks) {
            return Err(fault(format!(
                "checks `{}` of {}: not one of {:?}",
                checks, name, CHECK_ORDERS
            )));
        }
        if rows.iter().any(|row: &Row| row.name == name) {
            return Err(fault(format!("{} listed twice", name)));
        }
        rows.push(Row {
            name: name.to_owned(),
            checks: checks.to_owned(),
        });
    }
    if rows.is_empty() {
        return Err(format!("line {}: the list has no row", number));
    }
    Ok(rows)
}

#[derive(Debug, Clone, Copy, PartialEq)]
enum Kind {
    Ident,
    Str,
    Open,
    Close,
    Comma,
}

struct Token<'a> {
    kind: Kind,
    text: &'a str,
    line: usize,
}

/// The list's tokens, read from `next` on.
struct Tokens<'t, 'a> {
    tokens: &'t [Token<'a>],
    next: usize,
}

impl<'a> Tokens<'_, 'a> {
    fn peek(&self) -> Option<Kind> {
        self.tokens.get(self.next).map(|t| t.kind)
    }

    /// The next token's text, which must be of kind `kind` (`what`, for the
    /// error).
    fn take(&mut self, kind: Kind, what: &str) -> Result<&'a str, String> {
        match self.tokens.get(self.next) {
            Some(t) if t.kind == kind => {
                self.next += 1;
                Ok(t.text)
            }
            Some(t) => Err(format!(
                "line {}: {} expected, found `{}`",
                t.line, what, t.text
            )),
            None => Err(format!("{} expected, found the list's end", what)),
        }
    }
}

/// Adds the tokens of line `line` of the list, `rest`, to `out`.
fn lex<'a>(mut rest: &'a str, line: usize, out: &mut Vec<Token<'a>>) -> Result<(), String> {
    loop {
        rest = rest.trim_start_matches([' ', '\t']);
        let c = match rest.chars().next() {
            Some(c) => c,
            None => return Ok(()),
        };
        let len = match c {
            '(' | ')' | ',' => 1,
            // A literal without escapes: its closing quote is the first
            // quote or backslash after the opening one.
            '"' => match rest[1..].find(['"', '\\']) {
                Some(end) if rest[1 + end..].starts_with('"') => end + 2,
                _ => {
                    return Err(format!(
                        "line {}: a string literal unclosed or with an escape",
                        line
                    ))
                }
            },
            c if c == '_' || c.is_ascii_alphabetic() => rest
                .find(|c: char| !(c == '_' || c.is_ascii_alphanumeric()))
                .unwrap_or(rest.len()),
            _ => return Err(format!("line {}: `{}` is no token of the list", line, c)),
        };
        let kind = match c {
            '(' => Kind::Open,
            ')' => Kind::Close,
            ',' => Kind::Comma,
            '"' => Kind::Str,
            _ => Kind::Ident,
        };
        out.push(Token {
            kind,
            text: &rest[..len],
            line,
        });
        rest = &rest[len..];
    }
}
