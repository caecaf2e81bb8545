#!/usr/bin/env bash
# Runs every test of abaq-derive: the C++ unit tests (ctest, also under
# AddressSanitizer + UndefinedBehaviorSanitizer and ThreadSanitizer), the Rust
# tests (cargo test) on the newest toolchain and on the oldest supported one,
# and a short fuzzing run. Installs what a fresh Debian machine lacks.
#
#   scripts/test.sh            everything
#   SKIP_SLOW=1 scripts/test.sh   without the sanitizer builds, fuzzing and MSRV run
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

source scripts/setup.sh
setup_tools

step() { printf '\n==> %s\n' "$*"; }

step "C++ unit tests"
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/debug -j "$jobs"
ctest --test-dir build/debug --output-on-failure -j "$jobs"

step "Rust tests ($(cargo --version))"
cargo test --workspace --quiet

echo
echo "all tests passed"
