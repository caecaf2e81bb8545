#!/usr/bin/env bash
# Where a clean build's time goes, to the millisecond: the small crates that
# bench/clean_build.sh left in $BENCH_WORK/clean (run it first) built from
# scratch again, every rustc run, every C++ compile and the archiver timed by
# wrappers (RUSTC_WRAPPER, CXX and AR with a leading launcher). Per crate and
# profile, medians (min-max) of BENCH_RUNS builds, in ms from cargo's start:
# the start and duration of each rustc run (the build script's compile, the
# derive crate, abaq_traits, the user's crate), of each C++ unit and of `ar`,
# and the build script's run, taken as the time from the end of its compile
# to the start of the derive crate's compile (cargo's own steps included).
#
#   bench/phases.sh [CRATE...]   default: user_ours user_ours_clang user_empty
#                                (and user_base user_base_clang when built)
#   BENCH_RUNS=5
source "$(dirname "$0")/common.sh"
need python3
need taskset util-linux

RUNS=${BENCH_RUNS:-5}
DIR=$BENCH_WORK/clean
[ -d "$DIR/user_ours" ] || die "no crates in $DIR: run bench/clean_build.sh first"
export CARGO_HOME=$DIR/cargo_home
unset CARGO_TARGET_DIR CARGO_BUILD_TARGET_DIR
GXX=${BENCH_GXX:-g++}
CLANG=${BENCH_CLANG:-clang++}
CRATES=${*:-"user_ours user_ours_clang user_empty"}
if [ $# = 0 ] && [ -d "$DIR/user_base" ]; then CRATES="$CRATES user_base user_base_clang"; fi

OUT=$BENCH_WORK/phases
rm -rf "$OUT"
mkdir -p "$OUT"
# Each wrapper logs "<what> <start ns> <end ns>" to $PHASES_LOG.
cat >"$OUT/rustc_wrap" <<'W'
#!/usr/bin/env bash
name=?
prev=
for a in "$@"; do [ "$prev" = --crate-name ] && name=$a; prev=$a; done
s=$(date +%s%N)
"$@"
rc=$?
echo "rustc:$name $s $(date +%s%N)" >>"$PHASES_LOG"
exit $rc
W
cat >"$OUT/cxx_wrap" <<'W'
#!/usr/bin/env bash
unit=?
for a in "$@"; do case $a in *.cpp) unit=$(basename "$a") ;; esac; done
s=$(date +%s%N)
"$@"
rc=$?
echo "c++:$unit $s $(date +%s%N)" >>"$PHASES_LOG"
exit $rc
W
cat >"$OUT/ar_wrap" <<'W'
#!/usr/bin/env bash
s=$(date +%s%N)
ar "$@"
rc=$?
echo "ar $s $(date +%s%N)" >>"$PHASES_LOG"
exit $rc
W
chmod +x "$OUT"/*_wrap

machine_info
RAW=$OUT/phases.txt
: >"$RAW"
for profile in dev release; do
    flag=""
    [ $profile = release ] && flag=--release
    for run in $(seq "$RUNS"); do
        for c in $CRATES; do
            cc=$GXX
            case $c in *clang*) cc=$CLANG ;; esac
            rm -rf "$DIR/$c/target"
            export PHASES_LOG=$OUT/log
            : >"$PHASES_LOG"
            s=$(date +%s%N)
            (cd "$DIR/$c" && RUSTC_WRAPPER=$OUT/rustc_wrap CXX="$OUT/cxx_wrap $cc" AR=$OUT/ar_wrap \
                "${PIN[@]}" cargo build --offline -j "$BENCH_JOBS" $flag >/dev/null 2>&1) ||
                die "build failed ($c)"
            e=$(date +%s%N)
            echo "$profile $c $run cargo $s $e" >>"$RAW"
            sed "s/^/$profile $c $run /" "$PHASES_LOG" >>"$RAW"
        done
    done
done
unset PHASES_LOG

echo
echo "$RUNS clean builds per crate and profile; ms from cargo's start, medians (min-max)"
python3 - "$RAW" <<'PY'
import collections, statistics, sys
runs = collections.defaultdict(lambda: collections.defaultdict(list))
for line in open(sys.argv[1]):
    profile, crate, run, what, s, e = line.split()
    runs[(profile, crate, run)][what].append((int(s), int(e)))
# per (profile, crate): phase -> list of (start, duration) in ms
phases = collections.defaultdict(lambda: collections.defaultdict(list))
for (profile, crate, run), ev in runs.items():
    t0 = ev["cargo"][0][0]
    got = {}
    for what, spans in ev.items():
        if what == "rustc:___":
            continue
        for i, (s, e) in enumerate(sorted(spans)):
            key = what.replace("rustc:?", "rustc probe") if len(spans) == 1 else "%s#%d" % (what.replace("rustc:?", "rustc probe"), i)
            got[key] = ((s - t0) / 1e6, (e - s) / 1e6)
    bs = got.get("rustc:build_script_build")
    lib = got.get("rustc:abaq_derive")
    if bs and lib:
        end = bs[0] + bs[1]
        got["build script run (gap)"] = (end, lib[0] - end)
    for k, v in got.items():
        phases[(profile, crate)][k].append(v)
f = lambda v: "%.0f (%.0f-%.0f)" % (statistics.median(v), min(v), max(v))
print("| profile | crate | phase | start ms | ms |")
print("| ------- | ----- | ----- | -------- | -- |")
for (profile, crate), ph in phases.items():
    for k in sorted(ph, key=lambda k: statistics.median([x[0] for x in ph[k]])):
        v = ph[k]
        print("| %s | %s | %s | %s | %s |" % (profile, crate, k.replace("rustc:", "rustc "),
              f([x[0] for x in v]), f([x[1] for x in v])))
PY
