#!/usr/bin/env bash
# The C++ core per invocation against an earlier core, in the same run: the
# same items through the same C entry (bench/core_driver.cpp of each
# revision), both compiled as build.rs compiles the core, with g++ and with
# clang++.
#
#   bench/core_ratio.sh [REV]     REV: the baseline, default 237a298 (the last
#                                 core whose tokens held standard strings)
#
#   BENCH_OPT    optimisation level of both cores (default: build.rs's own for
#                a dev build, -O0; -O1 is what a build-override with
#                optimisation gets)
#   BENCH_CXX    compilers (default "g++ clang++")
#   BENCH_COUNT  time (default): µs per invocation, medians of BENCH_RUNS
#                alternate pinned runs; instructions: instructions inside the
#                C entry per invocation under callgrind (one run, exact, the
#                same on a loaded machine)
#
# Workloads: an `f64` newtype through each of the nine derives its type
# allows, a `u32` newtype through `Unsigned`, and an enum of 64 variants
# through `FromPrimitive` and `ToPrimitive`. Prints, per compiler, each
# workload's figure for both cores, the output records and now / baseline.
source "$(dirname "$0")/common.sh"
need python3
need taskset util-linux

REV=${1:-237a298}
RUNS=${BENCH_RUNS:-7}
OPT=${BENCH_OPT:-$(core_opt_level)}
OPT=${OPT:--O0}
COUNT=${BENCH_COUNT:-time}
OUT=$BENCH_WORK/core_ratio
mkdir -p "$OUT"
[ "$COUNT" = time ] || [ "$COUNT" = instructions ] || die "BENCH_COUNT is time or instructions"
[ "$COUNT" = time ] || need valgrind

# A driver for the tree at $1 (its core and, where it has one, its text side).
build_driver() {
    local tree=$1 exe=$2 cxx=$3 unity=$2.cpp
    {
        awk '!/^[[:space:]]*(#|$)/ {print $1}' "$tree/src/core_sources.txt" | sed "s|^|#include \"$tree/src/|; s|\$|\"|"
        for f in "$tree"/tools/text/*.cpp; do [ -f "$f" ] && echo "#include \"$f\""; done
    } >"$unity"
    "$cxx" -std=c++20 "$OPT" -fvisibility=hidden -I"$tree/src" -I"$tree/tools" "$unity" "$tree/bench/core_driver.cpp" -o "$exe"
}

base=$OUT/base-$REV
if [ ! -d "$base" ]; then
    log "extracting $REV"
    mkdir -p "$base"
    git -C "$REPO" archive "$REV" src tools bench/core_driver.cpp | tar -x -C "$base"
fi

python3 - "$OUT" <<'PY'
import sys
out = sys.argv[1]
with open(out + "/newtype.txt", "w") as f:
    f.write("pub struct Meters(f64);\n" * 50)
with open(out + "/unsigned.txt", "w") as f:
    f.write("pub struct Count(u32);\n" * 50)
with open(out + "/enum64.txt", "w") as f:
    f.write(("pub enum E { " + ", ".join("V%d" % i for i in range(64)) + " }\n") * 20)
PY

NINE="FromPrimitive ToPrimitive AbaqOps AbaqCast Zero One Abaq Float Signed"
# workload file, derives: one line per derive
WORKLOADS=("newtype $NINE" "unsigned Unsigned" "enum64 FromPrimitive ToPrimitive")

# One figure per workload and derive: "workload_derive figure records".
run_time() {
    local driver=$1 w file derives
    for w in "${WORKLOADS[@]}"; do
        read -r file derives <<<"$w"
        "${PIN[@]}" "$driver" "$OUT/$file.txt" 20 $derives | awk -v w="$file" '{print w "_" $1, $2, $3}'
    done
}
run_instructions() {
    local driver=$1 w file derives d items records ir
    for w in "${WORKLOADS[@]}"; do
        read -r file derives <<<"$w"
        for d in $derives; do
            read -r _ _ records items < <("$driver" "$OUT/$file.txt" 1 "$d")
            ir=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='abaq_derive_*' \
                "$driver" "$OUT/$file.txt" 1 "$d" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
            echo "${file}_$d $(python3 -c "print($ir / $items)") $records"
        done
    done
}

machine_info
echo "baseline: $REV; core at $OPT; figure: $COUNT$([ "$COUNT" = time ] && echo " (µs, medians of $RUNS runs)" || echo " per invocation")"
for cxx in ${BENCH_CXX:-g++ clang++}; do
    command -v "$cxx" >/dev/null || { log "no $cxx: skipped"; continue; }
    log "building the drivers with $cxx"
    build_driver "$base" "$OUT/driver-base-$cxx" "$cxx" &
    build_driver "$REPO" "$OUT/driver-now-$cxx" "$cxx" &
    wait
    : >"$OUT/base.txt"
    : >"$OUT/now.txt"
    if [ "$COUNT" = time ]; then
        for ((i = 0; i < RUNS; i++)); do
            run_time "$OUT/driver-base-$cxx" >>"$OUT/base.txt"
            run_time "$OUT/driver-now-$cxx" >>"$OUT/now.txt"
        done
    else
        run_instructions "$OUT/driver-base-$cxx" >"$OUT/base.txt"
        run_instructions "$OUT/driver-now-$cxx" >"$OUT/now.txt"
    fi
    echo
    echo "$cxx:"
    python3 - "$OUT" "$COUNT" <<'PY'
import statistics, sys
out, count = sys.argv[1], sys.argv[2]
def load(name):
    figures, records, order = {}, {}, []
    for line in open("%s/%s.txt" % (out, name)):
        key, figure, recs = line.split()[:3]
        if key not in figures:
            order.append(key)
        figures.setdefault(key, []).append(float(figure))
        records[key] = int(recs)
    return {k: statistics.median(v) for k, v in figures.items()}, records, order
base, base_records, order = load("base")
now, now_records, _ = load("now")
unit = "µs" if count == "time" else "instructions"
print("| workload | baseline %s | now %s | records | now / baseline |" % (unit, unit))
print("|---|---|---|---|---|")
fmt = "%.1f" if count == "time" else "%.0f"
for key in order:
    same = base_records[key] == now_records[key]
    print(("| %s | " + fmt + " | " + fmt + " | %d%s | %.3f |") % (
        key, base[key], now[key], now_records[key], "" if same else " (differs!)", now[key] / base[key]))
PY
done
