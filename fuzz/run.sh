#!/usr/bin/env bash
# Builds the fuzz target (build/fuzz: clang++, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for SECONDS (default 60) on a
# scratch copy of fuzz/corpus. Fails when the fuzzer finds a crash, a hang
# (10 s for one input), a leak or a broken invariant; the input that did it
# is left in build/fuzz/artifacts/.
#
#   fuzz/run.sh [SECONDS] [LIBFUZZER OPTIONS...]
#
# FUZZ_WORK=DIR keeps the growing corpus in DIR between runs (seeded from
# fuzz/corpus) instead of a scratch directory. Reproduce a finding with
#   build/fuzz/abaq_fuzz build/fuzz/artifacts/crash-…
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))

config=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DABAQ_FUZZ=ON -DABAQ_TESTS=OFF
        -DABAQ_SANITIZE=address,undefined)
if command -v ccache >/dev/null 2>&1; then
    config+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CXX=${FUZZ_CXX:-clang++} cmake -S . -B "$build" "${config[@]}" >/dev/null
cmake --build "$build" --target abaq_fuzz -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"

if [ -n "${FUZZ_WORK:-}" ]; then
    work=$FUZZ_WORK
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
cp -n fuzz/corpus/* "$work"/
mkdir -p "$build/artifacts"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
echo "fuzzing for ${seconds}s on $work"
"$build/abaq_fuzz" "$work" -dict=fuzz/rust.dict -max_len=4096 -timeout=10 -rss_limit_mb=2560 \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$@"
