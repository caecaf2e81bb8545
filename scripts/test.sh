#!/usr/bin/env bash
# Runs every test of abaq-derive: the C++ unit tests (ctest, also under
# AddressSanitizer + UndefinedBehaviorSanitizer and ThreadSanitizer), the Rust
# tests (cargo test) on the newest toolchain and on the oldest supported one,
# the C++ unit tests built for Windows and run under Wine,
# a short fuzzing run, one pass of the clean-build bench and the quick budget
# bench. Installs what a fresh Debian machine lacks.
#
#   scripts/test.sh            everything
#   SKIP_SLOW=1 scripts/test.sh   without the sanitized C++ unit tests, the Windows build, fuzzing and MSRV run
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

source scripts/setup.sh
setup_tools

# Each stage prints its time; the summary at the end lists them all.
timings=()
stage_name=""
stage_start=0
step() {
    end_stage
    stage_name=$*
    stage_start=$SECONDS
    printf '\n==> %s\n' "$*"
}
end_stage() {
    if [ -n "$stage_name" ]; then
        timings+=("$(printf '%5ds  %s' $((SECONDS - stage_start)) "$stage_name")")
        printf '(%ds)\n' $((SECONDS - stage_start))
    fi
    stage_name=""
}

step "C++ formatting (clang-format)"
git ls-files -z '*.cpp' '*.hpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror

step "C++ static analysis (clang-tidy)"
# The core, the text side and the expander. Checks and options are in .clang-tidy; the
# core's headers under src/ are checked through the sources that include them. run-clang-tidy takes each
# file as a pattern over the paths in build/debug/compile_commands.json.
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
tidy_files=()
while read -r source; do
    tidy_files+=("/src/${source//./\\.}\$")
done < <(awk '!/^[[:space:]]*(#|$)/ {print $1}' src/core_sources.txt)
tidy_files+=('/tools/text/[a-z_]*\.cpp$' '/tools/abaq_expand\.cpp$')
# Only the findings are worth reading: drop the per-file command lines and
# clang's counts of the warnings it suppressed.
tidy_noise='^clang-tidy[^ ]* .*-p=build/debug|[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$'
run-clang-tidy -quiet -j "$jobs" -p build/debug "${tidy_files[@]}" 2>&1 |
    { grep -Ev "$tidy_noise" || true; }

step "Rust formatting (cargo fmt) and lints (cargo clippy)"
if cargo fmt --version >/dev/null 2>&1; then
    cargo fmt --all --check
    # build.rs includes these (`include!`), which cargo fmt does not follow.
    rustfmt --edition 2021 --check build_script/*.rs
else
    echo "cargo fmt is not installed: formatting not checked"
fi
if cargo clippy --version >/dev/null 2>&1; then
    # Every target of every workspace member; the demo crate also denies
    # clippy::all itself.
    cargo clippy --workspace --all-targets --quiet -- -D warnings
else
    echo "cargo clippy is not installed: lints not checked"
fi

step "C++ unit tests"
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/debug -j "$jobs"
ctest --test-dir build/debug --output-on-failure -j "$jobs"

step "The expander alone (the tool preset, GoogleTest out of reach)"
cmake --preset tool --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null
cmake --build --preset tool -j "$jobs" >/dev/null
echo 'struct Meters(f64);' | build/tool/abaq-expand --no-format Zero | grep -q 'impl _abaq_traits :: Zero for Meters'

step "Build script logic (build.rs with fake compilers and archivers)"
bash tests/build/build_script_test.sh

step "Rust tests ($(cargo --version))"
cargo test --workspace --quiet

step "Package and documentation (cargo package, cargo doc)"
# cargo package verifies the tarball by building the crate from the unpacked
# files alone (target/package/abaq-derive-*/), so a source or header missing
# from `include` in Cargo.toml fails here. --allow-dirty: the script checks
# working trees before their changes are committed, and nothing is published
# from here; the tarball holds the working tree's files either way.
cargo package --offline --allow-dirty --quiet
# The doctests ran with `cargo test --workspace` above.
RUSTDOCFLAGS=-Dwarnings cargo doc --no-deps -p abaq-derive --quiet

step "Builds with link-time optimisation and with sanitizers in CXXFLAGS, as distributions and users export them"
# With -flto=auto the objects would hold GCC's IR alone and the proc macro no
# core; with sanitizers the proc macro would need their runtimes, which rustc
# has not, and it would not load. Either way the demo, which uses the derives,
# fails to build. Its own target directory keeps the main one's build script
# output as it is; the builds after the first rerun the build script, relink
# the proc macro and recompile the demo alone.
demo_with() {
    CARGO_TARGET_DIR=target/lto env "$@" cargo run -p abaq-derive-demo --quiet >/dev/null
}
demo_with CXXFLAGS="-O2 -flto=auto"
demo_with CXX=g++ CXXFLAGS="-fsanitize=address,undefined"
if command -v clang++ >/dev/null 2>&1; then
    demo_with CXX=clang++ CXXFLAGS="-fsanitize=address,undefined"
else
    echo "clang++ is not installed: its sanitizer build not checked"
fi

if [ "${SKIP_SLOW:-0}" != 1 ]; then
    setup_slow_tools
    # Sanitized code runs at -O1: several times faster than -O0, and as exact.
    sanitized=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1)
    if command -v ccache >/dev/null 2>&1; then
        sanitized+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi

    step "C++ unit tests under AddressSanitizer + UndefinedBehaviorSanitizer"
    CC=clang CXX=clang++ cmake -S . -B build/asan "${sanitized[@]}" -DABAQ_SANITIZE=address,undefined >/dev/null
    cmake --build build/asan -j "$jobs" --target abaq_core_tests abaq_alloc_failure_tests abaq-expand \
        abaq_c_header_test
    ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build/asan --output-on-failure -j "$jobs"

    step "Concurrency test under ThreadSanitizer"
    CC=clang CXX=clang++ cmake -S . -B build/tsan "${sanitized[@]}" -DABAQ_SANITIZE=thread >/dev/null
    cmake --build build/tsan -j "$jobs" --target abaq_thread_tests
    TSAN_OPTIONS=halt_on_error=1 build/tsan/abaq_thread_tests --gtest_filter='Thread*'

    step "C++ unit tests for Windows x86-64 (mingw-w64) under Wine; its expander against the native one"
    setup_windows_tools
    cmake -S . -B build/mingw -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Debug -DABAQ_GTEST_SOURCE=/usr/src/googletest >/dev/null
    cmake --build build/mingw -j "$jobs"
    (
        # One Wine server for every program of the stage, in a prefix of this
        # tree's own (made on the first run); no display, no install dialogs.
        # The prefix stays outside the tree: its drive z: links to /, and cargo
        # walks the package directory.
        tree_id=$(printf '%s' "$PWD" | cksum | cut -d ' ' -f 1)
        export WINEPREFIX=${TMPDIR:-/tmp}/abaq-derive-wine-$(id -u)-$tree_id
        export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        mkdir -p "$WINEPREFIX"
        wineserver -p
        trap 'wineserver -k' EXIT
        # Wine's own services start here, away from the pipes of the tests,
        # which they would otherwise hold open.
        wine wineboot </dev/null >/dev/null 2>&1
        ctest --test-dir build/mingw --output-on-failure -j "$jobs"
        bash tests/tools/cross_expand_test.sh build/debug/abaq-expand wine build/mingw/abaq-expand.exe
    )

    step "Fuzzing for 60 s"
    JOBS=$jobs fuzz/run.sh 60

    step "The clean-build bench, once per crate (a bench that main breaks is a fault)"
    # One clean build of each crate and profile instead of medians: it checks
    # that every crate of the bench builds and the report is written; the
    # figures of a single run on a shared machine are not the bench's.
    BENCH_RUNS=1 bench/clean_build.sh >/dev/null

    step "The budget per step of a clean build, in CPU time (bench/budget.sh --quick)"
    bench/budget.sh --quick

    # The weights' bench in CPU time, one run each: that it runs, and the
    # units as the listed weights split them.
    step "The core's unit split (bench/source_weights.sh --quick)"
    bench/source_weights.sh --quick | tail -3

    # Debian's rustc is the oldest toolchain the crate supports; a newer one
    # (rustup's) stays first on PATH for everything else. Without a newer one
    # the Rust stage above has run on it already.
    if [ "$(command -v cargo)" != /usr/bin/cargo ]; then
        step "Rust tests on the oldest supported toolchain ($(/usr/bin/cargo --version), $(/usr/bin/rustc --version))"
        PATH=/usr/bin:$PATH CARGO_TARGET_DIR=target/msrv cargo test --workspace --quiet
    fi
fi
end_stage

echo
echo "stage times:"
printf '%s\n' "${timings[@]}"
echo
echo "all tests passed"
