#!/usr/bin/env bash
# The core that build.rs compiles stays lean: its sources (src/core_sources.txt)
# and the headers they include name only the small C and C++ headers below,
# and nothing of the text side (tools/text), which only tools and tests use.
#
#   tests/tools/lean_core_test.sh [SRC_DIR]
set -euo pipefail
src=${1:-$(dirname "$0")/../../src}
allowed='cstddef|cstdint|cstring|new|initializer_list|stddef\.h|stdint\.h'
status=0
seen=()
check() {  # check FILE: its includes, then those of the core headers it names
    local file=$1 line name
    for s in "${seen[@]}"; do [ "$s" = "$file" ] && return 0; done
    seen+=("$file")
    while IFS= read -r line; do
        if [[ $line =~ ^#include\ \<([^>]+)\> ]]; then
            name=${BASH_REMATCH[1]}
            if ! [[ $name =~ ^($allowed)$ ]]; then
                echo "${file#"$src"/}: includes <$name>, a header the core does without"
                status=1
            fi
        elif [[ $line =~ ^#include\ \"([^\"]+)\" ]]; then
            name=${BASH_REMATCH[1]}
            if [[ $name == text/* ]]; then
                echo "${file#"$src"/}: includes \"$name\" of the text side"
                status=1
            elif [ -f "$src/$name" ]; then
                check "$src/$name"
            fi
        fi
    done <"$file"
}
count=0
while read -r source; do
    check "$src/$source"
    count=$((count + 1))
done < <(awk '!/^[[:space:]]*(#|$)/ {print $1}' "$src/core_sources.txt")
[ "$count" -gt 0 ] || { echo "no core sources listed in $src/core_sources.txt"; exit 1; }
[ "$status" = 0 ] && echo "lean core: ${#seen[@]} files of $count sources include only small headers"
exit "$status"
