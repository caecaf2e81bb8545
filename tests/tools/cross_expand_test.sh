#!/usr/bin/env bash
# Compares a cross-built expander with the native one: on every Rust file of
# the repository, `--tokens` must print the same tokens, spans and messages
# and exit with the same status. The cross build's standard output may end
# its lines with CRLF (a Windows program's text mode); nothing else may differ.
# Each file is also given on standard input with CRLF line endings, which must
# not change the answer, and a literal holding a Ctrl-Z byte must reach the
# lexer whole.
#
#   tests/tools/cross_expand_test.sh NATIVE_EXPAND CROSS_COMMAND...
#   e.g. tests/tools/cross_expand_test.sh build/debug/abaq-expand wine build/mingw/abaq-expand.exe
#
# Runs from the top of the repository (the file names in the answers are relative).
set -uo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 NATIVE_EXPAND CROSS_COMMAND..." >&2
    exit 2
fi
native=$1
shift
cross=("$@")
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
compared=0
expanded=0

# run NAME INPUT COMMAND...: the answer of COMMAND (stdin from INPUT) in
# $work/NAME.out, .err and .rc, carriage returns removed.
run() {
    local name=$1 input=$2
    shift 2
    "$@" <"$input" >"$work/$name.raw" 2>"$work/$name.rawerr"
    echo $? >"$work/$name.rc"
    tr -d '\r' <"$work/$name.raw" >"$work/$name.out"
    tr -d '\r' <"$work/$name.rawerr" >"$work/$name.err"
}

# agree A B: whether the answers A and B are the same.
agree() {
    local part
    for part in rc out err; do
        cmp -s "$work/$1.$part" "$work/$2.$part" || return 1
    done
}

# same WHAT A B: the answers A and B are the same, or a failure is reported
# (with both standard errors when the exit statuses differ).
same() {
    local what=$1 a=$2 b=$3 part
    compared=$((compared + 1))
    for part in rc out err; do
        if ! cmp -s "$work/$a.$part" "$work/$b.$part"; then
            echo "FAIL: $what: the $part differs"
            diff "$work/$a.$part" "$work/$b.$part" | head -n 10
            if [ "$part" = rc ]; then
                echo "standard error of $a:" && head -n 5 "$work/$a.rawerr"
                echo "standard error of $b:" && head -n 5 "$work/$b.rawerr"
            fi
            failures=$((failures + 1))
            return
        fi
    done
}

# run_cross NAME INPUT EXPECTED ARGS...: `run` of the cross command, made a
# second time when its answer is not EXPECTED's. Wine now and then fails to
# start a program under load (exit status 1, none of the program's output);
# the second answer is the one compared, and the first is shown, so that a
# difference of the program's own stays visible in the log.
run_cross() {
    local name=$1 input=$2 expected=$3
    shift 3
    run "$name" "$input" "${cross[@]}" "$@"
    agree "$expected" "$name" && return
    echo "note: ${cross[*]} $*: answered otherwise once (exit status $(cat "$work/$name.rc")," \
        "standard error: $(head -c 200 "$work/$name.rawerr" | tr '\n' ' ')); running it again"
    run "$name" "$input" "${cross[@]}" "$@"
}

mapfile -t files < <(git ls-files '*.rs')
if [ ${#files[@]} -eq 0 ]; then
    echo "FAIL: no Rust file found"
    exit 1
fi
for file in "${files[@]}"; do
    run native /dev/null "$native" --tokens "$file"
    run_cross cross /dev/null native --tokens "$file"
    same "$file" native cross
    [ -s "$work/native.out" ] && expanded=$((expanded + 1))

    sed 's/$/\r/' "$file" >"$work/crlf.rs"
    run native_lf "$file" "$native" --tokens -
    run native_crlf "$work/crlf.rs" "$native" --tokens -
    run_cross cross_crlf "$work/crlf.rs" native_crlf --tokens -
    same "$file with CRLF line endings, native" native_lf native_crlf
    same "$file with CRLF line endings, cross" native_crlf cross_crlf
done

# A Ctrl-Z inside a literal, on standard input: a C runtime reading it in
# text mode would take it for the end of the input.
printf '#[doc = "a\032b"]\r\nstruct M(f64);\r\n' >"$work/ctrl_z.rs"
run native_z "$work/ctrl_z.rs" "$native" --tokens Zero
run_cross cross_z "$work/ctrl_z.rs" native_z --tokens Zero
same "a Ctrl-Z inside a literal" native_z cross_z
# Cut short at the Ctrl-Z, the literal would be unterminated (exit status 3).
if [ "$(cat "$work/native_z.rc")" != 0 ] || [ ! -s "$work/native_z.out" ]; then
    echo "FAIL: the native expander did not expand the Ctrl-Z case"
    failures=$((failures + 1))
fi

echo "${#files[@]} Rust files ($expanded with derives to expand), $compared answers compared, $failures failures"
[ "$failures" -eq 0 ]
