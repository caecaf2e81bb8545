#!/usr/bin/env bash
# What the C++ core costs to compile, against an earlier core, in the same
# run: every source of src/core_sources.txt as one translation unit (the
# whole core's compile, as the unity files of build.rs add up to it) and each
# source on its own (what each part costs, its headers included), at
# build.rs's level and options, with g++ and with clang++.
#
#   bench/core_compile.sh REV     REV: the baseline (a git revision)
#
#   BENCH_OPT    optimisation level (default: build.rs's own for a dev
#                build, -O0)
#   BENCH_CXX    compilers (default "g++ clang++")
#   BENCH_RUNS   timed compiles of the whole core (medians; default 5)
#   BENCH_PARTS=0  the whole core only
#
# Instructions are counted by callgrind over the compiler and its children
# (exact, the same on a loaded machine); times are CPU seconds (user + sys)
# of the pinned compiler. Prints, per compiler, both cores' figures and
# now / baseline.
source "$(dirname "$0")/common.sh"
need python3
need taskset util-linux
need valgrind
[ -x /usr/bin/time ] || need_pkg_time

REV=${1:-}
[ -n "$REV" ] || die "usage: bench/core_compile.sh REV"
RUNS=${BENCH_RUNS:-5}
OPT=${BENCH_OPT:-$(core_opt_level)}
OPT=${OPT:--O0}
OUT=$BENCH_WORK/core_compile
rm -rf "$OUT"
mkdir -p "$OUT/base" "$OUT/now"
git -C "$REPO" archive "$REV" src | tar -x -C "$OUT/base"
cp -r "$REPO/src" "$OUT/now/"

# build.rs's options for GNU-style compilers.
FLAGS=(-std=c++17 "$OPT" -fPIC -fvisibility=hidden -fvisibility-inlines-hidden -Wall -Wextra)

sources_of() { awk '!/^[[:space:]]*(#|$)/ {print $1}' "$1/src/core_sources.txt"; }

# One translation unit of every source, as build.rs's unity files write them.
for tree in base now; do
    : >"$OUT/$tree/core.cpp"
    while read -r source; do
        echo "#include \"$source\"" >>"$OUT/$tree/core.cpp"
    done < <(sources_of "$OUT/$tree")
done

# Instructions of compiling $2 in tree $3 with $1.
instructions() {
    local cxx=$1 file=$2 tree=$3 log
    log=$(mktemp)
    (cd "$OUT/$tree/src" && valgrind --tool=callgrind --trace-children=yes \
        --callgrind-out-file=/dev/null "$cxx" "${FLAGS[@]}" -I. -c "$file" -o /dev/null) \
        >/dev/null 2>"$log"
    awk '/Collected :/ { n += $4 } END { print n }' "$log"
    rm -f "$log"
}

# Median CPU seconds of compiling the whole core of tree $2 with $1.
seconds() {
    local cxx=$1 tree=$2 i
    for ((i = 0; i < RUNS; i++)); do
        (cd "$OUT/$tree/src" && "${PIN[@]}" /usr/bin/time -f '%U %S' "$cxx" "${FLAGS[@]}" -I. \
            -c ../core.cpp -o /dev/null) 2>&1 >/dev/null | tail -1 | awk '{ print $1 + $2 }'
    done | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

ratio() { python3 -c "import sys; print('%.3f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

echo "core compile: now ($(git -C "$REPO" describe --always --dirty)) against $REV, $OPT"
for cxx in ${BENCH_CXX:-g++ clang++}; do
    command -v "$cxx" >/dev/null 2>&1 || { echo "$cxx: not installed, skipped"; continue; }
    echo
    echo "$cxx ($($cxx --version | head -1))"
    base_i=$(instructions "$cxx" ../core.cpp base)
    now_i=$(instructions "$cxx" ../core.cpp now)
    base_s=$(seconds "$cxx" base)
    now_s=$(seconds "$cxx" now)
    printf '  %-34s %14s %14s %8s\n' "" baseline now ratio
    printf '  %-34s %14s %14s %8s\n' "whole core, instructions" "$base_i" "$now_i" "$(ratio "$now_i" "$base_i")"
    printf '  %-34s %14s %14s %8s\n' "whole core, CPU seconds (median)" "$base_s" "$now_s" "$(ratio "$now_s" "$base_s")"
    [ "${BENCH_PARTS:-1}" = 0 ] && continue
    echo "  each source on its own, instructions (millions):"
    for tree in base now; do
        while read -r source; do
            echo "$tree $source $(instructions "$cxx" "$source" "$tree")"
        done < <(sources_of "$OUT/$tree")
    done | python3 -c '
import sys
rows = {}
order = []
for line in sys.stdin:
    tree, source, n = line.split()
    if source not in rows:
        rows[source] = {}
        order.append(source)
    rows[source][tree] = int(n) / 1e6
for source in order:
    r = rows[source]
    base, now = r.get("base"), r.get("now")
    fmt = lambda v: "%10.1f" % v if v is not None else "%10s" % "-"
    print("    %-32s %s %s" % (source, fmt(base), fmt(now)))
print("    %-32s %10.1f %10.1f" % ("sum", sum(r.get("base", 0) for r in rows.values()),
                                    sum(r.get("now", 0) for r in rows.values())))
'
done
