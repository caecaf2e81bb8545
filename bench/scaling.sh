#!/usr/bin/env bash
# How one invocation scales with the size of its item: an enum of 1,000,
# 10,000 and 100,000 variants (FromPrimitive, ToPrimitive), and a newtype
# whose field type is 10,000 tokens long (Zero, Float).
#   expander: the C++ core alone (bench/core_driver.cpp, median time) and the
#             command-line expander abaq-expand --no-format (GNU time: wall,
#             peak memory), which also lexes the item and prints the output;
#   rustc:    the crate with the derive against the same crate with the
#             generated code written out, up to the end of macro expansion
#             (-Z unpretty=expanded) under -Z time-passes and GNU time: the
#             overhead of parse_crate + expand_crate, and peak memory of both.
# The series shows whether time and memory grow linearly (x10 per step).
#
#   bench/scaling.sh
#   BENCH_RUNS=3            repetitions (medians)
#   BENCH_FULL=1            type-check the crates in full instead (slow)
source "$(dirname "$0")/common.sh"
need_common

RUNS=${BENCH_RUNS:-3}
# rustc overflows its default 8 MiB stack on the 100,000-arm `if` chain
# (with the code written out as well): every rustc here gets 1 GiB.
export RUST_MIN_STACK=1073741824
OUT=$BENCH_WORK/scaling
mkdir -p "$OUT"
machine_info
EXPAND=$(abaq_expand)
DRIVER=$(core_driver "$(core_opt_level)")
log "building the derive crate and the trait library"
OURS=$(build_derive_deps "$REPO/Cargo.toml" "$BENCH_WORK/cargo" -p abaq-derive -p abaq_traits)
TRAITS="--extern abaq_traits=$BENCH_WORK/cargo/debug/libabaq_traits.rlib -L dependency=$BENCH_WORK/cargo/debug/deps"

RAW=$OUT/raw.txt
: >"$RAW"
for w in enum1k_FromPrimitive enum10k_FromPrimitive enum100k_FromPrimitive \
    enum1k_ToPrimitive enum10k_ToPrimitive enum100k_ToPrimitive bigtype10k_Zero bigtype10k_Float; do
    dir=$OUT/$w
    log "workload $w"
    python3 "$BENCH_DIR/gen.py" "$w" "$dir" "$EXPAND"
    derive=${w#*_}
    tokens=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["item_tokens"])' "$dir/meta.json")
    for run in $(seq "$RUNS"); do
        /usr/bin/time -f '%e %M' -o "$dir/expand.time" "${PIN[@]}" "$EXPAND" --no-format "$derive" \
            "$dir/items.txt" >"$dir/expanded.rs" || die "abaq-expand failed on $w"
        read -r ewall erss <"$dir/expand.time"
        echo "$w expander $run $tokens $ewall $erss $(wc -c <"$dir/expanded.rs")" >>"$RAW"
        for v in hand ours; do
            ext=$TRAITS
            [ $v = ours ] && ext=$OURS
            # shellcheck disable=SC2086
            read -r parse expand wall rss < <(rustc_passes "$dir/$v.rs" $ext)
            echo "$w $v $run $tokens $parse $expand $wall $rss" >>"$RAW"
        done
    done
    "${PIN[@]}" "$DRIVER" "$dir/items.txt" "$RUNS" "$derive" | sed "s/^/$w core /" >>"$RAW"
done

echo
echo "$RUNS runs, medians; core at $(core_opt_level)"
python3 "$BENCH_DIR/report.py" scaling "$RAW"
