#!/usr/bin/env bash
# Shows abaq-derive at work: what the derives generate for an item, then a
# crate that uses them, compiled and run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
setup_tools

# The tool preset of CMakePresets.json (build/tool): abaq-expand alone.
cmake --preset tool >/dev/null
cmake --build --preset tool | grep -v '^\[' || true
[ -x build/tool/abaq-expand ]

item='#[derive(FromPrimitive, ToPrimitive)]
enum Color { Red, Blue, Green = 42 }'
printf '==> The item:\n%s\n\n==> What `FromPrimitive` generates for it (abaq-expand FromPrimitive):\n' "$item"
printf '%s\n' "$item" | build/tool/abaq-expand FromPrimitive
printf '\n==> A crate using every derive (examples/demo), compiled and run:\n'
cargo run --quiet -p abaq-derive-demo
