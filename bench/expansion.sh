#!/usr/bin/env bash
# Expansion cost of the derives, per invocation, against two baselines in the
# same run:
#   hand   the same crate with the generated code written out by hand
#          (abaq-expand --no-format), without derives;
#   floor  a tiny proc macro that formats the very same text from the item's
#          name and returns it through one TokenStream::from_str call.
# and, as a further variant, ours built optimised (opt).
# For every workload and variant, rustc runs to the end of macro expansion
# (-Z unpretty=expanded) under -Z time-passes; the cost is parse_crate +
# expand_crate. Overhead per invocation = (variant - hand) / invocations.
# Then the C++ core alone (bench/core_driver.cpp, same items, same flags as
# build.rs) and, inside the compiler, the pieces of one call of the adapter
# (bench/probe: flatten the input, the core, rebuild the output).
#
#   bench/expansion.sh [WORKLOAD...]       default: the set below
#   BENCH_RUNS=5                           repetitions (medians reported)
#   BENCH_PROBE=0                          skip the in-compiler breakdown
#   BENCH_PROBE=only                       only the in-compiler breakdown
#   BENCH_PROBE_BASE=REV                   the probe of the adapter at git
#                                          revision REV as well (`base`)
#
# The probe is built twice, as cargo builds proc macros (opt-level 0) and at
# opt-level 3, and both run in the same rustc on every item, in alternating
# order, BENCH_RUNS times: the ratio of their times is what the adapter's own
# code costs unoptimised, measured under the same load. With
# BENCH_PROBE_BASE, the adapter of another revision (its src/, build.rs and
# probe function) is built the same two ways and runs beside them, so that a
# change of the adapter is measured within one run too.
source "$(dirname "$0")/common.sh"
need_common

RUNS=${BENCH_RUNS:-5}
OUT=$BENCH_WORK/expansion
mkdir -p "$OUT"

BENCH_PROBE=${BENCH_PROBE:-1}
machine_info
EXPAND=$(abaq_expand)
# The derives in the order of the derive list, as gen.py reads them from the
# expander (it stops on a list it cannot read): a derive's number is its place.
DERIVES=$(python3 "$BENCH_DIR/gen.py" --derives "$EXPAND") || die "cannot read the derives"
# One workload per derive, in that order, then the rest.
DEFAULT_WORKLOADS="newtypes_${DERIVES//$'\n'/ newtypes_}
enums64_FromPrimitive enums64_ToPrimitive newtypes_f64_all newtypes_u32_all enums64_both
enum10k_both items1k_both"
WORKLOADS=${*:-$DEFAULT_WORKLOADS}

# The number of derive $1.
derive_number() {
    awk -v d="$1" '$1 == d { print NR; found = 1 } END { exit !found }' <<<"$DERIVES" ||
        die "unknown derive $1"
}
OPT=$(core_opt_level)
DRIVER=$(core_driver "$OPT")
log "building the derive crate and the trait library"
OURS=$(build_derive_deps "$REPO/Cargo.toml" "$BENCH_WORK/cargo" -p abaq-derive -p abaq_traits)
TRAITS="--extern abaq_traits=$BENCH_WORK/cargo/debug/libabaq_traits.rlib -L dependency=$BENCH_WORK/cargo/debug/deps"
# opt: the derive crate built optimised, as a user's
# `[profile.dev.build-override] opt-level = 3` builds it (build.rs then
# compiles the core at -O1).
if [ "$BENCH_PROBE" != only ]; then
    log "building the derive crate optimised"
    OURS_OPT=$(CARGO_PROFILE_DEV_OPT_LEVEL=3 build_derive_deps "$REPO/Cargo.toml" "$BENCH_WORK/cargo_opt" -p abaq-derive | sed 's/ -L .*//')
fi

# The probe: the adapter timed piece by piece from inside the compiler, built
# as cargo builds it and at opt-level 3 (which also compiles the core at -O1;
# flatten and rebuild do not depend on the core's speed).
if [ "$BENCH_PROBE" != 0 ]; then
    # The file of the adapter's bridge module in package copy $1: a
    # directory's mod.rs, or one file in older revisions.
    bridge_module() {
        if [ -f "$1/src/bridge/mod.rs" ]; then echo "$1/src/bridge/mod.rs"; else echo "$1/src/bridge.rs"; fi
    }
    m=$(package_copy probe)
    d=$(dirname "$m")
    cat "$BENCH_DIR/probe/probe_fn.rs" >>"$(bridge_module "$d")"
    cp "$BENCH_DIR/probe/lib.rs" "$d/src/lib.rs"
    log "building the probe"
    PROBE="$(build_derive_deps "$m" "$BENCH_WORK/cargo_probe" | sed 's/ -L .*//') $TRAITS"
    log "building the probe at opt-level 3"
    PROBE_OPT=$(CARGO_PROFILE_DEV_OPT_LEVEL=3 RUSTFLAGS="--cfg abaq_probe_opt3" \
        build_derive_deps "$m" "$BENCH_WORK/cargo_probe_opt" | sed 's/ -L .*//; s/--extern abaq_derive=/--extern probe_opt3=/')
    PROBE_NAMES="abaq_derive probe_opt3"
    if [ -n "${BENCH_PROBE_BASE:-}" ]; then
        # A package of its own name, so that rustc tells the crates apart.
        b=$BENCH_WORK/pkg/probe_base
        rm -rf "$b"
        mkdir -p "$b"
        # shellcheck disable=SC2046 # the paths are words
        git -C "$REPO" archive "$BENCH_PROBE_BASE" $(git -C "$REPO" ls-tree --name-only "$BENCH_PROBE_BASE" \
            src build.rs build_script Cargo.toml) | tar -x -C "$b"
        git -C "$REPO" show "$BENCH_PROBE_BASE:bench/probe/probe_fn.rs" >>"$(bridge_module "$b")"
        cp "$BENCH_DIR/probe/lib.rs" "$b/src/lib.rs"
        python3 - "$b/Cargo.toml" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
text = re.sub(r"(?ms)^\[workspace\].*?(?=^\[|\Z)", "", text)
text = re.sub(r"(?ms)^\[dev-dependencies\].*?(?=^\[|\Z)", "", text)
text = re.sub(r'(?m)^name = "abaq-derive"$', 'name = "abaq-derive-base"', text)
open(sys.argv[1], "w").write(text.rstrip() + "\n\n[workspace]\n")
PY
        log "building the probe of $BENCH_PROBE_BASE, at opt-level 0 and 3"
        PROBE_OPT="$PROBE_OPT $(RUSTFLAGS="--cfg abaq_probe_base" build_derive_deps "$b/Cargo.toml" \
            "$BENCH_WORK/cargo_probe_base" | sed 's/ -L .*//; s/--extern abaq_derive=/--extern probe_base=/')"
        PROBE_OPT="$PROBE_OPT $(CARGO_PROFILE_DEV_OPT_LEVEL=3 RUSTFLAGS="--cfg abaq_probe_base --cfg abaq_probe_opt3" \
            build_derive_deps "$b/Cargo.toml" "$BENCH_WORK/cargo_probe_base_opt" |
            sed 's/ -L .*//; s/--extern abaq_derive=/--extern probe_base_opt3=/')"
        PROBE_NAMES="$PROBE_NAMES probe_base probe_base_opt3"
    fi
fi

RESULTS=$OUT/results.txt
PROBES=$OUT/probe.txt
: >"$RESULTS"
: >"$PROBES"
for w in $WORKLOADS; do
    dir=$OUT/$w
    log "workload $w"
    python3 "$BENCH_DIR/gen.py" "$w" "$dir" "$EXPAND"
    read -r inv derives < <(python3 -c '
import json, sys
m = json.load(open(sys.argv[1]))
print(m["invocations"], " ".join(m["derives"]))' "$dir/meta.json")
    nums=""
    for d in $derives; do nums="$nums,$(derive_number "$d")"; done
    [ "$BENCH_PROBE" = only ] || floor=$(build_derive_deps "$dir/floor/Cargo.toml" "$dir/floor_target" | sed 's/ -L .*//')
    [ "$BENCH_PROBE" = only ] || for run in $(seq "$RUNS"); do
        for v in hand ours floor opt; do
            case $v in
                hand) ext=$TRAITS ;;
                ours) ext=$OURS ;;
                opt) ext="$OURS_OPT $TRAITS" ;;
                floor) ext="$floor $TRAITS" ;;
            esac
            src=$dir/$v.rs
            [ $v = opt ] && src=$dir/ours.rs
            # shellcheck disable=SC2086
            read -r parse expand wall rss < <(rustc_passes "$src" $ext)
            echo "$w $v $run $inv $parse $expand $wall $rss" >>"$RESULTS"
        done
    done
    [ "$BENCH_PROBE" = only ] ||
        "${PIN[@]}" "$DRIVER" "$dir/items.txt" "$RUNS" $derives | sed "s/^/$w core /" >>"$RESULTS"
    if [ -n "${PROBE:-}" ]; then
        # Every probe on every item, the first of them rotating.
        awk -v names="$PROBE_NAMES" 'BEGIN { k = split(names, p, " ") }
             /^use abaq_derive::/ { next }
             /^#\[derive\(/ { n++; line = "#[derive("
                               for (i = 0; i < k; i++) line = line (i ? ", " : "") p[(n + i) % k + 1] "::Probe"
                               print line ")]"; next }
             { print }' "$dir/ours.rs" >"$dir/probe.rs"
        : >"$dir/probe.err"
        for run in $(seq "$RUNS"); do
            # shellcheck disable=SC2086
            PROBE_DERIVES=${nums#,} RUSTC_BOOTSTRAP=1 "${PIN[@]}" rustc --edition 2021 --crate-type lib \
                --crate-name bench_crate "$dir/probe.rs" $PROBE $PROBE_OPT -Z unpretty=expanded \
                -o /dev/null 2>>"$dir/probe.err" >/dev/null || die "the probe failed on $w"
        done
        python3 "$BENCH_DIR/probe/summarize.py" "$dir/probe.err" | sed "s/^/$w /" >>"$PROBES"
    fi
done

echo
if [ "$BENCH_PROBE" = only ]; then
    python3 "$BENCH_DIR/report.py" probe "$PROBES"
    exit 0
fi
echo "core compiled at $OPT; adapters compiled as cargo builds proc macros (dev profile); $RUNS runs, medians"
echo "(opt = the derive crate and its core built optimised: build-override opt-level 3, core at -O1)"
python3 "$BENCH_DIR/report.py" expansion "$RESULTS" "$PROBES" "opt"
