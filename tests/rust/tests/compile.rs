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
//!   Several lines for one name add up; several names multiply.
//! - `//~ EDITIONS 2018 2021 2024` compiles the case in each edition (2021
//!   when absent). An edition that the compiler does not know is skipped.
//!
//! Cases compile as libraries to metadata only, which runs every check and
//! lint but no code generation. The compilers run in parallel, as many at once
//! as the machine has threads, whichever test starts them.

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
}

static TOOLCHAIN: Mutex<Option<&'static Toolchain>> = Mutex::new(None);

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
        };
        toolchain.editions = ["2018", "2021", "2024"]
            .iter()
            .filter(|edition| toolchain.knows_edition(edition))
            .map(|edition| edition.to_string())
            .collect();
        toolchain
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

    fn compile(&self, source: &Path, edition: &str, out_dir: &Path) -> Output {
        let _slot = Slot::take();
        let mut derive = std::ffi::OsString::from("abaq_derive=");
        derive.push(&self.abaq_derive);
        let mut traits = std::ffi::OsString::from("abaq_traits=");
        traits.push(&self.abaq_traits);
        let mut deps = std::ffi::OsString::from("dependency=");
        deps.push(&self.deps);
        Command::new(&self.rustc)
            .args([
                "--edition",
                edition,
                "--crate-type",
                "lib",
                "--crate-name",
                "case",
            ])
            .args(["--emit=metadata", "--color=never", "--out-dir"])
            .arg(out_dir)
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
}

/// Reads a case file and expands it into its compilations.
fn expand(file: &Path, expect_failure: bool, toolchain: &Toolchain) -> Result<Vec<Case>, String> {
    let text = fs::read_to_string(file).map_err(|e| format!("{}: {}", file.display(), e))?;
    let name = file
        .strip_prefix(env!("CARGO_MANIFEST_DIR"))
        .unwrap_or(file)
        .display()
        .to_string();
    let fault = |what: &str| format!("{}: {}", name, what);

    let mut error = None;
    let mut each: BTreeMap<String, Vec<String>> = BTreeMap::new();
    let mut editions = vec!["2021".to_owned()];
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
            let list = each.entry(key.trim().to_owned()).or_default();
            list.extend(values.split('|').map(|value| value.trim().to_owned()));
        } else if let Some(rest) = directive.strip_prefix("EDITIONS ") {
            editions = rest.split_whitespace().map(str::to_owned).collect();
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
                let mut keys: Vec<&(String, String)> = chosen.iter().collect();
                keys.sort_by_key(|(key, _)| std::cmp::Reverse(key.len()));
                keys.iter().fold(s.to_owned(), |s, (key, value)| {
                    s.replace(&format!("${}", key), value)
                })
            };
            let label: Vec<String> = chosen.iter().map(|(k, v)| format!("{}={}", k, v)).collect();
            cases.push(Case {
                name: format!(
                    "{} [edition {}{}{}]",
                    name,
                    edition,
                    if label.is_empty() { "" } else { ", " },
                    label.join(", ")
                ),
                code: if chosen.is_empty() {
                    None
                } else {
                    Some(fill(&text))
                },
                file: file.to_path_buf(),
                edition: edition.clone(),
                error: error.as_deref().map(fill),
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
    let source = match &case.code {
        Some(code) => {
            let path = dir.join(case.file.file_name().expect("a file name"));
            fs::write(&path, code).map_err(|e| e.to_string())?;
            path
        }
        None => case.file.clone(),
    };
    let output = toolchain.compile(&source, &case.edition, &dir);
    let _ = fs::remove_dir_all(&dir);
    let stderr = String::from_utf8_lossy(&output.stderr);
    let errors = errors(&stderr);
    let problem = match &case.error {
        None if !output.status.success() || !errors.is_empty() => Some("failed to compile"),
        None if !warnings(&stderr).is_empty() => Some("compiled with warnings"),
        None => None,
        Some(_) if output.status.success() => Some("compiled, but should have failed"),
        Some(message) if !stderr.contains(message.as_str()) => {
            Some("failed without the expected message")
        }
        Some(_) if errors.len() != 1 => Some("failed with more than the one expected error"),
        Some(_) => None,
    };
    match problem {
        None => Ok(()),
        Some(problem) => Err(format!(
            "{}: {}{}\n{}",
            case.name,
            problem,
            case.error
                .as_ref()
                .map_or(String::new(), |m| format!(" (expected: {})", m)),
            stderr
        )),
    }
}

/// Runs every case of the `.rs` files under `cases/<kind>` and fails with a
/// report of all the cases whose outcome was wrong.
fn run(kind: &str) {
    let toolchain = toolchain();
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

    // Distinct scratch numbers for the tests, which run at the same time.
    let base = if kind == "fail" { 0 } else { 1_000_000 };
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
    run("fail");
}

#[test]
fn pass_cases() {
    run("pass");
}

/// The checks themselves: each wrong outcome is reported, as what it is, so
/// that a case cannot pass by accident.
#[test]
fn wrong_outcomes_are_reported() {
    let toolchain = toolchain();
    let case = |code: &str, error: Option<&str>| Case {
        name: "self-check".to_owned(),
        code: Some(code.to_owned()),
        file: PathBuf::from("self_check.rs"),
        edition: "2021".to_owned(),
        error: error.map(str::to_owned),
    };
    let newtype = Some("This trait can only be derived for newtypes");
    let two_fields = "#[derive(abaq_derive::Zero)] pub struct S(u8, u8);";
    let cases = [
        (
            case("pub fn f() -> u8 { 0u16 }", None),
            Some("failed to compile"),
        ),
        (case("fn unused() {}", None), Some("compiled with warnings")),
        (
            case("pub struct S;", newtype),
            Some("compiled, but should have failed"),
        ),
        (
            case(two_fields, Some("named fields")),
            Some("failed without the expected message"),
        ),
        (
            case(
                &format!("{} pub fn f() -> u8 {{ 0u16 }}", two_fields),
                newtype,
            ),
            Some("failed with more than the one expected error"),
        ),
        (case(two_fields, newtype), None),
        (case("pub struct S;", None), None),
    ];
    thread::scope(|scope| {
        let outcomes: Vec<_> = cases
            .iter()
            .enumerate()
            .map(|(i, (case, _))| scope.spawn(move || check(toolchain, case, 2_000_000 + i)))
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
