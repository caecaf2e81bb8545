//! Compiles the C++ core into a static library (`libabaq_core.a`, or
//! `abaq_core.lib` for MSVC) and links it, with the C++ runtime, into the
//! proc-macro library.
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
//! - `CXX`: the compiler, default `c++` (`cl` for MSVC targets); may carry
//!   leading words such as a launcher (`ccache g++`) or fixed options. A
//!   compiler named `cl` or `clang-cl` gets `cl`'s options, any other GNU ones.
//! - `CXXFLAGS`: extra options, placed after ours so they can override them.
//!   Options here or in `CXX` that need a runtime (sanitizers, coverage) are
//!   dropped, see `NEEDS_RUNTIME`.
//! - `AR`: the archiver, default `ar` (`lib` for MSVC targets). One named
//!   `lib` or `llvm-lib` is run as `lib /OUT:`, any other as `ar crs`.
//! - `CXXSTDLIB`: the C++ runtime library to link; empty links none.
//!
//! Every user's first build compiles this file before anything else of the
//! crate, so it is written to compile fast. That time goes with the amount of
//! code rustc generates for it, its own and the generic and inline std code it
//! instantiates, so the script has no closures, iterator chains or
//! collections, and formats only in `cargo`, `report`, `report_output` and the
//! message for a missing compiler.
//!
//! Text is scanned with plain loops, and three conventions, each with a type
//! of its own at the end of the file, stand in for std's generic machinery:
//! - nothing is freed before the process ends: a string built at run time
//!   (a `Text`) is `Kept` once complete (`keep`), and strings, commands
//!   (`Run`) and children (`Running`) are never dropped, which keeps drop
//!   code and the cleanup paths that run it out of most functions;
//! - a `List` (of paths, of a command's words) is one string with a `\n`
//!   after each item, built with a `ListBuilder` and read with `Items`;
//! - the compilers run at once are held by the recursion of `compile`, one
//!   `Running` per call, instead of by a collection.
//!
//! These types implement no trait, not even `Clone` and `Copy` (a list is
//! passed as `&List`): rustc checks an impl of a std trait against every impl
//! of that trait in std, which alone made rustc do about 3 % more work on
//! this file (instructions counted under callgrind, December 2026:
//! bench/README.md, "build.rs's conventions as named types").

// `push_str` with one-character strings on purpose: `push` would bring in
// the code that encodes a `char` as UTF-8.
#![allow(clippy::single_char_add_str)]

use std::env;
use std::fmt::Display;
use std::fs;
use std::io::ErrorKind;
use std::mem::ManuallyDrop;
use std::path::Path;
use std::process::{self, Child, Command, Output, Stdio};

/// The C++ standard of the core: `-std=` + this for GNU-style compilers,
/// `/std:` + this for `cl`. The lean core compiles faster as C++17 than as
/// C++20 (bench/README.md, third round).
const CXX_STANDARD: &str = "c++17";

/// Optimisation level of the core when cargo builds the crate unoptimised,
/// which is what it does by default for proc macros in every profile (their
/// `build-override` opt-level is 0 in dev and release alike). The core runs
/// inside the compiler, so its level is a trade between the time to compile
/// it, paid on every clean build, and the time it spends expanding derives,
/// a small part of an invocation (the rest is `proc_macro` building tokens;
/// bench/expansion.sh measures the parts). `-O0` gives the fastest clean
/// build with g++ and with clang (clang's `-Og` is close to its `-O1`), for a
/// crate of 2,000 derives too, whose expansion it slows by less than its
/// compile saves: bench/clean_build.sh --sweep measures both, and
/// bench/README.md ("The level sweep") and the README's "Performance" have
/// the figures. With one level for both, the compiler's family need not be
/// probed.
const CORE_OPT_LEVEL: &str = "-O0";

/// The core's optimisation level for cargo's `OPT_LEVEL`. A user who asks for
/// optimised build-time code (`opt-level = 3` in
/// `[profile.dev.package.abaq-derive]` or `[profile.*.build-override]`) has
/// chosen faster expansion over a faster clean build, and the core follows:
/// `-O1` for levels 1 to 3, because `-O2` and `-O3` make the core no faster
/// (measured with bench/core_driver.cpp) and take longer to compile, and
/// `-Os` for `s` and `z`, which ask for small code. `cl` has no level between
/// none and favouring size or speed: `/Od` unoptimised, else `/O1`.
fn core_opt_level(opt_level: &str, cl: bool) -> Kept {
    let small = opt_level == "s" || opt_level == "z";
    let optimised = small || opt_level == "1" || opt_level == "2" || opt_level == "3";
    if cl {
        if optimised {
            "/O1"
        } else {
            "/Od"
        }
    } else if small {
        "-Os"
    } else if optimised {
        "-O1"
    } else {
        CORE_OPT_LEVEL
    }
}

/// The option that turns link-time optimisation off, for the compiler `cxx`
/// (`cl` says whether it takes `cl`'s options); it comes after
/// the user's options. Distributions' build environments export flags such as
/// `-flto=auto`, and with them the objects hold only the compiler's IR: rustc
/// links the archive with no LTO of C++, so the proc macro would get none of
/// the core. `cl` turns off its `/GL` with `/GL-`; clang-cl ignores both (with
/// a warning for each) and takes `-fno-lto` like clang.
fn no_lto(cxx: &List, cl: bool) -> Kept {
    if cl && !names_tool(cxx, "clang-cl", "clang-cl") {
        "/GL-"
    } else {
        "-fno-lto"
    }
}

/// The options that make the compiler instrument the code with calls into a
/// runtime that the program must link; `push_user_words` drops every word of
/// the user's that starts with one of them. The proc macro is loaded into
/// rustc, which has no such runtime, so with any of them its library keeps
/// symbols that nothing defines (`__asan_init`, `__gcov_init`, ...), rustc
/// cannot load it, and the user's crate fails with "can't find crate".
///
/// They are sanitizers and the coverage hooks of their family
/// (`-fsanitize=...`, `-fsanitize-coverage=`), gcov's counters (`--coverage`,
/// `-coverage`, `-fprofile-arcs`) and profile generation
/// (`-fprofile-generate`, `-fcs-profile-generate`). With the family go the
/// sanitizers that need no runtime (`leak`, or checks that trap) and the
/// options that only tune sanitizers (`-fsanitize-recover=`,
/// `-fsanitize-address-use-after-scope`...): the core runs inside the
/// compiler, outside what the user means to check, and one rule for the
/// whole family holds for every compiler and version. Kept:
/// `-fno-sanitize...`, `-ftest-coverage` (notes written while compiling) and
/// clang's `-fprofile-instr-generate`, whose objects load without its runtime
/// and which `-fcoverage-mapping` requires. `cl`'s own spelling,
/// `/fsanitize=address` and the like, goes too (`push_user_words`).
const NEEDS_RUNTIME: List = List(
    "-fsanitize\n-fprofile-generate\n-fcs-profile-generate\n-fprofile-arcs\n--coverage\n-coverage\n",
);

/// Adds to `compiler` the items of `words`, the user's (from `CXX` or
/// `CXXFLAGS`), but those that start with one of `NEEDS_RUNTIME`, or for
/// `cl` (which `cl` says) with `/fsanitize`.
fn push_user_words(compiler: &mut ListBuilder, words: &List, cl: bool) {
    let mut items = words.items();
    'words: while let Some(word) = items.next() {
        let mut prefixes = NEEDS_RUNTIME.items();
        while let Some(prefix) = prefixes.next() {
            if word.starts_with(prefix) {
                continue 'words;
            }
        }
        if !(cl && word.starts_with("/fsanitize")) {
            compiler.push(word);
        }
    }
}

/// Upper bound on the number of unity translation units (further bounded by
/// `NUM_JOBS`, see `unit_count`).
const MAX_UNITY_FILES: usize = 2;

/// Options for GNU-style compilers (g++, clang++), after `-std=`.
const GNU_FLAGS: &str = "-fPIC -fvisibility=hidden -fvisibility-inlines-hidden -Wall -Wextra";

/// Options for `cl` (and clang-cl), after `/nologo /std:`: C++ exceptions,
/// and UTF-8 sources, which `cl` assumes only when told. The C runtime's
/// option follows (`cl_runtime_flag`).
const CL_FLAGS: &str = "/EHsc /utf-8";

const LIBRARY_NAME: &str = "abaq_core";

fn main() {
    let out_dir = required_var("OUT_DIR");
    let target = required_var("TARGET");
    let msvc = match env::var_os("CARGO_CFG_TARGET_ENV") {
        Some(target_env) => target_env == "msvc",
        None => target.ends_with("msvc"),
    };
    let mut vars = ToolVars {
        target,
        underscored: underscored(target),
        kind: if required_var("HOST") == target {
            "HOST"
        } else {
            "TARGET"
        },
        consulted: ListBuilder::new(),
    };

    let src_dir = join(required_var("CARGO_MANIFEST_DIR"), "src");
    let sources = read_source_list(src_dir);

    // The compiler's words, our options, the user's: every unit's command
    // line up to the unit's own arguments. Options that need a runtime are
    // dropped from the user's words (`NEEDS_RUNTIME`).
    let cxx = vars.tool("CXX", if msvc { "cl" } else { "c++" });
    let cl = names_tool(&cxx, "cl", "clang-cl");
    let opt_level = core_opt_level(var_or_empty("OPT_LEVEL"), cl);
    let (standard, flags, c_runtime, include) = if cl {
        ("/nologo /std:", CL_FLAGS, cl_runtime_flag(), "/I")
    } else {
        ("-std=", GNU_FLAGS, "", "-I")
    };
    let ours = cat(&[
        standard,
        CXX_STANDARD,
        " ",
        flags,
        " ",
        c_runtime,
        " ",
        opt_level,
    ]);
    let mut compiler = ListBuilder::new();
    push_user_words(&mut compiler, &cxx, cl);
    compiler.append(&words(ours));
    compiler.push(cat(&[include, src_dir]));
    if let Some(flags) = vars.get("CXXFLAGS") {
        push_user_words(&mut compiler, &words(flags), cl);
    }
    compiler.push(no_lto(&cxx, cl));
    let compiler = compiler.keep();
    let runtime = cxx_runtime(&mut vars, msvc, compiler.contains("-stdlib=libc++"));

    let units = write_unity_files(out_dir, &sources, unit_count(var_or_empty("NUM_JOBS")));
    let object_suffix = if msvc { ".obj" } else { ".o" };
    let mut objects = ListBuilder::new();
    if !compile(&compiler, cl, object_suffix, units.items(), &mut objects) {
        fail(&["compiling the C++ core failed"], &"");
    }
    let archiver = vars.tool("AR", if msvc { "lib" } else { "ar" });
    let archive = if msvc {
        "abaq_core.lib"
    } else {
        "libabaq_core.a"
    };
    create_archive(&archiver, join(out_dir, archive), &objects.keep());

    cargo("rustc-link-search=native=", out_dir);
    cargo("rustc-link-lib=static=", LIBRARY_NAME);
    if !runtime.is_empty() {
        cargo("rustc-link-lib=", runtime);
    }

    // What the build read, told to cargo only now that it has succeeded:
    // cargo runs a build script that failed again whatever changed, and the
    // output of a failed one (which cargo shows) is then the message alone.
    cargo("rerun-if-changed=", "build.rs");
    cargo("rerun-if-changed=", join(src_dir, SOURCE_LIST));
    let mut items = sources.items();
    while let Some(source) = items.next() {
        cargo("rerun-if-changed=", source);
    }
    watch_headers(src_dir);
    let mut names = vars.consulted.keep().items();
    while let Some(name) = names.next() {
        cargo("rerun-if-env-changed=", name);
    }
}

/// The list of the core's sources, in `src/`.
const SOURCE_LIST: &str = "core_sources.txt";

/// Reads `src_dir/core_sources.txt`: one path per line, relative to `src_dir`;
/// blank lines and lines starting with `#` are skipped. Returns the list of
/// the sources' paths; fails unless it lists sources that all exist.
fn read_source_list(src_dir: &str) -> List {
    let list_path = join(src_dir, SOURCE_LIST);
    let text = match fs::read_to_string(list_path) {
        Ok(text) => keep(text),
        Err(e) => fail(&["cannot read ", list_path, ": "], &e),
    };
    let mut sources = ListBuilder::new();
    let mut missing = Text::new("");
    let mut at = 0;
    while let Some(line) = next_line(text, &mut at) {
        if line.starts_with("#") {
            continue;
        }
        let path = join(src_dir, line);
        if has(path, "\"") {
            fail(&["a source path cannot be written in an #include: "], &path);
        }
        if !Path::new(path).is_file() {
            missing.push(" ");
            missing.push(path);
        }
        sources.push(path);
    }
    let sources = sources.keep();
    let missing = missing.keep();
    if sources.is_empty() {
        fail(&[list_path, " lists no sources"], &"");
    }
    if !missing.is_empty() {
        fail(&[list_path, " lists sources that do not exist:"], &missing);
    }
    sources
}

/// Registers with cargo every file under `dir` that sources include (`.h`,
/// `.hpp`, `.inc`).
fn watch_headers(dir: &str) {
    let entries = match fs::read_dir(dir) {
        Ok(entries) => entries,
        Err(e) => fail(&["cannot list ", dir, ": "], &e),
    };
    for entry in entries {
        let name = match entry {
            Ok(entry) => entry.file_name(),
            Err(e) => fail(&["cannot list ", dir, ": "], &e),
        };
        let name = match name.to_str() {
            Some(name) => name,
            None => continue,
        };
        let path = join(dir, name);
        if Path::new(path).is_dir() {
            watch_headers(path);
        } else if name.ends_with(".h") || name.ends_with(".hpp") || name.ends_with(".inc") {
            cargo("rerun-if-changed=", path);
        }
    }
}

/// Splits the list `sources` into at most `count` contiguous runs of nearly
/// equal size and writes one unity file per run into `out_dir`; returns the
/// list of the files.
///
/// The runs are balanced by the sources' sizes in bytes, not by their number:
/// the units compile in parallel, so the build waits for the slowest, and a
/// few sources (the parser, the lexer) outweigh many small ones. Each source
/// goes to the run in which its middle byte falls, counting the sources' bytes
/// end to end; a run that gets no source (more runs than sources, or a source
/// larger than a run) makes no unit.
fn write_unity_files(out_dir: &str, sources: &List, count: usize) -> List {
    let mut total = 0;
    let mut items = sources.items();
    while let Some(source) = items.next() {
        total += file_size(source);
    }
    let mut units = ListBuilder::new();
    for run in 0..count {
        let mut text = Text::new("// Generated by build.rs: one translation unit of the core.\n");
        let mut empty = true;
        let mut before = 0;
        items = sources.items();
        while let Some(source) = items.next() {
            let size = file_size(source);
            // Twice the middle byte's offset, over twice the total size (and
            // one, so that the last byte's run is below `count`).
            if (2 * before + size) * count as u64 / (2 * total + 1) == run as u64 {
                text.push("#include \"");
                text.push(source);
                text.push("\"\n");
                empty = false;
            }
            before += size;
        }
        if !empty {
            let mut name = Text::new("abaq_core_unity_");
            push_decimal(&mut name, run);
            name.push(".cpp");
            let unit = join(out_dir, name.keep());
            write_if_changed(unit, text.keep());
            units.push(unit);
        }
    }
    units.keep()
}

fn file_size(path: &str) -> u64 {
    match fs::metadata(path) {
        Ok(metadata) => metadata.len(),
        Err(_) => 0,
    }
}

/// Writes `text` to `path` unless it already holds exactly that, so that an
/// unchanged unity file keeps its timestamp.
fn write_if_changed(path: &str, text: &str) {
    if let Ok(old) = fs::read(path) {
        if old == text.as_bytes() {
            return;
        }
    }
    if let Err(e) = fs::write(path, text) {
        fail(&["cannot write ", path, ": "], &e);
    }
}

/// Compiles the unity files left in `units`, all at once: starts the
/// compiler on the next one, compiles the others the same way, then waits for
/// the one it started, so that every running compiler is held by one call
/// (see `Running`). Adds the object files to `objects`, in order; returns
/// whether every compile succeeded.
fn compile(
    compiler: &List,
    cl: bool,
    object_suffix: &str,
    mut units: Items,
    objects: &mut ListBuilder,
) -> bool {
    let unit = match units.next() {
        Some(unit) => unit,
        None => return true,
    };
    let object = cat(&[&unit[0..unit.len() - ".cpp".len()], object_suffix]);
    let mut words = ListBuilder::new();
    words.append(compiler);
    if cl {
        words.push("/c");
        words.push(unit);
        words.push(cat(&["/Fo", object]));
    } else {
        words.push("-c");
        words.push(unit);
        words.push("-o");
        words.push(object);
    }
    let mut run = Run::new(&words.keep());
    // The build script's stdout carries instructions to cargo, so nothing
    // the compiler prints may reach it directly.
    run.command.stdout(Stdio::piped()).stderr(Stdio::piped());
    let line = run.line;
    let running = match run.command.spawn() {
        Ok(child) => Running {
            child: ManuallyDrop::new(child),
            line,
            unit,
        },
        Err(e) => {
            let program = compiler.items().next().unwrap_or_default();
            if e.kind() != ErrorKind::NotFound {
                fail(
                    &[
                        "cannot run the C++ compiler `",
                        line,
                        "` (set CXX to choose another): ",
                    ],
                    &e,
                );
            }
            report(&["cannot run the C++ compiler `", program, "`: "], &e);
            eprintln!("{}", NEED_A_COMPILER);
            process::exit(1);
        }
    };
    objects.push(object);
    let others_succeeded = compile(compiler, cl, object_suffix, units, objects);
    running.finish() && others_succeeded
}

/// A compiler running on one unity file. `compile` holds each one in its own
/// call while it starts the next, so that no collection of children is
/// needed, and `finish` takes it over: like a `Run`, it is never dropped.
struct Running {
    child: ManuallyDrop<Child>,
    /// The command line, for messages.
    line: Kept,
    /// The unity file it compiles.
    unit: Kept,
}

impl Running {
    /// Waits for the compiler; shows its warnings if it succeeded, its output
    /// and status if not. Returns whether it succeeded.
    fn finish(self) -> bool {
        let line = self.line;
        let output = match ManuallyDrop::into_inner(self.child).wait_with_output() {
            Ok(output) => output,
            Err(e) => fail(&["cannot wait for `", line, "`: "], &e),
        };
        if output.status.success() {
            // Warnings of a successful compile are shown, not fatal. `cl`
            // prints them on stdout, after the name of the file it compiles.
            warn(&output.stdout, file_name(self.unit));
            warn(&output.stderr, file_name(self.unit));
            true
        } else {
            report_output(&output);
            report(&["`", line, "` failed: "], &output.status);
            false
        }
    }
}

/// What the build needs when it finds no compiler, and how to get one.
const NEED_A_COMPILER: &str = "\
abaq-derive compiles a small C++17 core, with g++ 10 or newer or clang 12 or newer
(for MSVC targets `cl` of Visual Studio 2017 15.3 or newer, or clang-cl). To install one:
  Debian, Ubuntu:  apt-get install g++
  Fedora:          dnf install gcc-c++
  Alpine:          apk add g++
  macOS:           xcode-select --install
  Windows, MSVC:   the Visual Studio Build Tools with \"Desktop development with C++\";
                   build from a Developer Command Prompt, which puts `cl` on PATH
  Windows, GNU:    MSYS2's mingw-w64-x86_64-gcc (pacman -S mingw-w64-x86_64-gcc)
or set CXX to the compiler to run (for instance CXX=clang++).";

/// Passes every non-blank line of a successful compile's output to cargo as
/// a warning, but for `cl`'s echo of the unit's name.
fn warn(output: &[u8], unit_name: &str) {
    let text = String::from_utf8_lossy(output);
    let mut at = 0;
    while let Some(line) = next_line(&text, &mut at) {
        if line != unit_name {
            cargo("warning=", line);
        }
    }
}

fn create_archive(archiver: &List, archive: Kept, objects: &List) {
    // `ar r` keeps members that are no longer listed, so start afresh.
    if Path::new(archive).exists() {
        if let Err(e) = fs::remove_file(archive) {
            fail(&["cannot remove ", archive, ": "], &e);
        }
    }
    let mut words = ListBuilder::new();
    words.append(archiver);
    let (create, output_to) = if names_tool(archiver, "lib", "llvm-lib") {
        ("/nologo", "/OUT:")
    } else {
        ("crs", "")
    };
    words.push(create);
    words.push(cat(&[output_to, archive]));
    words.append(objects);
    let mut run = Run::new(&words.keep());
    let line = run.line;
    let output = match run.command.output() {
        Ok(output) => output,
        Err(e) => fail(
            &[
                "cannot run the archiver `",
                line,
                "` (set AR to choose another): ",
            ],
            &e,
        ),
    };
    if !output.status.success() {
        report_output(&output);
        fail(
            &["archiving the C++ core failed: `", line, "`: "],
            &output.status,
        );
    }
}

/// Sends a failed tool's output to the build script's stderr, which cargo
/// shows when the build fails.
fn report_output(output: &Output) {
    eprint!(
        "{}{}",
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr)
    );
}

/// The C++ runtime library to link, empty for none: `CXXSTDLIB` when set,
/// else the platform's usual one, or libc++ when the flags ask for it
/// (`libcxx`). MSVC's runtime comes with the compiler's objects.
fn cxx_runtime(vars: &mut ToolVars, msvc: bool, libcxx: bool) -> Kept {
    if let Some(value) = vars.get("CXXSTDLIB") {
        return trim(value);
    }
    let target = vars.target;
    if msvc {
        ""
    } else if has(target, "android") {
        "c++_shared"
    } else if has(target, "apple") || has(target, "freebsd") || has(target, "openbsd") || libcxx {
        "c++"
    } else {
        "stdc++"
    }
}

/// `cl`'s choice of C runtime: the one the Rust code links, the DLL unless the
/// target asks for a static C runtime (`-C target-feature=+crt-static`).
fn cl_runtime_flag() -> Kept {
    let features = cat(&[",", var_or_empty("CARGO_CFG_TARGET_FEATURE"), ","]);
    if has(features, ",crt-static,") {
        "/MT"
    } else {
        "/MD"
    }
}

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

/// A command that runs a list of words (program, then arguments) with no
/// input, and its command line for messages. Commands are never dropped:
/// they hold only memory, and the drop code of `Command` would be the largest
/// part of this file's compiled code.
struct Run {
    command: ManuallyDrop<Command>,
    /// The words joined by spaces.
    line: Kept,
}

impl Run {
    /// The command that runs the list `words`.
    fn new(words: &List) -> Run {
        let mut items = words.items();
        let program = items.next().unwrap_or_default();
        let mut command = ManuallyDrop::new(Command::new(program));
        let mut line = Text::new(program);
        while let Some(word) = items.next() {
            command.arg(word);
            line.push(" ");
            line.push(word);
        }
        command.stdin(Stdio::null());
        Run {
            command,
            line: line.keep(),
        }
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

fn push_decimal(text: &mut Text, n: usize) {
    if n >= 10 {
        push_decimal(text, n / 10);
    }
    let digit = n % 10;
    text.push(&"0123456789"[digit..digit + 1]);
}

/// The number of unity files: `MAX_UNITY_FILES`, or fewer when cargo runs
/// fewer `jobs` at once (1 when unset or not a number).
fn unit_count(jobs: &str) -> usize {
    let mut n = 0;
    for &b in trim(jobs).as_bytes() {
        if !b.is_ascii_digit() {
            return 1;
        }
        n = n * 10 + (b - b'0') as usize;
        if n >= MAX_UNITY_FILES {
            return MAX_UNITY_FILES;
        }
    }
    if n == 0 {
        1
    } else {
        n
    }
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
