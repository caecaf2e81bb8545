#!/usr/bin/env bash
# A budget per step of a user's clean build, each step measured as a ratio
# to a baseline compiled in the same run, so that the figures hold on any
# machine and load; fails when a ratio is above its budget:
#   build script  rustc compiling build.rs (and build_script/) against a
#                 build script that runs one compiler command and `ar` and
#                 prints two instructions (the floor of a script that builds
#                 C++), as cargo compiles a dependency's build script;
#   core g++, core clang   the C++ core as one translation unit (the work the
#                 unity files add up to), with build.rs's options and level,
#                 against the fixed bench/budget_reference.cpp;
#   adapter       rustc compiling the proc-macro crate, as cargo compiles it
#                 for a user's crate (recorded from such a build), against a
#                 proc macro with as many entries, each returning nothing,
#                 compiled the same way.
# Instructions are counted under callgrind (the compiler and its children;
# the same on a loaded machine, to about 0.1 %).
#
#   bench/budget.sh           instructions, every step
#   bench/budget.sh --quick   CPU time (user + system), medians of BENCH_RUNS
#                             interleaved runs (default 3), against the
#                             looser CPU budgets: for the test script
#   BENCH_GXX=g++, BENCH_CLANG=clang++
source "$(dirname "$0")/common.sh"
need python3
need taskset util-linux

MODE=instructions
[ "${1:-}" = --quick ] && MODE=cpu
[ "$MODE" = cpu ] || need valgrind
RUNS=${BENCH_RUNS:-3}
GXX=${BENCH_GXX:-g++}
CLANG=${BENCH_CLANG:-clang++}
need "$GXX" g++
need "$CLANG" clang
OUT=$BENCH_WORK/budget
rm -rf "$OUT"
mkdir -p "$OUT"
unset CARGO_TARGET_DIR CARGO_BUILD_TARGET_DIR

# The budgets: the most each ratio may be, per way of measuring. Each is the
# ratio measured when it was set (bench/README.md, "The budget per step")
# with room for the next derives and for the measure's own spread.
declare -A BUDGET=(
    [instructions:build_script]=2.20
    [instructions:core_gxx]=2.30
    [instructions:core_clang]=2.35
    [instructions:adapter]=2.75
    [cpu:build_script]=1.85
    [cpu:core_gxx]=2.20
    [cpu:core_clang]=2.40
    [cpu:adapter]=2.35
)

# ---- the build scripts ----------------------------------------------------
mkdir -p "$OUT/script_floor" "$OUT/script_ours"
cat >"$OUT/script_floor/build.rs" <<'EOF'
use std::process::Command;

fn main() {
    let out = std::env::var("OUT_DIR").unwrap();
    let object = format!("{}/core.o", out);
    let status = Command::new("c++").args(["-c", "src/core.cpp", "-o", &object]).status().unwrap();
    assert!(status.success(), "c++ failed");
    let archive = format!("{}/libcore.a", out);
    let status = Command::new("ar").args(["crs", &archive, &object]).status().unwrap();
    assert!(status.success(), "ar failed");
    println!("cargo:rustc-link-search=native={}", out);
    println!("cargo:rustc-link-lib=static=core");
}
EOF
cp "$REPO/build.rs" "$OUT/script_ours/"
cp -r "$REPO/build_script" "$OUT/script_ours/"
SYSROOT_RUSTC=$(rustc --print sysroot)/bin/rustc
EDITION=$(sed -n 's/^edition *= *"\([0-9]*\)".*/\1/p' "$REPO/Cargo.toml" | head -1)
script_command() {
    echo "$SYSROOT_RUSTC --crate-name build_script_build --edition=$EDITION $OUT/$1/build.rs" \
        "--crate-type bin --emit=dep-info,link -C embed-bitcode=no --cap-lints allow -o $OUT/$1/bs"
}

# ---- the core and the reference -------------------------------------------
{
    awk '!/^[[:space:]]*(#|$)/ {print $1}' "$REPO/src/core_sources.txt" |
        sed "s|^|#include \"$REPO/src/|; s|\$|\"|"
} >"$OUT/core.cpp"
OPT=$(core_opt_level)
FLAGS="-std=c++17 ${OPT:--O0} -fPIC -fvisibility=hidden -fvisibility-inlines-hidden -Wall -Wextra -fno-lto -I$REPO/src -c"
cxx_command() { echo "$1 $FLAGS $2 -o $OUT/$(basename "$2" .cpp)-$(basename "$1").o"; }

# ---- the adapter and the empty proc macro ---------------------------------
# Both built as a user's dependency, from scratch, not incrementally (as
# from a registry); a wrapper records the rustc command of each (arguments,
# one per line, and the environment), which is then run again alone.
pkg_manifest=$(package_copy budget_pkg)
mkdir -p "$OUT/empty_entries/src"
cat >"$OUT/empty_entries/Cargo.toml" <<EOF
[package]
name = "empty_entries"
version = "0.1.0"
edition = "$EDITION"

[lib]
proc-macro = true

[workspace]
EOF
python3 - "$REPO/src/lib.rs" >"$OUT/empty_entries/src/lib.rs" <<'PY'
import re, sys
rows = re.findall(r"^\s*\d+:\s*(\w+)(?:\(([\w, ]*)\))?\s*=>\s*(\w+),", open(sys.argv[1]).read(), re.M)
if not rows:
    sys.exit("no derive rows in " + sys.argv[1])
print("//! As many derive entries as the adapter, each returning nothing.")
print("extern crate proc_macro;\nuse proc_macro::TokenStream;\n")
for derive, helpers, entry in rows:
    attributes = ", attributes(%s)" % helpers if helpers else ""
    print("/// `%s`.\n#[proc_macro_derive(%s%s)]" % (derive, derive, attributes))
    print("pub fn %s(_input: TokenStream) -> TokenStream {\n    TokenStream::new()\n}\n" % entry)
PY
cat >"$OUT/record_rustc" <<'EOF'
#!/usr/bin/env bash
# RUSTC_WRAPPER: runs rustc; for the crate $RECORD_CRATE, records its
# arguments in $RECORD_DIR/args (one per line) and its environment.
prev=
for a in "$@"; do
    if [ "$prev" = --crate-name ] && [ "$a" = "$RECORD_CRATE" ]; then
        printf '%s\n' "$@" >"$RECORD_DIR/args"
        env -0 >"$RECORD_DIR/env"
    fi
    prev=$a
done
exec "$@"
EOF
chmod +x "$OUT/record_rustc"
record() {
    local name=$1 crate=$2 dependency=$3
    mkdir -p "$OUT/user_$name/src" "$OUT/$name"
    cat >"$OUT/user_$name/Cargo.toml" <<EOF
[package]
name = "user_$name"
version = "0.1.0"
edition = "$EDITION"

[dependencies]
$dependency

[profile.dev.package."*"]
incremental = false

[workspace]
EOF
    echo >"$OUT/user_$name/src/lib.rs"
    (cd "$OUT/user_$name" && CARGO_HOME=$OUT/cargo_home RECORD_CRATE=$crate RECORD_DIR=$OUT/$name \
        RUSTC_WRAPPER=$OUT/record_rustc "${PIN[@]}" cargo build --offline --quiet -j "$BENCH_JOBS") ||
        die "the build on $name failed"
    [ -s "$OUT/$name/args" ] || die "no rustc command of $crate recorded"
}
record adapter abaq_derive "abaq-derive = { path = \"$(dirname "$pkg_manifest")\" }"
record empty_entries empty_entries "empty_entries = { path = \"../empty_entries\" }"

# ---- measuring ------------------------------------------------------------
log "measuring ($MODE)"
python3 - "$OUT" "$MODE" "$RUNS" "${PIN[*]}" "$SYSROOT_RUSTC" \
    "$(script_command script_ours)" "$(script_command script_floor)" \
    "$(cxx_command "$GXX" "$OUT/core.cpp")" "$(cxx_command "$GXX" "$BENCH_DIR/budget_reference.cpp")" \
    "$(cxx_command "$CLANG" "$OUT/core.cpp")" "$(cxx_command "$CLANG" "$BENCH_DIR/budget_reference.cpp")" \
    "$(for k in "${!BUDGET[@]}"; do echo "$k=${BUDGET[$k]}"; done)" <<'PY'
import os, re, statistics, subprocess, sys

out, mode, runs, pin, rustc = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].split(), sys.argv[5]
commands = [c.split() for c in sys.argv[6:12]]
budgets = dict(line.split("=") for line in sys.argv[12].split())

def recorded(name):
    args = open(os.path.join(out, name, "args")).read().split("\n")[:-1]
    env = dict(e.split("=", 1) for e in open(os.path.join(out, name, "env")).read().split("\0") if "=" in e)
    # The wrapper's first argument is the rustc cargo runs; the toolchain's
    # own binary instead, so that callgrind counts rustc, not a proxy.
    return [rustc] + args[1:], env

adapter, adapter_env = recorded("adapter")
empty, empty_env = recorded("empty_entries")
# step: (command, environment, baseline command, its environment)
steps = [
    ("build_script", commands[0], None, commands[1], None),
    ("core_gxx", commands[2], None, commands[3], None),
    ("core_clang", commands[4], None, commands[5], None),
    ("adapter", adapter, adapter_env, empty, empty_env),
]

def measure(command, env):
    if mode == "instructions":
        command = ["valgrind", "--tool=callgrind", "--trace-children=yes",
                   "--callgrind-out-file=/dev/null"] + command
    p = subprocess.Popen(pin + command, env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE)
    err = p.stderr.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.stderr.write(err[-3000:])
        sys.exit("failed: " + " ".join(command[:12]))
    if mode == "cpu":
        return usage.ru_utime + usage.ru_stime
    counts = [int(n) for n in re.findall(r"Collected : (\d+)", err)]
    if not counts:
        sys.exit("no instruction count from callgrind")
    return sum(counts)

figures = {name: ([], []) for name, *_ in steps}
for _ in range(1 if mode == "instructions" else runs):
    for name, command, env, base, base_env in steps:
        figures[name][0].append(measure(command, env))
        figures[name][1].append(measure(base, base_env))

unit = "millions of instructions" if mode == "instructions" else "ms of CPU, medians of %d" % runs
scale = 1e-6 if mode == "instructions" else 1e3
print("| step | ours | baseline | ratio | budget | |")
print("| ---- | ---- | -------- | ----- | ------ | |")
over = []
for name, *_ in steps:
    ours, base = (statistics.median(v) for v in figures[name])
    ratio = ours / base
    budget = float(budgets["%s:%s" % (mode, name)])
    ok = ratio <= budget
    if not ok:
        over.append(name)
    print("| %s | %.1f | %.1f | %.3f | %.2f | %s |" % (name, ours * scale, base * scale, ratio, budget,
          "ok" if ok else "OVER BUDGET"))
print("(%s)" % unit)
if over:
    sys.exit("over budget: " + ", ".join(over))
PY
