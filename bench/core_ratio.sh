#!/usr/bin/env bash
# The C++ core per invocation against an earlier core, in the same run: the
# same items through the same C entry (bench/core_driver.cpp of each
# revision), both compiled as build.rs compiles the core by default (-Og),
# run alternately, pinned, medians of BENCH_RUNS.
#
#   bench/core_ratio.sh [REV]     REV: the baseline, default 237a298 (the last
#                                 core whose tokens held standard strings)
#
# Prints µs per invocation and output records for each workload and the ratio
# baseline / current. Workloads: a `Float` newtype; an `f64` newtype through the
# nine derives its type allows (the mean of the nine); an enum of 64 variants,
# `FromPrimitive` and `ToPrimitive`.
source "$(dirname "$0")/common.sh"
need python3
need taskset util-linux

REV=${1:-237a298}
RUNS=${BENCH_RUNS:-7}
OUT=$BENCH_WORK/core_ratio
mkdir -p "$OUT"

# A driver for the tree at $1 (its core and, where it has one, its text side).
build_driver() {
    local tree=$1 exe=$2 unity=$2.cpp
    {
        grep -v '^[[:space:]]*\(#\|$\)' "$tree/src/core_sources.txt" | sed "s|^|#include \"$tree/src/|; s|\$|\"|"
        for f in "$tree"/tools/text/*.cpp; do [ -f "$f" ] && echo "#include \"$f\""; done
    } >"$unity"
    ${CXX:-c++} -std=c++20 -Og -fvisibility=hidden -I"$tree/src" -I"$tree/tools" "$unity" "$tree/bench/core_driver.cpp" -o "$exe"
}

base=$OUT/base-$REV
if [ ! -d "$base" ]; then
    log "extracting $REV"
    mkdir -p "$base"
    git -C "$REPO" archive "$REV" src bench/core_driver.cpp | tar -x -C "$base"
fi
log "building the drivers"
build_driver "$base" "$OUT/driver-base" &
build_driver "$REPO" "$OUT/driver-now" &
wait

python3 - "$OUT" <<'PY'
import sys
out = sys.argv[1]
with open(out + "/newtype.txt", "w") as f:
    f.write("pub struct Meters(f64);\n" * 50)
with open(out + "/enum64.txt", "w") as f:
    f.write(("pub enum E { " + ", ".join("V%d" % i for i in range(64)) + " }\n") * 20)
PY

NINE="FromPrimitive ToPrimitive AbaqOps AbaqCast Zero One Abaq Float Signed"
run() {  # run DRIVER -> lines "derive µs records" for every workload
    "${PIN[@]}" "$1" "$OUT/newtype.txt" 20 $NINE | sed 's/^/newtype_/'
    "${PIN[@]}" "$1" "$OUT/enum64.txt" 20 FromPrimitive ToPrimitive | sed 's/^/enum64_/'
}
: >"$OUT/base.txt"
: >"$OUT/now.txt"
for ((i = 0; i < RUNS; i++)); do
    run "$OUT/driver-base" >>"$OUT/base.txt"
    run "$OUT/driver-now" >>"$OUT/now.txt"
done

machine_info
echo "baseline: $REV; runs: $RUNS (medians)"
python3 - "$OUT" <<'PY'
import statistics, sys
out = sys.argv[1]
def load(name):
    times, records = {}, {}
    for line in open("%s/%s.txt" % (out, name)):
        key, us, recs, _ = line.split()
        times.setdefault(key, []).append(float(us))
        records[key] = int(recs)
    return {k: statistics.median(v) for k, v in times.items()}, records
base, base_records = load("base")
now, now_records = load("now")
nine = ["newtype_" + d for d in "FromPrimitive ToPrimitive AbaqOps AbaqCast Zero One Abaq Float Signed".split()]
rows = [("Float newtype", ["newtype_Float"]), ("nine-derive f64 mix (mean)", nine),
        ("enum-64 FromPrimitive", ["enum64_FromPrimitive"]), ("enum-64 ToPrimitive", ["enum64_ToPrimitive"])]
print("| workload | baseline µs | now µs | records | baseline / now |")
print("|---|---|---|---|---|")
for name, keys in rows:
    b = sum(base[k] for k in keys) / len(keys)
    n = sum(now[k] for k in keys) / len(keys)
    r = sum(now_records[k] for k in keys) // len(keys)
    same = all(base_records[k] == now_records[k] for k in keys)
    print("| %s | %.1f | %.1f | %d%s | %.1f |" % (name, b, n, r, "" if same else " (differs!)", b / n))
PY
