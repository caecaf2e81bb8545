#!/usr/bin/env bash
# The fuzz target's line coverage of the core (src/): builds it with clang's
# source-based coverage (build/fuzz-coverage, no sanitizers), fuzzes for
# SECONDS (default 0: none) from a scratch copy of fuzz/corpus, then runs
# every input of that corpus once and reports, per source of src/, the lines
# and functions reached, followed by the functions never reached.
#
#   fuzz/coverage.sh [SECONDS]
#
# COVERAGE_HTML=DIR also writes an annotated HTML report to DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz-coverage
seconds=${1:-0}
case $seconds in '' | *[!0-9]*) sed -n '8p' "$0" >&2; exit 2 ;; esac

llvm_tool() {
    local name=$1
    for candidate in "$name" "$name-14" "$name-15" "$name-16" "$name-17" "$name-18" "$name-19"; do
        if command -v "$candidate" >/dev/null 2>&1; then
            echo "$candidate"
            return
        fi
    done
    echo "coverage.sh: $name is not installed (Debian: apt-get install llvm)" >&2
    exit 1
}
profdata=$(llvm_tool llvm-profdata)
cov=$(llvm_tool llvm-cov)

flags="-fprofile-instr-generate -fcoverage-mapping"
CXX=${FUZZ_CXX:-clang++} cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DABAQ_FUZZ=ON -DABAQ_TESTS=OFF -DABAQ_SANITIZE= "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate" >/dev/null
cmake --build "$build" --target abaq_fuzz -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/profiles"
cp fuzz/corpus/* "$work/corpus/"
if [ "$seconds" != 0 ]; then
    echo "fuzzing for ${seconds}s"
    LLVM_PROFILE_FILE=$work/profiles/fuzz-%p.profraw "$build/abaq_fuzz" "$work/corpus" \
        -dict=fuzz/rust.dict -max_len=4096 -timeout=10 -max_total_time="$seconds" \
        >"$work/fuzz.log" 2>&1 || { tail -20 "$work/fuzz.log"; exit 1; }
fi
# Every input of the corpus once, the grown one included.
LLVM_PROFILE_FILE=$work/profiles/replay-%p.profraw "$build/abaq_fuzz" -runs=0 "$work/corpus" \
    >"$work/replay.log" 2>&1 || { tail -20 "$work/replay.log"; exit 1; }
"$profdata" merge -sparse "$work"/profiles/*.profraw -o "$work/merged.profdata"

sources=()
while read -r source; do
    sources+=("src/$source")
done < <(awk '!/^[[:space:]]*(#|$)/ {print $1}' src/core_sources.txt)
echo "inputs: $(ls "$work/corpus" | wc -l)"
"$cov" report "$build/abaq_fuzz" -instr-profile="$work/merged.profdata" "${sources[@]}" src/*.hpp \
    src/frame/*.hpp src/frame/syntax/*.hpp src/conversions/*.hpp
echo
echo "functions of src/ never reached:"
"$cov" report "$build/abaq_fuzz" -instr-profile="$work/merged.profdata" -show-functions \
    "${sources[@]}" | awk '$4 == "0.00%" { sub(/^[^:]*:/, "", $1); print $1 }' | c++filt |
    sed 's/^/  /' 
if [ -n "${COVERAGE_HTML:-}" ]; then
    "$cov" show "$build/abaq_fuzz" -instr-profile="$work/merged.profdata" -format=html \
        -output-dir="$COVERAGE_HTML" "${sources[@]}"
    echo "HTML report: $COVERAGE_HTML/index.html"
fi
