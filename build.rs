//! Compiles the C++ core into `libabaq_core.a` and links it, with the C++
//! runtime, into the proc-macro library.
//!
//! The sources come from `src/core_sources.txt`, the list the CMake build reads
//! too. Every translation unit pays for parsing the standard headers again, so
//! the core is compiled as a few unity files (each one `#include`s a contiguous
//! run of the listed sources) that are compiled in parallel.
//!
//! Environment, read the way C++-building crates read it (for each variable
//! `V` the first one set of `V_<target>`, `V_<target_with_underscores>`,
//! `HOST_V` or `TARGET_V`, then `V`):
//!
//! - `CXX`: the compiler, default `c++`; may carry leading words such as a
//!   launcher (`ccache g++`) or fixed options.
//! - `CXXFLAGS`: extra options, placed after ours so they can override them.
//! - `AR`: the archiver, default `ar`.
//! - `CXXSTDLIB`: the C++ runtime library to link; empty links none.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Child, Command, Output, Stdio};

/// Optimisation level of the core when cargo builds the crate unoptimised,
/// which is what it does by default for proc macros in every profile (their
/// `build-override` opt-level is 0 in dev and release alike). The core runs
/// inside the compiler, so its level is a trade between the time to compile
/// it once and the time it spends expanding derives. `-Og` compiles fastest
/// of all levels (faster than `-O0`, whose unoptimised templates make far more
/// code), and expands about half as fast as `-O1`.
const CORE_OPT_LEVEL: &str = "-Og";

/// The core's optimisation level for cargo's `OPT_LEVEL`. A user who asks for
/// optimised build-time code (`opt-level = 3` in
/// `[profile.dev.package.abaq-derive]` or `[profile.*.build-override]`) has
/// chosen faster expansion over a faster clean build, and the core follows:
/// `-O1` for every optimised level, because `-O2` and `-O3` make the core no
/// faster (measured with bench/core_driver.cpp) and take longer to compile.
fn core_opt_level(opt_level: Option<&str>) -> &'static str {
    match opt_level {
        Some("1") | Some("2") | Some("3") => "-O1",
        Some("s") | Some("z") => "-Os",
        _ => CORE_OPT_LEVEL,
    }
}

/// Upper bound on the number of unity translation units (further bounded by
/// the number of sources and by `NUM_JOBS`).
const MAX_UNITY_FILES: usize = 2;

const CORE_FLAGS: &[&str] = &[
    "-std=c++20",
    "-fPIC",
    "-fvisibility=hidden",
    "-fvisibility-inlines-hidden",
    "-Wall",
    "-Wextra",
];

const LIBRARY_NAME: &str = "abaq_core";

fn main() {
    let manifest_dir =
        PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR is not set"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR is not set"));
    let target = env::var("TARGET").expect("TARGET is not set");
    let host = env::var("HOST").expect("HOST is not set");
    let tool_env = ToolEnv {
        target: &target,
        host: &host,
    };

    let src_dir = manifest_dir.join("src");
    let list_path = src_dir.join("core_sources.txt");
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed={}", list_path.display());

    let sources = read_source_list(&list_path, &src_dir);
    for source in &sources {
        println!("cargo:rerun-if-changed={}", source.display());
    }
    let mut headers = Vec::new();
    collect_headers(&src_dir, &mut headers);
    headers.sort();
    for header in &headers {
        println!("cargo:rerun-if-changed={}", header.display());
    }
    if sources.is_empty() {
        panic!("{} lists no sources", list_path.display());
    }
    let missing: Vec<String> = sources
        .iter()
        .filter(|source| !source.is_file())
        .map(|source| source.display().to_string())
        .collect();
    if !missing.is_empty() {
        panic!(
            "{} lists sources that do not exist: {}",
            list_path.display(),
            missing.join(", ")
        );
    }

    let compiler = tool_env.command("CXX", "c++");
    let archiver = tool_env.command("AR", "ar");
    let user_flags = tool_env.words("CXXFLAGS");

    let jobs = env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .unwrap_or(1);
    let unit_count = MAX_UNITY_FILES.min(sources.len()).min(jobs.max(1));
    let units = write_unity_files(&out_dir, &sources, unit_count);

    let mut flags: Vec<String> = CORE_FLAGS.iter().map(|f| f.to_string()).collect();
    let opt_level = env::var("OPT_LEVEL").ok();
    flags.push(core_opt_level(opt_level.as_deref()).to_string());
    flags.push(format!("-I{}", src_dir.display()));
    flags.extend(user_flags.iter().cloned());

    let objects = compile_all(&compiler, &flags, &units);
    let archive = out_dir.join(format!("lib{}.a", LIBRARY_NAME));
    create_archive(&archiver, &archive, &objects);

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={}", LIBRARY_NAME);
    let all_flags: Vec<&String> = compiler.args.iter().chain(user_flags.iter()).collect();
    if let Some(runtime) = cxx_runtime(&tool_env, &target, &all_flags) {
        println!("cargo:rustc-link-lib={}", runtime);
    }
}

/// Reads the source list: one path per line, relative to `src_dir`; blank
/// lines and lines starting with `#` are skipped.
fn read_source_list(list_path: &Path, src_dir: &Path) -> Vec<PathBuf> {
    let text = match fs::read_to_string(list_path) {
        Ok(text) => text,
        Err(e) => panic!("cannot read {}: {}", list_path.display(), e),
    };
    text.lines()
        .map(str::trim)
        .filter(|line| !line.is_empty() && !line.starts_with('#'))
        .map(|line| src_dir.join(line))
        .collect()
}

/// Adds every file under `dir` that sources include (`.h`, `.hpp`, `.inc`) to
/// `out`.
fn collect_headers(dir: &Path, out: &mut Vec<PathBuf>) {
    let entries = match fs::read_dir(dir) {
        Ok(entries) => entries,
        Err(e) => panic!("cannot list {}: {}", dir.display(), e),
    };
    for entry in entries {
        let path = match entry {
            Ok(entry) => entry.path(),
            Err(e) => panic!("cannot list {}: {}", dir.display(), e),
        };
        if path.is_dir() {
            collect_headers(&path, out);
        } else if matches!(
            path.extension().and_then(|e| e.to_str()),
            Some("h") | Some("hpp") | Some("inc")
        ) {
            out.push(path);
        }
    }
}

/// Splits `sources` into `count` contiguous runs of nearly equal size and
/// writes one unity file per run into `out_dir`.
///
/// The runs are balanced by the sources' sizes in bytes, not by their number:
/// the units compile in parallel, so the build waits for the slowest, and a
/// few sources (the parser, the lexer) outweigh many small ones. Each source
/// goes to the run in which its first byte falls, counting the sources' bytes
/// end to end; should that leave a run empty, the runs hold equal numbers of
/// sources instead.
fn write_unity_files(out_dir: &Path, sources: &[PathBuf], count: usize) -> Vec<PathBuf> {
    let sizes: Vec<u64> = sources
        .iter()
        .map(|source| fs::metadata(source).map(|m| m.len()).unwrap_or(0))
        .collect();
    let total: u64 = sizes.iter().sum::<u64>().max(1);
    let mut run_of = Vec::with_capacity(sources.len());
    let mut before: u64 = 0;
    for size in &sizes {
        run_of.push(((before * count as u64 / total) as usize).min(count - 1));
        before += size;
    }
    if (0..count).any(|run| !run_of.contains(&run)) {
        run_of = (0..sources.len())
            .map(|i| i * count / sources.len())
            .collect();
    }

    let mut units = Vec::with_capacity(count);
    for index in 0..count {
        let mut text =
            String::from("// Generated by build.rs: one translation unit of the core.\n");
        for (source, _) in sources
            .iter()
            .zip(&run_of)
            .filter(|(_, run)| **run == index)
        {
            let path = source
                .to_str()
                .unwrap_or_else(|| panic!("source path is not UTF-8: {}", source.display()));
            if path.contains('"') || path.contains('\n') {
                panic!("source path cannot be written in an #include: {}", path);
            }
            text.push_str(&format!("#include \"{}\"\n", path));
        }
        let unit = out_dir.join(format!("abaq_core_unity_{}.cpp", index));
        write_if_changed(&unit, &text);
        units.push(unit);
    }
    units
}

/// Writes `text` to `path` unless it already holds exactly that, so that an
/// unchanged unity file keeps its timestamp.
fn write_if_changed(path: &Path, text: &str) {
    if fs::read_to_string(path).ok().as_deref() == Some(text) {
        return;
    }
    if let Err(e) = fs::write(path, text) {
        panic!("cannot write {}: {}", path.display(), e);
    }
}

/// Starts one compiler process per unity file, then waits for all of them.
/// Returns the object files in the order of `units`.
fn compile_all(compiler: &Tool, flags: &[String], units: &[PathBuf]) -> Vec<PathBuf> {
    let mut running: Vec<(Command, Child, PathBuf)> = Vec::with_capacity(units.len());
    for unit in units {
        let object = unit.with_extension("o");
        let mut command = compiler.command();
        command
            .args(flags)
            .arg("-c")
            .arg(unit)
            .arg("-o")
            .arg(&object);
        // The build script's stdout carries instructions to cargo, so nothing
        // the compiler prints may reach it directly.
        command
            .stdin(Stdio::null())
            .stdout(Stdio::piped())
            .stderr(Stdio::piped());
        let child = match command.spawn() {
            Ok(child) => child,
            Err(e) => panic!(
                "cannot run the C++ compiler `{}`: {} (set CXX to choose another)",
                show(&command),
                e
            ),
        };
        running.push((command, child, object));
    }

    let mut failures = Vec::new();
    let mut objects = Vec::with_capacity(running.len());
    for (command, child, object) in running {
        let output = match child.wait_with_output() {
            Ok(output) => output,
            Err(e) => panic!("cannot wait for `{}`: {}", show(&command), e),
        };
        if output.status.success() {
            // Warnings of a successful compile are shown, not fatal.
            for line in String::from_utf8_lossy(&output.stderr).lines() {
                if !line.trim().is_empty() {
                    println!("cargo:warning={}", line);
                }
            }
            objects.push(object);
        } else {
            report_output(&output);
            failures.push(format!("`{}` ({})", show(&command), output.status));
        }
    }
    if !failures.is_empty() {
        panic!("compiling the C++ core failed: {}", failures.join("; "));
    }
    objects
}

fn create_archive(archiver: &Tool, archive: &Path, objects: &[PathBuf]) {
    // `ar r` keeps members that are no longer listed, so start afresh.
    if archive.exists() {
        if let Err(e) = fs::remove_file(archive) {
            panic!("cannot remove {}: {}", archive.display(), e);
        }
    }
    let mut command = archiver.command();
    command.arg("crs").arg(archive).args(objects);
    command.stdin(Stdio::null());
    let output = match command.output() {
        Ok(output) => output,
        Err(e) => panic!(
            "cannot run the archiver `{}`: {} (set AR to choose another)",
            show(&command),
            e
        ),
    };
    if !output.status.success() {
        report_output(&output);
        panic!(
            "archiving the C++ core failed: `{}` ({})",
            show(&command),
            output.status
        );
    }
}

/// Sends a failed tool's output to the build script's stderr, which cargo
/// shows when the build fails.
fn report_output(output: &Output) {
    eprint!("{}", String::from_utf8_lossy(&output.stdout));
    eprint!("{}", String::from_utf8_lossy(&output.stderr));
}

/// The C++ runtime library to link, if any: `CXXSTDLIB` when set (empty for
/// none), else the platform's usual one, or libc++ when the flags ask for it.
fn cxx_runtime(tool_env: &ToolEnv, target: &str, flags: &[&String]) -> Option<String> {
    if let Some(value) = tool_env.var("CXXSTDLIB") {
        let value = value.trim().to_string();
        return if value.is_empty() { None } else { Some(value) };
    }
    if target.contains("msvc") {
        None
    } else if target.contains("android") {
        Some("c++_shared".to_string())
    } else if target.contains("apple")
        || target.contains("freebsd")
        || target.contains("openbsd")
        || flags.iter().any(|f| f.as_str() == "-stdlib=libc++")
    {
        Some("c++".to_string())
    } else {
        Some("stdc++".to_string())
    }
}

/// Looks up tool variables with target-specific overrides.
struct ToolEnv<'a> {
    target: &'a str,
    host: &'a str,
}

impl<'a> ToolEnv<'a> {
    /// The value of the first set variant of `base`; every variant consulted
    /// is registered with cargo so that a change reruns the build.
    fn var(&self, base: &str) -> Option<String> {
        let kind = if self.host == self.target {
            "HOST"
        } else {
            "TARGET"
        };
        let names = [
            format!("{}_{}", base, self.target),
            format!("{}_{}", base, self.target.replace('-', "_")),
            format!("{}_{}", kind, base),
            base.to_string(),
        ];
        let mut found = None;
        for name in &names {
            println!("cargo:rerun-if-env-changed={}", name);
            if found.is_none() {
                found = env::var(name).ok();
            }
        }
        found
    }

    fn words(&self, base: &str) -> Vec<String> {
        self.var(base)
            .map(|v| v.split_whitespace().map(str::to_string).collect())
            .unwrap_or_default()
    }

    /// A program named by `base` (default `default`). A value naming an
    /// existing file is the program itself, even with spaces in its path;
    /// otherwise its first word is the program and the rest leading arguments.
    fn command(&self, base: &str, default: &str) -> Tool {
        let value = match self.var(base) {
            Some(v) if !v.trim().is_empty() => v,
            _ => {
                return Tool {
                    program: default.to_string(),
                    args: Vec::new(),
                }
            }
        };
        if Path::new(&value).is_file() {
            return Tool {
                program: value,
                args: Vec::new(),
            };
        }
        let mut words = value.split_whitespace().map(str::to_string);
        let program = words.next().unwrap_or_else(|| default.to_string());
        Tool {
            program,
            args: words.collect(),
        }
    }
}

struct Tool {
    program: String,
    args: Vec<String>,
}

impl Tool {
    fn command(&self) -> Command {
        let mut command = Command::new(&self.program);
        command.args(&self.args);
        command
    }
}

/// A command line for messages.
fn show(command: &Command) -> String {
    let mut text = command.get_program().to_string_lossy().into_owned();
    for arg in command.get_args() {
        text.push(' ');
        text.push_str(&arg.to_string_lossy());
    }
    text
}
