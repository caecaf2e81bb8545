#!/usr/bin/env bash
# Exactness of an adapter: builds a proc macro holding the adapter under test
# (default src/bridge.rs) next to the token-by-token reference
# (bench/check/bridge_tokenwise.rs), runs all ten derives through both on
# every item of bench/check/corpus.rs and on one item of each bench
# workload, and fails at the first difference (token kinds, texts, spacing,
# delimiters, spans, abort messages).
#
#   bench/check_bridge.sh [ADAPTER.rs]
source "$(dirname "$0")/common.sh"
need python3
ADAPTER=${1:-$REPO/src/bridge.rs}
m=$(package_copy check "$ADAPTER")
d=$(dirname "$m")
cp "$BENCH_DIR/check/bridge_tokenwise.rs" "$d/src/reference.rs"
cp "$BENCH_DIR/check/lib.rs" "$d/src/lib.rs"
log "building the check crate for $ADAPTER"
CHECK=$(build_derive_deps "$m" "$BENCH_WORK/cargo_check" | sed 's/ -L .*//')
CHECK=${CHECK/abaq_derive=/check_derive=}

corpus=$BENCH_WORK/check_corpus.rs
cp "$BENCH_DIR/check/corpus.rs" "$corpus"
# One item of each workload shape as well.
EXPAND=$(abaq_expand)
for w in newtypes_f64_all newtypes_u32_all enums64_both bigtype10k_all; do
    python3 "$BENCH_DIR/gen.py" "$w" "$BENCH_WORK/check_$w" "$EXPAND" 1
    sed -n "s/^pub \([a-z]*\) \([A-Za-z]*_0\)/#[derive(CheckAll)]\npub \1 \2_$w/p" "$BENCH_WORK/check_$w/hand.rs" >>"$corpus"
done
# shellcheck disable=SC2086
# Up to the end of expansion: the items need not pass type checking.
if ! RUSTC_BOOTSTRAP=1 rustc --edition 2021 --crate-type lib --crate-name check_corpus "$corpus" \
    $CHECK --cap-lints allow -Z unpretty=expanded -o /dev/null 2>"$BENCH_WORK/check.err"; then
    grep -v '^check:' "$BENCH_WORK/check.err" | head -30 >&2
    die "the adapters differ (or the corpus does not compile)"
fi
items=$(grep -c '^check:' "$BENCH_WORK/check.err")
trees=$(awk '/^check:/ { s += $2 } END { print s }' "$BENCH_WORK/check.err")
echo "check: $items items x 10 derives, $trees output trees equal: $ADAPTER matches the reference"
