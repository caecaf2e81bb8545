#!/usr/bin/env bash
# Differential fuzzing: the core of NEW_TREE against the core of ORACLE, on
# the same inputs, token for token (fuzz/fuzz_differential.cpp).
#
#   fuzz/differential.sh ORACLE SECONDS [NEW_TREE]   fuzz for SECONDS
#   fuzz/differential.sh ORACLE replay  [NEW_TREE]   each input once, no fuzzing
#
# ORACLE is a checkout of this repository (a directory) or a git revision;
# a revision is exported (git archive) to NEW_TREE/build/differential/,
# outside the tracked files and without registering a worktree. NEW_TREE
# is the checkout whose core and text side are the new side (default: the
# tree this script is in); only its sources are read, and it needs none of
# this tool's files, so any worktree can be compared without merging.
#
# The target is configured from this script's tree and built under
# NEW_TREE/build/differential/ (clang++, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer). Fuzzing runs -jobs=N -workers=N (N =
# DIFF_WORKERS, default 2), seeded with fuzz/corpus and fuzz/rust.dict; the
# inputs it finds go to NEW_TREE/build/differential/corpus, which a later
# `replay` runs again, with fuzz/corpus and any files or directories named
# in DIFF_CORPUS (space-separated). It prints how many inputs ran and
# whether the cores differed; it fails on a difference (or any other crash:
# a sanitizer report, a hang, a leak), whose input is left in
# NEW_TREE/build/differential/artifacts/. Reproduce one with
#   NEW_TREE/build/differential/build-*/abaq_fuzz_differential ARTIFACT
#
# JOBS=N sets the build's parallel jobs (default 2); DIFF_BUILD=DIR puts the
# build, corpus and artifacts in DIR instead.
set -euo pipefail

# The whole script is one function, read whole before it runs, so that
# editing the file does not disturb a run in progress.
main() {
    local script=$0

    usage() {
        sed -n '5,6p' "$script" >&2
        exit 2
    }
    [ $# -ge 2 ] && [ $# -le 3 ] || usage
    oracle_arg=$1
    seconds=$2
    tool=$(cd "$(dirname "$0")/.." && pwd -P)
    new=$(cd "${3:-$tool}" && pwd -P)
    case $seconds in
        replay) ;;
        '' | *[!0-9]*) usage ;;
    esac
    [ -f "$new/src/core_sources.txt" ] || {
        echo "$new is not a checkout of abaq-derive (no src/core_sources.txt)" >&2
        exit 2
    }

    root=${DIFF_BUILD:-$new/build/differential}
    mkdir -p "$root"
    root=$(cd "$root" && pwd -P)

    # The oracle: a directory as it is, a revision exported once.
    if [ -d "$oracle_arg" ]; then
        oracle=$(cd "$oracle_arg" && pwd -P)
    else
        rev=$(git -C "$new" rev-parse --verify --quiet "$oracle_arg^{commit}") || {
            echo "$oracle_arg is neither a directory nor a revision of $new's repository" >&2
            exit 2
        }
        oracle=$root/oracle-${rev:0:12}
        if [ ! -d "$oracle" ]; then
            rm -rf "$oracle.partial"
            mkdir -p "$oracle.partial"
            git -C "$new" archive "$rev" | tar -x -C "$oracle.partial"
            mv "$oracle.partial" "$oracle"
        fi
    fi
    [ -f "$oracle/src/core_sources.txt" ] || {
        echo "$oracle is not a checkout of abaq-derive (no src/core_sources.txt)" >&2
        exit 2
    }
    echo "oracle: $oracle"
    echo "new:    $new"

    # One build per oracle and new tree.
    key=$(printf '%s\n%s\n%s\n' "$tool" "$oracle" "$new" | sha1sum | cut -c1-12)
    build=$root/build-$key
    config=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DABAQ_FUZZ=ON -DABAQ_TESTS=OFF
            -DABAQ_SANITIZE=address,undefined "-DABAQ_ORACLE_DIR=$oracle" "-DABAQ_NEW_DIR=$new")
    if command -v ccache >/dev/null 2>&1; then
        config+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    CXX=${FUZZ_CXX:-clang++} cmake -S "$tool" -B "$build" "${config[@]}" >/dev/null
    cmake --build "$build" --target abaq_fuzz_differential -j "${JOBS:-2}"
    target=$build/abaq_fuzz_differential

    corpus=$root/corpus
    artifacts=$root/artifacts
    mkdir -p "$corpus" "$artifacts"
    extra=()
    for path in ${DIFF_CORPUS:-}; do
        extra+=("$(cd "$(dirname "$path")" && pwd -P)/$(basename "$path")")
    done
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
    options=(-max_len=4096 -timeout=10 -rss_limit_mb=2560 -artifact_prefix="$artifacts/")
    logs=$root/logs-$(date +%Y%m%d-%H%M%S)-$$
    mkdir -p "$logs"
    before=$(ls "$artifacts" | wc -l)

    status=0
    if [ "$seconds" = replay ]; then
        echo "replaying $corpus, $tool/fuzz/corpus ${extra[*]}"
        "$target" "${options[@]}" -runs=0 "$corpus" "$tool/fuzz/corpus" "${extra[@]}" \
            >"$logs/replay.log" 2>&1 || status=$?
        files=$(sed -n 's/^INFO: seed corpus: files: \([0-9]*\).*/\1/p' "$logs/replay.log")
        runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$logs/replay.log" | tail -n 1)
        if [ -z "$runs" ]; then
            runs="stopped before the end of the corpus (${files:-?} inputs)"
        else
            runs="$runs (the corpus holds ${files:-?} inputs)"
        fi
    else
        workers=${DIFF_WORKERS:-2}
        echo "fuzzing for ${seconds}s, $workers workers; logs in $logs"
        # libFuzzer writes each job's output to fuzz-JOB.log in the current
        # directory, and new inputs to the first corpus directory.
        (cd "$logs" && "$target" "${options[@]}" -dict="$tool/fuzz/rust.dict" \
            -jobs="$workers" -workers="$workers" -max_total_time="$seconds" -print_final_stats=1 \
            "$corpus" "$tool/fuzz/corpus" "${extra[@]}" >"$logs/main.log" 2>&1) || status=$?
        runs=0
        for log in "$logs"/fuzz-*.log; do
            [ -f "$log" ] || continue
            n=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
            [ -n "$n" ] || n=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1)
            runs=$((runs + ${n:-0}))
            grep -q '^==== the cores differ\|ERROR: \|deadly signal' "$log" && status=1
        done
    fi
    after=$(ls "$artifacts" | wc -l)

    echo "inputs run: ${runs:-0}"
    if grep -qs '^==== the cores differ' "$logs"/*.log; then
        echo "DIFFERENCE FOUND between the cores:"
        grep -h -A 40 '^==== the cores differ' "$logs"/*.log | head -n 60
        echo "inputs: $artifacts/ (logs: $logs)"
        exit 1
    fi
    if [ "$status" -ne 0 ] || [ "$after" -ne "$before" ]; then
        echo "the run stopped on a crash that is not a difference (sanitizer report, hang, leak);"
        echo "see the logs in $logs and the inputs in $artifacts/"
        exit 1
    fi
    echo "no difference found"
}

main "$@"
