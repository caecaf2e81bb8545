//! Compiles the cases under `cases/` with rustc, against the `abaq_derive` and
//! `abaq_traits` that cargo built for this test, and checks the outcome.
//!
//! - `cases/fail/<message>/*.rs` must fail with exactly one error, whose text
//!   contains the message given on the file's first line as
//!   `//~ ERROR <message>`. Only the message is matched, not the compiler's
//!   wording around it.
//! - `cases/pass/*.rs` must compile without any error or warning.
//!
//! Directives, each a line comment of its own before the code:
//!
//! - `//~ EACH name: a | b | c` compiles the case once per value, with every
//!   `$name` in the code and in the expected message replaced by the value.
//!   Several lines for one name add up; several names multiply. The values
//!   of `derive` may be sets read from the core's derive list
//!   (`src/derive_list.hpp`), by the road of each derive: `@all`, `@path`
//!   (the derives that read the trait crate's path), `@shape` (that check
//!   the item's shape), `@newtype` (that take newtypes only) or a road's
//!   name (`@ShapeThenPath`). A line naming most derives one by one is
//!   refused: a derive added to the list would be missing from it unseen.
//!
//! A source whose `#[derive(...)]` lists put most of the derives on one item
//! must name every derive of the list in them, so that a derive added to the
//! list is added there too (the sources of `tests/` are held to it as well).
//! - `//~ REPEAT name N: text` puts N copies of `text` in place of every
//!   `$name` in the code, each `#` in a copy replaced by the copy's number
//!   (`//~ REPEAT variants 3: V#,` writes `V0, V1, V2,`): a large item without
//!   a large file.
//! - `//~ INCLUDE file` stands for the text of `file`, beside the case (a
//!   `.inc` file, which is no case itself): what the cases of one property
//!   share, written once.
//! - `//~ ALONE` leaves out of the case's `derive` values the derives that
//!   cannot stand alone on a float newtype (`NOT_ALONE`: their traits ask for
//!   an integer field or for other traits of the item); the cases named
//!   `numbers.rs` derive them with what they need.
//! - `//~ EDITIONS 2018 2021 2024` compiles the case in each edition (2021
//!   when absent). An edition that the compiler does not know is skipped.
//! - `//~ ALSO -C panic=abort` compiles the case a second time with
//!   `-C panic=abort`, against `abaq_derive` and `abaq_traits` built by cargo
//!   with `RUSTFLAGS="-C panic=abort"` in a target directory of their own (a
//!   proc macro that panicked there would take the compiler down). A fail
//!   case must then end with the compiler's ordinary error status and report
//!   its message as an error at a `#[derive(...)]` line; a pass case that
//!   defines `pub fn main()` is built as a program, which must run
//!   successfully.
//!
//! Cases compile as libraries to metadata only, which runs every check and
//! lint but no code generation. The compilers run in parallel, as many at once
//! as the machine has threads, whichever test starts them. No compiler and no
//! program may end with a signal.

#[path = "../../../src/derive_list.rs"]
mod derive_list;

use derive_list::{Row, CHECK_ORDERS};
use std::collections::BTreeMap;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::{Condvar, Mutex};
use std::thread;
use std::time::SystemTime;

/// The compiler and the libraries that the cases are compiled against.
struct Toolchain {
    rustc: String,
    deps: PathBuf,
    abaq_derive: PathBuf,
    abaq_traits: PathBuf,
    editions: Vec<String>,
    /// The libraries were built, and the cases are compiled, with
    /// `-C panic=abort`.
    panic_abort: bool,
}

static TOOLCHAIN: Mutex<Option<&'static Toolchain>> = Mutex::new(None);
static PANIC_ABORT_TOOLCHAIN: Mutex<Option<&'static Toolchain>> = Mutex::new(None);

/// The toolchain, found by the first test that asks for it.
fn toolchain() -> &'static Toolchain {
    let mut found = TOOLCHAIN.lock().unwrap_or_else(|e| e.into_inner());
    match *found {
        Some(toolchain) => toolchain,
        None => {
            let toolchain = Box::leak(Box::new(Toolchain::find()));
            *found = Some(toolchain);
            toolchain
        }
    }
}

/// The toolchain whose libraries are built with `-C panic=abort`, built by
/// the first test that asks for it.
fn panic_abort_toolchain() -> &'static Toolchain {
    let base = toolchain();
    let mut found = PANIC_ABORT_TOOLCHAIN
        .lock()
        .unwrap_or_else(|e| e.into_inner());
    match *found {
        Some(toolchain) => toolchain,
        None => {
            let toolchain = Box::leak(Box::new(Toolchain::build_with_panic_abort(base)));
            *found = Some(toolchain);
            toolchain
        }
    }
}

impl Toolchain {
    fn find() -> Toolchain {
        // The test executable lives in the deps directory next to the
        // libraries that it was built with.
        let exe = std::env::current_exe().expect("the test executable's path");
        let deps = exe.parent().expect("the deps directory").to_path_buf();
        let abaq_derive = newest(&deps, "libabaq_derive-", &[".so", ".dylib", ".dll"]);
        let abaq_traits = newest(&deps, "libabaq_traits-", &[".rlib"]);
        let mut toolchain = Toolchain {
            rustc: env!("ABAQ_TEST_RUSTC").to_owned(),
            deps,
            abaq_derive,
            abaq_traits,
            editions: Vec::new(),
            panic_abort: false,
        };
        toolchain.editions = ["2018", "2021", "2024"]
            .iter()
            .filter(|edition| toolchain.knows_edition(edition))
            .map(|edition| edition.to_string())
            .collect();
        toolchain
    }

    /// Builds `abaq_derive` and `abaq_traits` as a user's
    /// `RUSTFLAGS="-C panic=abort" cargo build` does, with the same compiler
    /// as `base`, into a target directory of their own.
    fn build_with_panic_abort(base: &Toolchain) -> Toolchain {
        let manifest = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../Cargo.toml");
        let target = Path::new(env!("CARGO_TARGET_TMPDIR")).join("panic-abort");
        let output = Command::new(env!("CARGO"))
            .args([
                "build",
                "--offline",
                "-p",
                "abaq-derive",
                "-p",
                "abaq_traits",
            ])
            .arg("--manifest-path")
            .arg(&manifest)
            .env("CARGO_TARGET_DIR", &target)
            .env("RUSTC", &base.rustc)
            .env("RUSTFLAGS", "-C panic=abort")
            .env_remove("CARGO_ENCODED_RUSTFLAGS")
            .output()
            .expect("runs cargo");
        assert!(
            output.status.success(),
            "cargo build with -C panic=abort failed:\n{}",
            String::from_utf8_lossy(&output.stderr)
        );
        let deps = target.join("debug").join("deps");
        Toolchain {
            rustc: base.rustc.clone(),
            abaq_derive: newest(&deps, "libabaq_derive-", &[".so", ".dylib", ".dll"]),
            abaq_traits: newest(&deps, "libabaq_traits-", &[".rlib"]),
            deps,
            editions: base.editions.clone(),
            panic_abort: true,
        }
    }

    fn knows_edition(&self, edition: &str) -> bool {
        let dir = scratch_dir().join(format!("edition-{}", edition));
        fs::create_dir_all(&dir).expect("scratch directory");
        let source = dir.join("probe.rs");
        fs::write(&source, "").expect("probe source");
        let output = Command::new(&self.rustc)
            .args([
                "--edition",
                edition,
                "--crate-type",
                "lib",
                "--emit=metadata",
                "--out-dir",
            ])
            .arg(&dir)
            .arg(&source)
            .output()
            .expect("runs rustc");
        let _ = fs::remove_dir_all(&dir);
        output.status.success()
    }

    /// Compiles `source` as a library to metadata, or with `program` as an
    /// executable `out_dir/case`.
    fn compile(&self, source: &Path, edition: &str, out_dir: &Path, program: bool) -> Output {
        let _slot = Slot::take();
        let mut derive = std::ffi::OsString::from("abaq_derive=");
        derive.push(&self.abaq_derive);
        let mut traits = std::ffi::OsString::from("abaq_traits=");
        traits.push(&self.abaq_traits);
        let mut deps = std::ffi::OsString::from("dependency=");
        deps.push(&self.deps);
        let mut command = Command::new(&self.rustc);
        command.args([
            "--edition",
            edition,
            "--crate-name",
            "case",
            "--color=never",
        ]);
        if program {
            command.args(["--crate-type", "bin", "-o"]);
            command.arg(out_dir.join("case"));
        } else {
            command.args(["--crate-type", "lib", "--emit=metadata", "--out-dir"]);
            command.arg(out_dir);
        }
        if self.panic_abort {
            command.args(["-C", "panic=abort"]);
        }
        command
            .arg("--extern")
            .arg(derive)
            .arg("--extern")
            .arg(traits)
            .arg("-L")
            .arg(deps)
            .arg(source)
            .output()
            .expect("runs rustc")
    }
}

/// The file in `dir` whose name starts with `prefix` and ends with one of
/// `suffixes` and that was written last (older builds may lie beside it).
fn newest(dir: &Path, prefix: &str, suffixes: &[&str]) -> PathBuf {
    let mut best: Option<(SystemTime, PathBuf)> = None;
    for entry in fs::read_dir(dir).expect("reads the deps directory") {
        let path = entry.expect("a directory entry").path();
        let name = match path.file_name().and_then(|name| name.to_str()) {
            Some(name) => name.to_owned(),
            None => continue,
        };
        if !name.starts_with(prefix) || !suffixes.iter().any(|suffix| name.ends_with(suffix)) {
            continue;
        }
        let modified = fs::metadata(&path)
            .and_then(|m| m.modified())
            .expect("mtime");
        if best.as_ref().map_or(true, |(time, _)| modified > *time) {
            best = Some((modified, path));
        }
    }
    match best {
        Some((_, path)) => path,
        None => panic!("no {}*{:?} in {}", prefix, suffixes, dir.display()),
    }
}

/// A place for generated sources and outputs, one per test process.
fn scratch_dir() -> PathBuf {
    std::env::temp_dir().join(format!("abaq-derive-compile-{}", std::process::id()))
}

/// Bounds the number of compilers that run at once across all tests.
struct Slot;

static RUNNING: Mutex<usize> = Mutex::new(0);
static FREED: Condvar = Condvar::new();

impl Slot {
    fn take() -> Slot {
        let limit = thread::available_parallelism().map_or(2, |n| n.get());
        let mut running = RUNNING.lock().unwrap_or_else(|e| e.into_inner());
        while *running >= limit {
            running = FREED.wait(running).unwrap_or_else(|e| e.into_inner());
        }
        *running += 1;
        Slot
    }
}

impl Drop for Slot {
    fn drop(&mut self) {
        *RUNNING.lock().unwrap_or_else(|e| e.into_inner()) -= 1;
        FREED.notify_one();
    }
}

/// One compilation: a source (a case file or one expansion of it) in one
/// edition, with its expected outcome.
struct Case {
    /// The case file and the values that this expansion chose.
    name: String,
    /// The code to compile; `None` compiles the case file itself.
    code: Option<String>,
    file: PathBuf,
    edition: String,
    /// The message of a fail case; `None` for a pass case.
    error: Option<String>,
    /// Compiled with `-C panic=abort` against libraries built with it.
    panic_abort: bool,
}

/// The derives whose traits ask more than the derive alone on a float
/// newtype gives: an integer field, or other traits of the newtype (their
/// supertraits, which other derives write). A case marked `//~ ALONE`, whose
/// items each derive one derive, leaves them out; the `numbers.rs` cases
/// derive them with the others they need.
const NOT_ALONE: &[(&str, &str)] = &[
    (
        "FloatConst",
        "`TAU` and the logarithms need `Add` and `Div` of the field type",
    ),
    (
        "CheckedOps",
        "an integer field; the operators as supertraits",
    ),
    (
        "SaturatingOps",
        "an integer field; the operators as supertraits",
    ),
    (
        "WrappingOps",
        "an integer field; the operators as supertraits",
    ),
    ("BitOps", "an integer field"),
    ("BitAssignOps", "an integer field"),
    ("Euclid", "`Div` and `Rem` as supertraits"),
    (
        "PrimInt",
        "an integer field; an integer's traits as supertraits",
    ),
];

/// The rows of the derive list, `src/derive_list.hpp`, in order.
fn derive_list() -> Vec<Row> {
    let path = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../src/derive_list.hpp");
    let text = fs::read_to_string(&path).unwrap_or_else(|e| panic!("{}: {}", path.display(), e));
    derive_list::rows(&text).unwrap_or_else(|e| panic!("{}: {}", path.display(), e))
}

/// The values of an `EACH derive:` line: a named set `@set` stands for its
/// derives in the list's order. A line that names most derives one by one
/// is refused, as a derive added to the list later would be missing from it
/// unseen.
fn derive_values(values: &[String], rows: &[Row]) -> Result<Vec<String>, String> {
    let named = values.iter().filter(|v| !v.starts_with('@')).count();
    if named * 2 > rows.len() {
        return Err(format!(
            "`EACH derive:` names {} of the {} derives one by one: name a set \
             (@all, @path, @shape, @newtype or a road: {})",
            named,
            rows.len(),
            CHECK_ORDERS.join(", ")
        ));
    }
    let mut out = Vec::new();
    for value in values {
        match value.strip_prefix('@') {
            None => out.push(value.clone()),
            Some(set) => {
                let mut found = false;
                for row in rows {
                    let wanted = row
                        .in_set(set)
                        .ok_or_else(|| format!("unknown set of derives `@{}`", set))?;
                    if wanted {
                        out.push(row.name.clone());
                    }
                    found = found || wanted;
                }
                if !found {
                    return Err(format!("the set `@{}` has no derive", set));
                }
            }
        }
    }
    Ok(out)
}

/// A source whose `#[derive(...)]` lists put most of the derives on one item
/// must name each derive of the list in one of them: a derive added to the
/// list and not to such a source is reported, not left untried.
fn derive_lists_miss(text: &str, rows: &[Row]) -> Option<String> {
    let mut named = vec![false; rows.len()];
    let mut most = false;
    let mut rest = text;
    while let Some(at) = rest.find("#[derive(") {
        rest = &rest[at + "#[derive(".len()..];
        let end = rest.find(")]").unwrap_or(rest.len());
        let mut here = vec![false; rows.len()];
        for word in rest[..end].split(|c: char| !(c.is_alphanumeric() || c == '_')) {
            if let Some(i) = rows.iter().position(|row| row.name == word) {
                here[i] = true;
            }
        }
        most = most || here.iter().filter(|&&h| h).count() * 2 > rows.len();
        for (named, here) in named.iter_mut().zip(here) {
            *named = *named || here;
        }
    }
    let missing: Vec<&str> = rows
        .iter()
        .zip(&named)
        .filter(|(_, &named)| !named)
        .map(|(row, _)| row.name.as_str())
        .collect();
    if most && !missing.is_empty() {
        Some(format!(
            "derives most of the derives on one item but never names {}: \
             add it where it suits, or the derive goes untried here",
            missing.join(", ")
        ))
    } else {
        None
    }
}

/// `source`, the text of the case `file`, with each `//~ INCLUDE file` line
/// replaced by the text of that file (beside the case, or a path from it).
fn with_includes(file: &Path, source: &str) -> Result<String, String> {
    let mut text = String::with_capacity(source.len());
    for line in source.lines() {
        match line.strip_prefix("//~ INCLUDE ") {
            Some(included) => {
                let path = file.with_file_name(included.trim());
                let part = fs::read_to_string(&path)
                    .map_err(|e| format!("INCLUDE {}: {}", path.display(), e))?;
                text.push_str(&part);
            }
            None => {
                text.push_str(line);
                text.push('\n');
            }
        }
    }
    Ok(text)
}

/// Reads a case file and expands it into its compilations for `toolchain`;
/// for the one built with `-C panic=abort`, only if the file asks for it.
fn expand(file: &Path, expect_failure: bool, toolchain: &Toolchain) -> Result<Vec<Case>, String> {
    let source = fs::read_to_string(file).map_err(|e| format!("{}: {}", file.display(), e))?;
    let name = file
        .strip_prefix(env!("CARGO_MANIFEST_DIR"))
        .unwrap_or(file)
        .display()
        .to_string();
    let fault = |what: &str| format!("{}: {}", name, what);
    let text = with_includes(file, &source).map_err(|e| fault(&e))?;
    let rows = derive_list();
    if let Some(missing) = derive_lists_miss(&text, &rows) {
        return Err(fault(&missing));
    }

    let mut error = None;
    let mut each: BTreeMap<String, Vec<String>> = BTreeMap::new();
    let mut editions = vec!["2021".to_owned()];
    let mut also_panic_abort = false;
    let mut alone = false;
    let mut repeats: Vec<(String, String)> = Vec::new();
    for (index, line) in text.lines().enumerate() {
        let directive = match line.strip_prefix("//~") {
            Some(rest) => rest.trim(),
            None => continue,
        };
        if let Some(message) = directive.strip_prefix("ERROR ") {
            if index != 0 {
                return Err(fault("the ERROR line must be the first line"));
            }
            error = Some(message.trim().to_owned());
        } else if let Some(rest) = directive.strip_prefix("EACH ") {
            let (key, values) = rest
                .split_once(':')
                .ok_or_else(|| fault("EACH needs `name:`"))?;
            let key = key.trim();
            let mut values: Vec<String> = values
                .split('|')
                .map(|value| value.trim().to_owned())
                .collect();
            if key == "derive" {
                values = derive_values(&values, &rows).map_err(|e| fault(&e))?;
            }
            each.entry(key.to_owned()).or_default().extend(values);
        } else if let Some(rest) = directive.strip_prefix("REPEAT ") {
            let bad = || fault("REPEAT needs `name N: text`");
            let (head, piece) = rest.split_once(':').ok_or_else(bad)?;
            let words: Vec<&str> = head.split_whitespace().collect();
            let count = match words[..] {
                [_, count] => count.parse::<usize>().map_err(|_| bad())?,
                _ => return Err(bad()),
            };
            let piece = piece.trim();
            let copies: Vec<String> = (0..count)
                .map(|i| piece.replace('#', &i.to_string()))
                .collect();
            repeats.push((words[0].to_owned(), copies.join(" ")));
        } else if directive == "ALONE" {
            alone = true;
        } else if let Some(rest) = directive.strip_prefix("EDITIONS ") {
            editions = rest.split_whitespace().map(str::to_owned).collect();
        } else if let Some(rest) = directive.strip_prefix("ALSO ") {
            if rest.trim() != "-C panic=abort" {
                return Err(fault("ALSO takes only `-C panic=abort`"));
            }
            also_panic_abort = true;
        } else {
            return Err(fault(&format!("unknown directive `//~ {}`", directive)));
        }
    }
    if expect_failure != error.is_some() {
        return Err(fault(if expect_failure {
            "a fail case starts with `//~ ERROR <message>`"
        } else {
            "a pass case has no ERROR line"
        }));
    }
    if toolchain.panic_abort && !also_panic_abort {
        return Ok(Vec::new());
    }
    if alone {
        let derives = each
            .get_mut("derive")
            .ok_or_else(|| fault("ALONE needs an `EACH derive:` line"))?;
        derives.retain(|d| NOT_ALONE.iter().all(|(name, _)| name != d));
    }

    // Every combination of the EACH values, in order.
    let mut choices: Vec<Vec<(String, String)>> = vec![Vec::new()];
    for (key, values) in &each {
        choices = choices
            .iter()
            .flat_map(|chosen| {
                values.iter().map(move |value| {
                    let mut next = chosen.clone();
                    next.push((key.clone(), value.clone()));
                    next
                })
            })
            .collect();
    }

    let mut cases = Vec::new();
    for edition in &editions {
        if !toolchain.editions.contains(edition) {
            eprintln!(
                "{}: edition {} skipped: {} does not know it",
                name, edition, toolchain.rustc
            );
            continue;
        }
        for chosen in &choices {
            let fill = |s: &str| {
                // Longer names first, so that `$ab` is never read as `$a`.
                let mut keys: Vec<&(String, String)> = chosen.iter().chain(&repeats).collect();
                keys.sort_by_key(|(key, _)| std::cmp::Reverse(key.len()));
                keys.iter().fold(s.to_owned(), |s, (key, value)| {
                    s.replace(&format!("${}", key), value)
                })
            };
            let label: Vec<String> = chosen.iter().map(|(k, v)| format!("{}={}", k, v)).collect();
            cases.push(Case {
                name: format!(
                    "{} [edition {}{}{}{}]",
                    name,
                    edition,
                    if toolchain.panic_abort {
                        ", -C panic=abort"
                    } else {
                        ""
                    },
                    if label.is_empty() { "" } else { ", " },
                    label.join(", ")
                ),
                code: if chosen.is_empty() && repeats.is_empty() {
                    None
                } else {
                    Some(fill(&text))
                },
                file: file.to_path_buf(),
                edition: edition.clone(),
                error: error.as_deref().map(fill),
                panic_abort: toolchain.panic_abort,
            });
        }
    }
    Ok(cases)
}

/// Error diagnostics in rustc's output, without the closing summary.
fn errors(stderr: &str) -> Vec<&str> {
    stderr
        .lines()
        .filter(|line| line.starts_with("error:") || line.starts_with("error["))
        .filter(|line| !line.starts_with("error: aborting due to"))
        .collect()
}

fn warnings(stderr: &str) -> Vec<&str> {
    stderr
        .lines()
        .filter(|line| line.starts_with("warning:") || line.starts_with("warning["))
        .collect()
}

/// Compiles one case and says what is wrong with the outcome, if anything.
fn check(toolchain: &Toolchain, case: &Case, index: usize) -> Result<(), String> {
    let dir = scratch_dir().join(format!("case-{}", index));
    fs::create_dir_all(&dir).map_err(|e| e.to_string())?;
    let (source, code) = match &case.code {
        Some(code) => {
            let path = dir.join(case.file.file_name().expect("a file name"));
            fs::write(&path, code).map_err(|e| e.to_string())?;
            (path, code.clone())
        }
        None => (
            case.file.clone(),
            fs::read_to_string(&case.file).map_err(|e| e.to_string())?,
        ),
    };
    let program = case.panic_abort && case.error.is_none() && code.contains("pub fn main()");
    let output = toolchain.compile(&source, &case.edition, &dir, program);
    let stderr = String::from_utf8_lossy(&output.stderr).into_owned();
    let errors = errors(&stderr);
    let mut problem = match &case.error {
        _ if signal(&output.status).is_some() => Some("the compiler ended with a signal"),
        None if !output.status.success() || !errors.is_empty() => Some("failed to compile"),
        None if !warnings(&stderr).is_empty() => Some("compiled with warnings"),
        None => None,
        Some(_) if output.status.success() => Some("compiled, but should have failed"),
        Some(message) if !stderr.contains(message.as_str()) => {
            Some("failed without the expected message")
        }
        Some(_) if errors.len() != 1 => Some("failed with more than the one expected error"),
        Some(_) if case.panic_abort && output.status.code() != Some(1) => {
            Some("failed with another exit status than the compiler's error status")
        }
        Some(message) if case.panic_abort && !error_at_derive(&stderr, message, &code) => {
            Some("did not report the message as an error at the derive")
        }
        Some(_) => None,
    };
    let mut report = stderr;
    if problem.is_none() && program {
        match Command::new(dir.join("case")).output() {
            Ok(run) if run.status.success() => {}
            Ok(run) => {
                problem = Some(if signal(&run.status).is_some() {
                    "the program ended with a signal"
                } else {
                    "the program failed"
                });
                report = format!("{:?}\n{}", run.status, String::from_utf8_lossy(&run.stderr));
            }
            Err(error) => {
                problem = Some("the program did not start");
                report = error.to_string();
            }
        }
    }
    let _ = fs::remove_dir_all(&dir);
    match problem {
        None => Ok(()),
        Some(problem) => Err(format!(
            "{}: {}{}\n{}",
            case.name,
            problem,
            case.error
                .as_ref()
                .map_or(String::new(), |m| format!(" (expected: {})", m)),
            report
        )),
    }
}

/// The signal that ended a process, if one did.
#[cfg(unix)]
fn signal(status: &std::process::ExitStatus) -> Option<i32> {
    std::os::unix::process::ExitStatusExt::signal(status)
}

#[cfg(not(unix))]
fn signal(_: &std::process::ExitStatus) -> Option<i32> {
    None
}

/// Whether rustc reported an error whose text contains `message` at a line
/// of `code` that holds a `#[derive(...)]`: the line after the error's
/// heading is its location, ` --> FILE:LINE:COLUMN`.
fn error_at_derive(stderr: &str, message: &str, code: &str) -> bool {
    let mut lines = stderr.lines();
    while let Some(line) = lines.next() {
        if !(line.starts_with("error:") && line.contains(message)) {
            continue;
        }
        let line_number = lines
            .next()
            .and_then(|location| location.trim_start().strip_prefix("--> "))
            .and_then(|location| location.rsplit(':').nth(1))
            .and_then(|number| number.parse::<usize>().ok());
        return line_number
            .and_then(|number| code.lines().nth(number.checked_sub(1)?))
            .map_or(false, |line| line.contains("#[derive("));
    }
    false
}

/// Runs every case of the `.rs` files under `cases/<kind>` for `toolchain`
/// and fails with a report of all the cases whose outcome was wrong.
fn run(kind: &str, toolchain: &'static Toolchain) {
    let root = Path::new(env!("CARGO_MANIFEST_DIR"))
        .join("cases")
        .join(kind);
    let mut files = Vec::new();
    collect(&root, &mut files);
    files.sort();
    assert!(!files.is_empty(), "no cases under {}", root.display());

    let mut cases = Vec::new();
    let mut problems = Vec::new();
    for file in &files {
        match expand(file, kind == "fail", toolchain) {
            Ok(more) => cases.extend(more),
            Err(problem) => problems.push(problem),
        }
    }

    assert!(
        !cases.is_empty() || !problems.is_empty(),
        "no {} cases for this toolchain",
        kind
    );

    // Distinct scratch numbers for the tests, which run at the same time.
    let base = match (kind, toolchain.panic_abort) {
        ("fail", false) => 0,
        (_, false) => 1_000_000,
        ("fail", true) => 3_000_000,
        (_, true) => 4_000_000,
    };
    let next = AtomicUsize::new(0);
    let found = Mutex::new(Vec::new());
    let workers = thread::available_parallelism()
        .map_or(2, |n| n.get())
        .min(cases.len());
    thread::scope(|scope| {
        for _ in 0..workers {
            scope.spawn(|| loop {
                let index = next.fetch_add(1, Ordering::Relaxed);
                let case = match cases.get(index) {
                    Some(case) => case,
                    None => break,
                };
                if let Err(problem) = check(toolchain, case, base + index) {
                    found
                        .lock()
                        .unwrap_or_else(|e| e.into_inner())
                        .push((index, problem));
                }
            });
        }
    });
    let mut found = found.into_inner().unwrap_or_else(|e| e.into_inner());
    found.sort();
    problems.extend(found.into_iter().map(|(_, problem)| problem));

    // Succeeds for the last test to finish, when nothing is left inside.
    let _ = fs::remove_dir(scratch_dir());
    assert!(
        problems.is_empty(),
        "{} of {} {} cases went wrong:\n\n{}",
        problems.len(),
        cases.len(),
        kind,
        problems.join("\n")
    );
}

fn collect(dir: &Path, files: &mut Vec<PathBuf>) {
    for entry in fs::read_dir(dir).unwrap_or_else(|e| panic!("{}: {}", dir.display(), e)) {
        let path = entry.expect("a directory entry").path();
        if path.is_dir() {
            collect(&path, files);
        } else if path.extension().map_or(false, |ext| ext == "rs") {
            files.push(path);
        }
    }
}

#[test]
fn fail_cases() {
    run("fail", toolchain());
}

#[test]
fn pass_cases() {
    run("pass", toolchain());
}

#[test]
fn fail_cases_with_panic_abort() {
    run("fail", panic_abort_toolchain());
}

#[test]
fn pass_cases_with_panic_abort() {
    run("pass", panic_abort_toolchain());
}

/// The checks themselves: each wrong outcome is reported, as what it is, so
/// that a case cannot pass by accident.
#[test]
fn wrong_outcomes_are_reported() {
    let case = |code: &str, error: Option<&str>, panic_abort: bool| Case {
        name: "self-check".to_owned(),
        code: Some(code.to_owned()),
        file: PathBuf::from("self_check.rs"),
        edition: "2021".to_owned(),
        error: error.map(str::to_owned),
        panic_abort,
    };
    let newtype = Some("This trait can only be derived for newtypes");
    let two_fields = "#[derive(abaq_derive::Zero)] pub struct S(u8, u8);";
    let elsewhere =
        "pub fn f() {}\n::core::compile_error! { \"This trait can only be derived for newtypes\" }";
    let cases = [
        (
            case("pub fn f() -> u8 { 0u16 }", None, false),
            Some("failed to compile"),
        ),
        (
            case("fn unused() {}", None, false),
            Some("compiled with warnings"),
        ),
        (
            case("pub struct S;", newtype, false),
            Some("compiled, but should have failed"),
        ),
        (
            case(two_fields, Some("named fields"), false),
            Some("failed without the expected message"),
        ),
        (
            case(
                &format!("{} pub fn f() -> u8 {{ 0u16 }}", two_fields),
                newtype,
                false,
            ),
            Some("failed with more than the one expected error"),
        ),
        (case(two_fields, newtype, false), None),
        (case("pub struct S;", None, false), None),
        (
            case(elsewhere, newtype, true),
            Some("did not report the message as an error at the derive"),
        ),
        (
            case("pub fn main() { panic!() }", None, true),
            Some("the program ended with a signal"),
        ),
        (
            case("pub fn main() { std::process::exit(3) }", None, true),
            Some("the program failed"),
        ),
        (case(two_fields, newtype, true), None),
        (case("pub fn main() {}", None, true), None),
    ];
    thread::scope(|scope| {
        let outcomes: Vec<_> = cases
            .iter()
            .enumerate()
            .map(|(i, (case, _))| {
                scope.spawn(move || {
                    let toolchain = if case.panic_abort {
                        panic_abort_toolchain()
                    } else {
                        toolchain()
                    };
                    check(toolchain, case, 2_000_000 + i)
                })
            })
            .collect();
        for (outcome, (case, expected)) in outcomes.into_iter().zip(&cases) {
            let code = case.code.as_deref().unwrap_or_default();
            match (outcome.join().unwrap(), expected) {
                (Ok(()), None) => {}
                (Err(report), Some(problem)) => assert!(
                    report.starts_with(&format!("self-check: {}", problem)),
                    "{}: reported as {}",
                    code,
                    report
                ),
                (outcome, _) => panic!("{}: {:?}, expected {:?}", code, outcome, expected),
            }
        }
    });
    let _ = fs::remove_dir(scratch_dir());
}

/// The run-time tests are held to the rule of the cases' `#[derive(...)]`
/// lists: one that derives most derives on an item names each of them.
#[test]
fn test_sources_name_every_derive_where_they_derive_most() {
    let rows = derive_list();
    let mut files = Vec::new();
    collect(
        &Path::new(env!("CARGO_MANIFEST_DIR")).join("tests"),
        &mut files,
    );
    files.sort();
    let problems: Vec<String> = files
        .iter()
        .filter_map(|file| {
            let text = fs::read_to_string(file).expect("a test source");
            derive_lists_miss(&text, &rows).map(|p| format!("{}: {}", file.display(), p))
        })
        .collect();
    assert!(problems.is_empty(), "{}", problems.join("\n"));
}

/// Each derive that cannot stand alone is in the derive list and derived in
/// a `numbers.rs` case of every directory whose other cases leave it out.
#[test]
fn derives_left_out_alone_are_derived_with_their_company() {
    let rows = derive_list();
    let pass = Path::new(env!("CARGO_MANIFEST_DIR")).join("cases/pass");
    let mut problems = Vec::new();
    for (name, _) in NOT_ALONE {
        if !rows.iter().any(|row| row.name == *name) {
            problems.push(format!("{} is in no row of the derive list", name));
        }
    }
    let mut dirs: Vec<PathBuf> = fs::read_dir(&pass)
        .expect("cases/pass")
        .map(|entry| entry.expect("an entry").path())
        .filter(|path| path.is_dir())
        .collect();
    dirs.sort();
    for dir in dirs {
        let mut files: Vec<PathBuf> = fs::read_dir(&dir)
            .expect("a case directory")
            .map(|entry| entry.expect("an entry").path())
            .collect();
        files.sort();
        let alone = files.iter().any(|file| {
            fs::read_to_string(file).map_or(false, |text| text.contains("\n//~ ALONE\n"))
        });
        if !alone {
            continue;
        }
        let numbers_file = dir.join("numbers.rs");
        let numbers = fs::read_to_string(&numbers_file)
            .map(|source| with_includes(&numbers_file, &source).expect("its includes"))
            .unwrap_or_default();
        for (name, why) in NOT_ALONE {
            if !numbers.contains(&format!("{},", name)) {
                problems.push(format!(
                    "{}: its cases leave {} out ({}), and no numbers.rs derives it",
                    dir.display(),
                    name,
                    why
                ));
            }
        }
    }
    assert!(problems.is_empty(), "{}", problems.join("\n"));
}

/// The sets of `EACH derive:` and the rule of the `#[derive(...)]` lists.
#[test]
fn derive_lists_follow_the_derive_list() {
    let rows = derive_list();
    let names: Vec<String> = rows.iter().map(|row| row.name.clone()).collect();
    let set = |set: &str| derive_values(&[format!("@{}", set)], &rows);
    assert_eq!(set("all").unwrap(), names);
    let mut by_road: Vec<String> = CHECK_ORDERS
        .iter()
        .flat_map(|road| set(road).unwrap_or_default())
        .collect();
    by_road.sort();
    let mut sorted = names.clone();
    sorted.sort();
    assert_eq!(by_road, sorted, "each derive on one road");
    let has = |set_name: &str, derive: &str| set(set_name).unwrap().iter().any(|d| d == derive);
    assert!(!has("path", "AbaqOps") && has("path", "Unsigned") && has("path", "Zero"));
    assert!(!has("shape", "Unsigned") && has("shape", "FromPrimitive"));
    assert!(!has("newtype", "FromPrimitive") && !has("newtype", "Unsigned"));
    assert!(has("newtype", "AbaqOps") && has("newtype", "Zero"));
    assert_eq!(
        set("PathThenShape").unwrap(),
        ["FromPrimitive", "ToPrimitive"]
    );
    assert!(set("every").unwrap_err().contains("unknown set"));
    let two = [names[0].clone(), "@path".to_owned()];
    assert_eq!(derive_values(&two, &rows).unwrap()[0], names[0]);
    let most: Vec<String> = names[1..].to_vec();
    assert!(derive_values(&most, &rows)
        .unwrap_err()
        .contains("one by one"));

    let (last, first) = names.split_last().unwrap();
    let attribute = |derives: &[String]| format!("#[derive(Debug, {})]\n", derives.join(", "));
    let missing = derive_lists_miss(&attribute(first), &rows).expect("the last derive missed");
    assert!(
        missing.contains(&format!("never names {}:", last)),
        "{}",
        missing
    );
    let elsewhere = attribute(first) + &attribute(std::slice::from_ref(last));
    assert_eq!(derive_lists_miss(&elsewhere, &rows), None);
    assert_eq!(derive_lists_miss(&attribute(&first[..2]), &rows), None);
}
