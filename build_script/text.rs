// Included by build.rs, whose top comment maps its files. Text is scanned
// with plain loops, and three conventions, each with a type of its own, stand
// in for std's generic machinery:
// - nothing is freed before the process ends: a string built at run time
//   (a `Text`) is `Kept` once complete (`keep`), and strings, commands
//   (`Run`) and children (`Running`) are never dropped, which keeps drop
//   code and the cleanup paths that run it out of most functions;
// - a `List` (of paths, of a command's words) is one string with a `\n`
//   after each item, built with a `ListBuilder` and read with `Items`;
// - the compilers run at once are held in a fixed array of slots of
//   `compile`, one `Running` each, instead of by a collection.
//
// Here are the types of the first two (`Run` and `Running` are in
// compile.rs), the scanning, and the script's messages: the instructions to
// cargo (`cargo`) and the errors (`report`, `fail`).

/// A string kept to the end of the run: a literal, or one built (a `Text`)
/// or read (a variable, a file) at run time and leaked by `keep`. Nothing of
/// this script is freed before it exits, so strings need no owner and their
/// drop code is never generated.
type Kept = &'static str;

/// A string being built, kept by `keep` once complete. It is never dropped,
/// like everything else here: without drop code, a function that builds one
/// needs no cleanup path for a panic in the middle.
struct Text(ManuallyDrop<String>);

impl Text {
    /// A text that starts with `start`.
    fn new(start: &str) -> Text {
        Text(ManuallyDrop::new(String::from(start)))
    }

    fn push(&mut self, part: &str) {
        self.0.push_str(part);
    }

    fn keep(self) -> Kept {
        keep(ManuallyDrop::into_inner(self.0))
    }
}

/// A list (of paths, of a command's words) as one kept string with a `\n`
/// after each item; an item holds no `\n`. Read it with `items`, build one
/// with a `ListBuilder`.
struct List(Kept);

impl List {
    const EMPTY: List = List("");

    /// The list of the one item `item`.
    fn one(item: &str) -> List {
        List(cat(&[item, "\n"]))
    }

    fn items(&self) -> Items {
        Items {
            list: self.0,
            at: 0,
        }
    }

    fn is_empty(&self) -> bool {
        self.0.is_empty()
    }

    fn contains(&self, item: &str) -> bool {
        let mut items = self.items();
        while let Some(word) = items.next() {
            if word == item {
                return true;
            }
        }
        false
    }
}

/// The items of a `List` from byte `at` on, one by one.
struct Items {
    list: Kept,
    at: usize,
}

impl Items {
    /// The item at byte `at`; moves `at` to the next.
    fn next(&mut self) -> Option<Kept> {
        let bytes = self.list.as_bytes();
        let start = self.at;
        while self.at < bytes.len() {
            self.at += 1;
            if bytes[self.at - 1] == b'\n' {
                return Some(&self.list[start..self.at - 1]);
            }
        }
        None
    }
}

/// A `List` being built, kept by `keep` once complete.
struct ListBuilder(Text);

impl ListBuilder {
    fn new() -> ListBuilder {
        ListBuilder(Text::new(""))
    }

    fn push(&mut self, item: &str) {
        self.0.push(item);
        self.0.push("\n");
    }

    /// Adds the items of `list`.
    fn append(&mut self, list: &List) {
        self.0.push(list.0);
    }

    fn keep(self) -> List {
        List(self.0.keep())
    }
}

/// The list of the words of `value`, split at ASCII whitespace.
fn words(value: &str) -> List {
    let mut words = ListBuilder::new();
    let mut at = 0;
    let bytes = value.as_bytes();
    while at < bytes.len() {
        let start = at;
        while at < bytes.len() && !is_space(bytes[at]) {
            at += 1;
        }
        if at > start {
            words.push(&value[start..at]);
        }
        at += 1;
    }
    words.keep()
}

/// The next line of `text` from byte `*at` on that is not blank, without
/// surrounding whitespace; moves `*at` past it.
fn next_line<'a>(text: &'a str, at: &mut usize) -> Option<&'a str> {
    let bytes = text.as_bytes();
    while *at < bytes.len() {
        let start = *at;
        while *at < bytes.len() && bytes[*at] != b'\n' {
            *at += 1;
        }
        let line = trim(&text[start..*at]);
        *at += 1;
        if !line.is_empty() {
            return Some(line);
        }
    }
    None
}

fn is_space(b: u8) -> bool {
    matches!(b, b' ' | b'\t'..=b'\r')
}

/// `text` without leading and trailing ASCII whitespace.
fn trim(text: &str) -> &str {
    let bytes = text.as_bytes();
    let mut start = 0;
    let mut end = bytes.len();
    while start < end && is_space(bytes[start]) {
        start += 1;
    }
    while end > start && is_space(bytes[end - 1]) {
        end -= 1;
    }
    &text[start..end]
}

/// Whether `needle` occurs in `text`.
fn has(text: &str, needle: &str) -> bool {
    let (text, needle) = (text.as_bytes(), needle.as_bytes());
    let mut at = 0;
    while at + needle.len() <= text.len() {
        if &text[at..at + needle.len()] == needle {
            return true;
        }
        at += 1;
    }
    false
}

/// The last component of `path`, after any `/` or `\`.
fn file_name(path: &str) -> &str {
    let bytes = path.as_bytes();
    let mut start = bytes.len();
    while start > 0 && bytes[start - 1] != b'/' && bytes[start - 1] != b'\\' {
        start -= 1;
    }
    &path[start..bytes.len()]
}

fn join(dir: &str, name: &str) -> Kept {
    cat(&[dir, if cfg!(windows) { "\\" } else { "/" }, name])
}

fn cat(parts: &[&str]) -> Kept {
    let mut text = Text::new("");
    for part in parts {
        text.push(part);
    }
    text.keep()
}

/// `text`, kept to the end of the run.
fn keep(text: String) -> Kept {
    Box::leak(Box::new(text)).as_str()
}

/// The whole number written in decimal as `text`, without sign or spaces;
/// `None` for anything else, or a number past `u64`.
fn decimal(text: &str) -> Option<u64> {
    if text.is_empty() {
        return None;
    }
    let mut n: u64 = 0;
    for &b in text.as_bytes() {
        if !b.is_ascii_digit() {
            return None;
        }
        n = n.checked_mul(10)?.checked_add((b - b'0') as u64)?;
    }
    Some(n)
}

fn push_decimal(text: &mut Text, n: usize) {
    if n >= 10 {
        push_decimal(text, n / 10);
    }
    let digit = n % 10;
    text.push(&"0123456789"[digit..digit + 1]);
}

/// Prints the instruction `cargo:` + `key` + `value`.
fn cargo(key: &str, value: &str) {
    println!("cargo:{}{}", key, value);
}

/// Writes the message `parts` and its `cause` to stderr, which cargo shows
/// when the build fails.
fn report(parts: &[&str], cause: &dyn Display) {
    eprintln!("error: {}{}", cat(parts), cause);
}

/// Ends the build script with the message `parts` and its `cause`, as
/// `report`.
fn fail(parts: &[&str], cause: &dyn Display) -> ! {
    report(parts, cause);
    process::exit(1);
}
