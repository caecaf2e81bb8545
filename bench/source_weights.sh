#!/usr/bin/env bash
# The weights of src/core_sources.txt, measured: what each source adds to the
# compile of the whole core as one translation unit (the whole core less the
# core without that source), in millions of g++ instructions at build.rs's
# level and options. build.rs splits the sources into unity files of equal
# weight, so the weights decide how evenly the units' compiles, run in
# parallel, end. Prints each source's weight in the list beside the measured
# one, then how the units split at 2, 3 and 4 units with the measured
# weights (the cost of each unit, counted under callgrind too).
# Sources without a listed weight count 0 in --quick's splits.
#
#   bench/source_weights.sh           measure and print
#   bench/source_weights.sh --write   and write the measured weights into
#                                     src/core_sources.txt
#   bench/source_weights.sh --quick   CPU time (ms, one run each) instead of
#                                     instructions, without valgrind, for the
#                                     test script: it shows the script runs,
#                                     its figures are too coarse for weights
#
#   BENCH_CXX    the compiler (default g++)
#   BENCH_PARALLEL  compilers measured at once (default: the CPUs less two)
#
# Instructions are counted by callgrind over the compiler and its children,
# exact and the same on a loaded machine, so the measures can run in
# parallel on every CPU; they take about two minutes on 12.
source "$(dirname "$0")/common.sh"
need python3

WRITE=0
QUICK=0
[ "${1:-}" = --write ] && WRITE=1
[ "${1:-}" = --quick ] && QUICK=1
CXX_=${BENCH_CXX:-g++}
need "$CXX_"
if [ $QUICK = 1 ]; then
    [ -x /usr/bin/time ] || need_pkg_time
else
    need valgrind
fi
PARALLEL=${BENCH_PARALLEL:-$(($(nproc) > 3 ? $(nproc) - 2 : 1))}
LIST=$REPO/src/core_sources.txt
OUT=$BENCH_WORK/source_weights
rm -rf "$OUT"
mkdir -p "$OUT"
OPT=$(core_opt_level)
export SRC=$REPO/src OUT OPT CXX_ PARALLEL QUICK
# build.rs's options for GNU-style compilers.
export FLAGS="-std=c++17 ${OPT:--O0} -fPIC -fvisibility=hidden -fvisibility-inlines-hidden -Wall -Wextra"

# count NAME SOURCE...: instructions of compiling the SOURCEs as one unit
# (with QUICK=1: microseconds of CPU, user + system).
cat >"$OUT/count.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
name=$1
shift
unit=$OUT/$name.cpp
: >"$unit"
for f in "$@"; do echo "#include \"$SRC/$f\"" >>"$unit"; done
if [ "$QUICK" = 1 ]; then
    /usr/bin/time -f '%U %S' -o "$OUT/$name.time" "$CXX_" $FLAGS -I"$SRC" -c "$unit" -o "$OUT/$name.o" 2>"$OUT/$name.log" ||
        { echo "compiling $name failed:" >&2; cat "$OUT/$name.log" >&2; exit 1; }
    total=$(awk '{printf "%d", ($1 + $2) * 1e6}' "$OUT/$name.time")
else
    valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$OUT/$name.cg.%p" \
        "$CXX_" $FLAGS -I"$SRC" -c "$unit" -o "$OUT/$name.o" 2>"$OUT/$name.log" ||
        { echo "compiling $name failed:" >&2; cat "$OUT/$name.log" >&2; exit 1; }
    total=0
    for cg in "$OUT/$name".cg.*; do
        total=$((total + $(sed -n 's/^summary: //p' "$cg")))
    done
fi
rm -f "$OUT/$name".cg.* "$OUT/$name.o"
echo "$name $total"
EOF
chmod +x "$OUT/count.sh"

mapfile -t SOURCES < <(awk '!/^[[:space:]]*(#|$)/ {print $1}' "$LIST")
[ ${#SOURCES[@]} -gt 0 ] || die "no sources in $LIST"
log "measuring ${#SOURCES[@]} sources with $CXX_, $PARALLEL at once"
{
    echo "whole ${SOURCES[*]}"
    for skip in "${!SOURCES[@]}"; do
        rest=()
        for i in "${!SOURCES[@]}"; do [ "$i" = "$skip" ] || rest+=("${SOURCES[$i]}"); done
        echo "without_$skip ${rest[*]}"
    done
} | xargs -P "$PARALLEL" -L 1 "$OUT/count.sh" >"$OUT/counts.txt"

python3 - "$LIST" "$OUT/counts.txt" "$WRITE" "$OUT" "$QUICK" <<'EOF'
import os, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
list_path, counts_path, write, out = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4]
quick = sys.argv[5] == "1"
unit = "ms of CPU" if quick else "M instructions"
scale = 1e3 if quick else 1e6
counts = dict(line.split() for line in open(counts_path))
whole = int(counts["whole"])
lines = open(list_path).read().splitlines()
sources = []
for line in lines:
    fields = line.split()
    if fields and not fields[0].startswith("#"):
        sources.append((fields[0], int(fields[1]) if len(fields) > 1 else None))
measured = {}
for i, (path, _) in enumerate(sources):
    measured[path] = max(0, round((whole - int(counts[f"without_{i}"])) / scale))
print(f"whole core: {whole / scale:.0f} {unit}; the sources' weights add up to "
      f"{sum(measured.values())}, the rest is what every unit pays (headers, start)")
print(f"{'source':34} {'listed':>7} {'measured':>9}")
for path, listed in sources:
    print(f"{path:34} {listed if listed is not None else '-':>7} {measured[path]:>9}")

# The units as build.rs splits them, by the measured weights (with --quick,
# too coarse, by the listed ones): contiguous runs, each source in the run
# where the middle of its weight falls.
weights = {path: listed or 0 for path, listed in sources} if quick else measured
total = sum(weights.values())
splits = {}
for count in (2, 3, 4):
    units = [[] for _ in range(count)]
    before = 0
    for path, _ in sources:
        w = weights[path]
        units[(2 * before + w) * count // (2 * total + 1)].append(path)
        before += w
    splits[count] = [u for u in units if u]

def cost(job):
    name, unit = job
    result = subprocess.run([f"{out}/count.sh", name, *unit], capture_output=True, text=True, check=True)
    return int(result.stdout.split()[1]) / scale

jobs = [(f"split{count}_{n}", unit) for count, units in splits.items() for n, unit in enumerate(units)]
with ThreadPoolExecutor(int(os.environ["PARALLEL"])) as pool:
    costs = dict(zip((name for name, _ in jobs), pool.map(cost, jobs)))
for count, units in splits.items():
    c = [costs[f"split{count}_{n}"] for n in range(len(units))]
    print(f"{count} units: " + ", ".join(f"{x:.0f}" for x in c) +
          f" {unit} (longest / mean {max(c) / (sum(c) / len(c)):.2f})")

if write and quick:
    sys.exit("--quick measures too coarsely to write weights")
if write:
    width = max(len(path) for path, _ in sources) + 2
    new = []
    for line in lines:
        fields = line.split()
        if fields and not fields[0].startswith("#"):
            new.append(f"{fields[0]:{width}}{measured[fields[0]]}")
        else:
            new.append(line)
    open(list_path, "w").write("\n".join(new) + "\n")
    print(f"wrote the measured weights into {list_path}")
EOF
