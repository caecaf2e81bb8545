# Shared by the bench scripts: sourced, not run.
#
# Environment:
#   BENCH_CPUS   CPUs every measured command is pinned to (default 0,1)
#   BENCH_WORK   scratch directory (default bench/target)
#   BENCH_RUNS   repetitions of each measurement (default: per script)

set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$BENCH_DIR/.." && pwd)
BENCH_CPUS=${BENCH_CPUS:-0,1}
BENCH_WORK=${BENCH_WORK:-$BENCH_DIR/target}
PIN=(taskset -c "$BENCH_CPUS")
# Number of CPUs in BENCH_CPUS, for -j.
BENCH_JOBS=$(python3 -c '
import sys
n = 0
for part in sys.argv[1].split(","):
    a, _, b = part.partition("-")
    n += int(b or a) - int(a) + 1
print(n)' "$BENCH_CPUS")
mkdir -p "$BENCH_WORK"

log() { printf '==> %s\n' "$*" >&2; }
die() { printf 'bench: %s\n' "$*" >&2; exit 1; }

need() {
    local tool=$1 package=${2:-$1}
    command -v "$tool" >/dev/null 2>&1 && return 0
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
        log "installing $package"
        apt-get install -y -qq "$package" >/dev/null 2>&1 ||
            { apt-get update -qq >/dev/null 2>&1 && apt-get install -y -qq "$package" >/dev/null 2>&1; } ||
            true
    fi
    command -v "$tool" >/dev/null 2>&1 || die "$tool is missing (Debian package $package)"
}

need_common() {
    need python3
    need taskset util-linux
    need hyperfine
    [ -x /usr/bin/time ] || { need_pkg_time; }
    need cmake
    need ninja ninja-build
}

need_pkg_time() {
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
        apt-get install -y -qq time >/dev/null 2>&1 || true
    fi
    [ -x /usr/bin/time ] || die "GNU time (/usr/bin/time, Debian package time) is missing"
}

machine_info() {
    echo "machine: $(nproc) CPUs ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')), $(free -g | awk '/^Mem:/ {print $2}') GiB"
    echo "pinned to CPUs $BENCH_CPUS; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "rustc: $(rustc --version); c++: $(${CXX:-c++} --version | head -1)"
}

# The command-line expander, built once (Release) into the scratch directory.
abaq_expand() {
    local dir=$BENCH_WORK/cmake
    if [ ! -x "$dir/abaq-expand" ] || [ -n "$(find "$REPO/src" "$REPO/tools" -newer "$dir/abaq-expand" -print -quit)" ]; then
        log "building abaq-expand"
        cmake -S "$REPO" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DABAQ_TESTS=OFF \
            -DABAQ_WERROR=OFF >/dev/null
        "${PIN[@]}" cmake --build "$dir" --target abaq-expand -j "$BENCH_JOBS" >/dev/null
    fi
    echo "$dir/abaq-expand"
}

# Builds the derive crate and the trait library (dev profile, as cargo builds
# a proc macro for a user's crate) into $BENCH_WORK/cargo and prints the
# rustc options that make them available to a crate: --extern and -L.
# $1: manifest of the proc-macro crate to build (default: the repository's).
build_derive_deps() {
    local manifest=${1:-$REPO/Cargo.toml} target=${2:-$BENCH_WORK/cargo}
    local json
    local json_file
    json_file=$(mktemp)
    shift $(( $# > 2 ? 2 : $# ))
    CARGO_TARGET_DIR=$target "${PIN[@]}" cargo build --quiet --offline \
        --manifest-path "$manifest" --message-format=json -j "$BENCH_JOBS" "$@" >"$json_file" ||
        die "cargo build of $manifest failed"
    python3 - "$target" "$json_file" <<'PY'
import json, sys
out = []
for line in open(sys.argv[2]):
    try:
        m = json.loads(line)
    except ValueError:
        continue
    if m.get("reason") != "compiler-artifact":
        continue
    name = m["target"]["name"].replace("-", "_")
    for f in m["filenames"]:
        if f.endswith((".so", ".rlib", ".dylib")):
            out.append("--extern %s=%s" % (name, f))
print(" ".join(out), "-L dependency=%s/debug/deps" % sys.argv[1])
PY
    rm -f "$json_file"
}

# The C++ core driver (bench/core_driver.cpp) linked with the core compiled
# as one unity file with the crate's flags at optimisation level $1 (default
# -O1) by CXX (default c++); prints its path.
core_driver() {
    local opt=${1:--O1} dir=$BENCH_WORK/driver
    local exe=$dir/core_driver$opt-$(basename "${CXX:-c++}")
    mkdir -p "$dir"
    if [ ! -x "$exe" ] || [ -n "$(find "$REPO/src" "$REPO/tools/text" "$BENCH_DIR/core_driver.cpp" -newer "$exe" -print -quit)" ]; then
        log "building the core driver at $opt"
        local unity=$dir/core_unity.cpp
        {
            awk '!/^[[:space:]]*(#|$)/ {print $1}' "$REPO/src/core_sources.txt" |
                sed "s|^|#include \"$REPO/src/|; s|\$|\"|"
            # The text side: the driver lexes its items and uses the text host.
            for f in "$REPO"/tools/text/*.cpp; do echo "#include \"$f\""; done
        } >"$unity"
        "${PIN[@]}" ${CXX:-c++} -std=c++20 -fvisibility=hidden -fvisibility-inlines-hidden \
            $opt -I"$REPO/src" -I"$REPO/tools" "$unity" "$BENCH_DIR/core_driver.cpp" -o "$exe"
    fi
    echo "$exe"
}

# Median of the numbers on standard input.
median() {
    python3 -c '
import statistics, sys
v = [float(x) for x in sys.stdin.read().split()]
print("%.6g" % statistics.median(v) if v else "nan")'
}

# Runs rustc on the one-file crate $1 up to the end of macro expansion
# (-Z unpretty=expanded, printed to /dev/null) under -Z time-passes and GNU
# time; prints "parse_ms expand_ms wall_s maxrss_kb". The remaining arguments
# are rustc options (--extern, -L). With BENCH_FULL=1 the crate is checked in
# full (--emit=metadata) instead.
rustc_passes() {
    local file=$1
    shift
    local err=$BENCH_WORK/rustc_passes.err tf=$BENCH_WORK/rustc_passes.time
    local mode=(-Z unpretty=expanded -o /dev/null)
    [ "${BENCH_FULL:-0}" = 1 ] && mode=(--emit=metadata -o "$BENCH_WORK/rustc_passes.rmeta")
    if ! RUSTC_BOOTSTRAP=1 "${PIN[@]}" /usr/bin/time -f '%e %M' -o "$tf" \
        rustc --edition 2021 --crate-type lib --crate-name bench_crate "$file" "$@" \
        -Z time-passes "${mode[@]}" >/dev/null 2>"$err"; then
        grep -v '^time:' "$err" | head -20 >&2
        die "rustc failed on $file"
    fi
    python3 - "$err" "$tf" <<'PY'
import re, sys
times = {}
for line in open(sys.argv[1]):
    m = re.match(r"time:\s+([0-9.]+);.*\t(\S+)$", line.rstrip("\n"))
    if m and m.group(2) not in times:
        times[m.group(2)] = float(m.group(1))
wall, rss = open(sys.argv[2]).read().split()[-2:]
print("%.1f %.1f %s %s" % (times.get("parse_crate", 0) * 1e3, times.get("expand_crate", 0) * 1e3, wall, rss))
PY
}

# A copy of the derive package under $BENCH_WORK/pkg/$1, its build script
# (build.rs and the files of build_script/) edited by the sed script $2 when
# given; prints its manifest path.
package_copy() {
    local name=$1 build_edit=${2:-}
    local dir=$BENCH_WORK/pkg/$name
    mkdir -p "$dir"
    rm -rf "$dir/src" "$dir/docs" "$dir/build_script"
    cp -r "$REPO/src" "$dir/src"
    cp -r "$REPO/docs" "$dir/docs"
    cp "$REPO/build.rs" "$dir/build.rs"
    cp -r "$REPO/build_script" "$dir/build_script"
    [ -n "$build_edit" ] && sed -i "$build_edit" "$dir/build.rs" "$dir"/build_script/*.rs
    # The package alone: its own workspace, no members, and no dev-dependency
    # (the doctests' trait library, by a path that is not there).
    python3 - "$REPO/Cargo.toml" "$dir/Cargo.toml" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
text = re.sub(r"(?ms)^\[workspace\].*?(?=^\[|\Z)", "", text)
text = re.sub(r"(?ms)^\[dev-dependencies\].*?(?=^\[|\Z)", "", text)
open(sys.argv[2], "w").write(text.rstrip() + "\n\n[workspace]\n")
PY
    echo "$dir/Cargo.toml"
}

# The optimisation level build.rs compiles the core at.
core_opt_level() {
    grep -ohE 'CORE_OPT_LEVEL: &str = "[^"]+"' "$REPO/build.rs" "$REPO"/build_script/*.rs | head -1 |
        sed -E 's/.*"(.*)"/\1/'
}
