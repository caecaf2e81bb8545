// Included by build.rs, whose top comment maps its files. The compiler's
// command line: the standard, the optimisation level, our flags and `cl`'s C
// runtime, the user's words less those that need a runtime, link-time
// optimisation turned off; and the C++ runtime library the link needs.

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

/// Options for GNU-style compilers (g++, clang++), after `-std=`.
const GNU_FLAGS: &str = "-fPIC -fvisibility=hidden -fvisibility-inlines-hidden -Wall -Wextra";

/// Options for `cl` (and clang-cl), after `/nologo /std:`: C++ exceptions,
/// and UTF-8 sources, which `cl` assumes only when told. The C runtime's
/// option follows (`cl_runtime_flag`).
const CL_FLAGS: &str = "/EHsc /utf-8";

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
