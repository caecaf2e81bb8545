// Included by build.rs, whose top comment maps its files. The environment
// and the tools it names: cargo's variables for build scripts; the tool
// variables (`CXX`, `CXXFLAGS`, `AR`, `CXXSTDLIB`), each read with its
// target-specific variants, every one of which cargo is told to watch
// (`ToolVars`); and which program a tool's words name (`names_tool`).

/// Looks up tool variables with target-specific overrides.
struct ToolVars {
    target: Kept,
    /// The target with `_` for `-`.
    underscored: Kept,
    /// `HOST` for a native build, `TARGET` for a cross build.
    kind: Kept,
    /// The variables looked up, for `rerun-if-env-changed`.
    consulted: ListBuilder,
}

impl ToolVars {
    /// The value of the first set variant of `base`; every variant is added
    /// to `consulted`, so that a change reruns the build.
    fn get(&mut self, base: &str) -> Option<Kept> {
        let mut found = None;
        for variant in 0..4 {
            let name = match variant {
                0 => cat(&[base, "_", self.target]),
                1 => cat(&[base, "_", self.underscored]),
                2 => cat(&[self.kind, "_", base]),
                _ => cat(&[base]),
            };
            self.consulted.push(name);
            if found.is_none() {
                if let Ok(value) = env::var(name) {
                    found = Some(keep(value));
                }
            }
        }
        found
    }

    /// The list of a program named by `base` (default `default`) and its
    /// leading arguments. A value naming an existing file is the program
    /// itself, even with spaces in its path; otherwise its first word is the
    /// program and the rest leading arguments.
    fn tool(&mut self, base: &str, default: &str) -> List {
        let words = match self.get(base) {
            Some(value) if Path::new(value).is_file() => List::one(value),
            Some(value) => words(value),
            None => List::EMPTY,
        };
        if words.is_empty() {
            List::one(default)
        } else {
            words
        }
    }
}

/// Whether the list `words` names the program `exact`, or one whose name
/// starts with `prefix` (a versioned name), in any directory, in any case,
/// with or without `.exe`. Options (`-…`) are skipped, and so is a launcher
/// before the program, by not matching.
fn names_tool(words: &List, exact: &str, prefix: &str) -> bool {
    let mut items = words.items();
    while let Some(word) = items.next() {
        let name = file_name(word).to_ascii_lowercase();
        let name = match name.strip_suffix(".exe") {
            Some(name) => name,
            None => &name,
        };
        if !word.starts_with("-") && (name == exact || name.starts_with(prefix)) {
            return true;
        }
    }
    false
}

fn underscored(target: &str) -> Kept {
    let mut text = Text::new("");
    let mut start = 0;
    let bytes = target.as_bytes();
    for at in 0..bytes.len() {
        if bytes[at] == b'-' {
            text.push(&target[start..at]);
            text.push("_");
            start = at + 1;
        }
    }
    text.push(&target[start..bytes.len()]);
    text.keep()
}

fn var_or_empty(name: &str) -> Kept {
    match env::var(name) {
        Ok(value) => keep(value),
        Err(_) => "",
    }
}

/// A variable cargo sets for build scripts, as UTF-8 (the paths go into
/// `#include` lines and cargo instructions).
fn required_var(name: &str) -> Kept {
    match env::var(name) {
        Ok(value) => keep(value),
        Err(e) => fail(&[name, ": "], &e),
    }
}
