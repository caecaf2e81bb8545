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
//! Every user's first build compiles this script before anything else of the
//! crate, so it is written to compile fast. That time goes with the amount of
//! code rustc generates for it, its own and the generic and inline std code it
//! instantiates, so the script has no closures, iterator chains or
//! collections, and formats only in `cargo`, `report`, `report_output` and the
//! message for a missing compiler.
//!
//! The script is this file, whose `main` runs one build step by step, and
//! the files of `build_script/`, in the order of a build:
//! - `tools.rs`: cargo's variables, the tool variables (`ToolVars`), which
//!   program a tool names;
//! - `sources.rs`: the source list, the unity files, the headers to watch;
//! - `options.rs`: the compiler's command line up to a unit's own arguments,
//!   and the C++ runtime to link;
//! - `compile.rs`: the unity files compiled in parallel, then the archive;
//! - `jobs.rs`: cargo's jobserver, whose tokens bound the compilers run at
//!   once;
//! - back in `main`: the link instructions, and what the build read
//!   (`rerun-if-...`), told to cargo once it has succeeded;
//!
//! and under them all `text.rs`: the text conventions that stand in for std's
//! generic machinery (`Kept`, `Text`, `List`, `ListBuilder`, `Items`), the
//! scanning with plain loops, and the messages.
//!
//! The files are included into this one module (`include!`), not made modules
//! of their own: rustc gives each module a codegen unit of its own and merges
//! units only while the smallest is small (never in an incremental build), and
//! as modules the extra unit and the imports made rustc do 2.4 % more work on
//! the script (3.8 % in an incremental build; bench/README.md, "build.rs in
//! files"). So every name is seen from every file, and the `use`s are here.
//!
//! These types, and `ToolVars`, `Run` and `Running`, implement no trait, not
//! even `Clone` and `Copy` (a list is passed as `&List`): rustc checks an impl
//! of a std trait against every impl of that trait in std, which alone made
//! rustc do about 3 % more work on the script (instructions counted under
//! callgrind, December 2026: bench/README.md, "build.rs's conventions as named
//! types").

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

include!("build_script/tools.rs");
include!("build_script/sources.rs");
include!("build_script/options.rs");
include!("build_script/compile.rs");
include!("build_script/jobs.rs");
include!("build_script/text.rs");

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
    if !compile(&compiler, cl, object_suffix, &units, &mut objects) {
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
    let mut items = sources.paths.items();
    while let Some(source) = items.next() {
        cargo("rerun-if-changed=", source);
    }
    watch_headers(src_dir);
    let mut names = vars.consulted.keep().items();
    while let Some(name) = names.next() {
        cargo("rerun-if-env-changed=", name);
    }
}
