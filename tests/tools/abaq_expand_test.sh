#!/usr/bin/env bash
# Tests of the command-line expander as its users run it.
#   tests/tools/abaq_expand_test.sh PATH/TO/abaq-expand
set -uo pipefail

EXPAND=${1:?usage: abaq_expand_test.sh PATH/TO/abaq-expand}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
FAILED=0

fail() {
    printf 'FAIL: %s\n' "$1"
    shift
    [ $# -gt 0 ] && printf '%s\n' "$@"
    printf -- '--- stdout:\n%s\n--- stderr:\n%s\n' "$(cat out 2>/dev/null)" "$(cat err 2>/dev/null)"
    FAILED=1
}

# run INPUT ARGS...: runs the expander on INPUT (as standard input); leaves
# out, err and the exit status in $status.
run() {
    local input=$1
    shift
    printf '%s' "$input" | "$EXPAND" "$@" >out 2>err
    status=$?
}

expect_status() {
    [ "$status" = "$1" ] || fail "$2: exit status $status, expected $1"
}

# ---- --help and --list ---------------------------------------------------

run '' --help
expect_status 0 "--help"
grep -q '^usage: abaq-expand' out || fail "--help: no usage line on stdout"
for code in 0 1 2 3; do
    grep -Eq "^ +$code  " out || fail "--help: exit status $code not described"
done
[ -s err ] && fail "--help: wrote to stderr"

run '' --list
expect_status 0 "--list"
# The form the bench scripts read (src/derive_list.hpp): a line per derive,
# in the derive list's order, the name, two or more spaces, the description.
# Each name listed is a derive the expander runs.
if [ ! -s out ]; then
    fail "--list: no derive"
else
    misfits=$(grep -Ev '^[A-Za-z_][A-Za-z0-9_]* {2,}[^ ]' out)
    [ -z "$misfits" ] || fail "--list: lines not a name, two or more spaces and a description" "$misfits"
    names=$(cut -d' ' -f1 out)
    [ "$(sort -u <<<"$names" | wc -l)" = "$(wc -l <out)" ] || fail "--list: a name listed twice"
    cp out list.out
    for name in $names; do
        run 'struct M(f64);' --no-format "$name"
        expect_status 0 "--list names $name"
        grep -q "for M\b" out || fail "$name, listed: no impl for the item"
    done
    cp list.out out
fi
[ "$(grep -c 'newtypes\|any struct' out)" = "$(wc -l <out)" ] ||
    fail "--list: a derive without its item shapes"

# --list and --help stand alone; no option is given twice; an unknown option
# is an error even beside --help. Each such fault is a usage error: exit
# status 2, the reason and the usage on stderr, nothing on stdout.
usage_cases=(
    "--list extra|abaq-expand: --list takes no operand, given \`extra\`"
    "--list -|abaq-expand: --list takes no operand, given \`-\`"
    "--list -- Zero|abaq-expand: --list takes no operand, given \`Zero\`"
    "-h items.rs|abaq-expand: -h takes no operand, given \`items.rs\`"
    "--help --tokens|abaq-expand: --help takes no other option, given --tokens"
    "--no-format --list|abaq-expand: --list takes no other option, given --no-format"
    "--list --help|abaq-expand: --help and --list are alternatives: give one of them"
    "--list --list|abaq-expand: --list given twice"
    "-h --help|abaq-expand: -h and --help are one option: give it once"
    "--tokens --tokens Zero|abaq-expand: --tokens given twice"
    "--no-format Zero --no-format|abaq-expand: --no-format given twice"
    "--help --bogus|abaq-expand: unknown option \`--bogus\`"
)
for case in "${usage_cases[@]}"; do
    IFS='|' read -r args line <<<"$case"
    # shellcheck disable=SC2086
    run 'struct M(f64);' $args
    expect_status 2 "[$args]"
    grep -qxF -- "$line" err || fail "[$args]: stderr lacks: $line"
    grep -q '^usage: abaq-expand' err || fail "[$args]: no usage on stderr"
    [ -s out ] && fail "[$args]: a usage error wrote to stdout"
done

# ---- several derives on one item ----------------------------------------

meters='struct Meters(f64);'
printf '%s\n' "$meters" >meters.rs
run "$meters" --no-format Zero
cp out zero.out
run "$meters" --no-format AbaqOps
cp out ops.out
run "$meters" --no-format Zero AbaqOps
expect_status 0 "Zero AbaqOps"
cat zero.out ops.out | cmp -s - out || fail "Zero AbaqOps: not the two outputs in order"
grep -q '^const _ : () = { extern crate abaq_traits as _abaq_traits ; impl _abaq_traits :: Zero for Meters' zero.out || fail "Zero: no wrapped impl"
[ "$(grep -o 'impl :: core :: ops :: [A-Z][a-z]* for Meters' ops.out | cut -d' ' -f7 | tr '\n' ' ')" = 'Add Sub Mul Div Rem ' ] ||
    fail "AbaqOps: not five operator impls"
cp out both.out
"$EXPAND" --no-format Zero AbaqOps meters.rs >out 2>err
cmp -s both.out out || fail "Zero AbaqOps FILE: not the output from standard input"

# ---- every item of a source file ----------------------------------------

cat >items.rs <<'EOF'
//! Items of a crate.
use abaq_derive::{FromPrimitive, ToPrimitive, Unsigned, Zero};

/// A length.
#[derive(Clone, Copy, abaq_derive::Zero)]
#[abaq_traits = "t"]
pub struct Meters(f64);

#[derive(Debug)]
struct NotOurs(u8);

struct Plain {
    x: u8,
}

mod inner {
    fn f() {
        #[derive(FromPrimitive)]
        #[derive(Debug, ToPrimitive)]
        enum Color { Red, Blue = 4 }
    }
}

macro_rules! newtype {
    ($n:ident) => { #[derive(Zero)] struct $n(f64); };
}
newtype! { #[derive(Zero)] $ struct Made(f64); }

#[derive(Unsigned)] struct Tail<T> where T: Copy { t: T }
EOF
"$EXPAND" --no-format items.rs >out 2>err
status=$?
expect_status 0 "items.rs"
expected='// derive(Zero) on Meters, items.rs:7:12
// derive(FromPrimitive) on inner::Color, items.rs:20:14
// derive(ToPrimitive) on inner::Color, items.rs:20:14
// derive(Unsigned) on Tail, items.rs:29:28'
[ "$(grep '^//' out)" = "$expected" ] || fail "items.rs: items found" "expected:" "$expected"
# Each output is the derive's output on the item alone, its other attributes kept.
grep -A1 '^// derive(Zero)' out | tail -1 >found.out
printf '/// A length.\n#[abaq_traits = "t"]\npub struct Meters(f64);\n' |
    "$EXPAND" --no-format Zero >alone.out
cmp -s found.out alone.out || fail "items.rs: Meters's Zero is not the derive on the item alone"
grep -q '^impl t :: Zero for Meters' found.out || fail "items.rs: the helper attribute was lost"
grep -A1 '^// derive(ToPrimitive)' out | tail -1 >found.out
printf 'enum Color { Red, Blue = 4 }' | "$EXPAND" --no-format ToPrimitive >alone.out
cmp -s found.out alone.out || fail "items.rs: the nested Color's ToPrimitive differs"

# Outputs and messages follow the items' order in the file, an item's derives
# in the order named, whatever the output's form; stdout is flushed before
# each message, so that the two streams keep that order when they are one.
cat >order.rs <<'EOF'
#[derive(Zero)]
enum First { A }
#[derive(Zero)] struct Fine(f64);
#[derive(One)] struct Broken(f64)
fn f() {}
#[derive(One, Zero)]
struct Pair { x: u8, y: u8 }
#[derive(Zero, Unsigned)] struct Last(u8);
EOF
expected="order.rs:1:10: error: Zero on First: This trait can only be derived for newtypes
// derive(Zero) on Fine, order.rs:3:24
order.rs:5:1: error: expected \`;\`, found \`fn\`
order.rs:6:10: error: One on Pair: This trait can only be derived for newtypes
order.rs:6:15: error: Zero on Pair: This trait can only be derived for newtypes
// derive(Zero) on Last, order.rs:8:34
// derive(Unsigned) on Last, order.rs:8:34"
for mode in --no-format --tokens formatted no-rustfmt; do
    want=$expected
    case $mode in
        formatted) "$EXPAND" order.rs >all 2>&1 ;;
        no-rustfmt) PATH=$WORK/no_such_dir "$EXPAND" order.rs >all 2>&1 ;;
        *) "$EXPAND" "$mode" order.rs >all 2>&1 ;;
    esac
    status=$?
    expect_status 3 "order.rs, $mode"
    [ "$mode" = no-rustfmt ] &&
        want="abaq-expand: rustfmt is not on PATH: the code is printed unformatted
$expected"
    got=$(grep -E '^(// derive|order\.rs:|abaq-expand:)' all)
    [ "$got" = "$want" ] || fail "order.rs, $mode: stdout and stderr as one" "got:" "$got" "expected:" "$want"
done

# ---- #[cfg] -----------------------------------------------------------------

# What a #[cfg] removes in every configuration (any(), not(all()), false and
# their combinations) the derives do not see: such fields and variants are
# taken out of the item, such items are not expanded, nor what they hold. A
# condition that depends on the configuration keeps what it is on.
cat >cfg.rs <<'EOF'
#[derive(Zero)]
struct Pair(#[cfg(any())] u8, #[cfg(not(all()))] u16, f64);

#[derive(FromPrimitive)]
enum Color {
    #[cfg(false)]
    Red,
    #[cfg(unix)]
    Blue = 4,
    #[cfg(all(unix, any(false, not(true))))]
    Gray(u8),
    Green(#[cfg(any())] u8),
}

#[cfg(any())]
#[derive(Zero)]
struct Gone(f64);

#[cfg(any())]
mod old {
    #[derive(Zero)]
    pub struct InMod(f64);
}

#[cfg(any())]
fn f<A, B>() where A: Fn() -> B {
    #[derive(Zero)]
    struct InFn(f64);
}

#[cfg(feature = "x")]
#[derive(One)]
struct Kept(f64);

struct Holder {
    #[cfg(any())]
    a: Map<K, V>,
    b: [u8; { #[derive(One)] struct InType(u8); 1 }],
}
EOF
"$EXPAND" --no-format cfg.rs >out 2>err
status=$?
expect_status 1 "cfg.rs"
expected='// derive(Zero) on Pair, cfg.rs:2:8
// derive(One) on Kept, cfg.rs:33:8
// derive(One) on InType, cfg.rs:38:37'
[ "$(grep '^//' out)" = "$expected" ] || fail "cfg.rs: items found" "expected:" "$expected"
# Green(#[cfg(any())] u8) leaves Green(): a tuple variant, which FromPrimitive rejects.
grep -qxF 'cfg.rs:4:10: error: FromPrimitive on Color: `FromPrimitive` can be applied only to unitary enums and newtypes, Color::Green is either struct or tuple' err ||
    fail "cfg.rs: Color's message"
[ "$(wc -l <err)" = 1 ] || fail "cfg.rs: not one message"
grep -v '^    Green' cfg.rs >cfg_no_green.rs
"$EXPAND" --no-format cfg_no_green.rs >out 2>err
status=$?
expect_status 0 "cfg.rs without Green"
grep -A1 '^// derive(FromPrimitive)' out | tail -1 >found.out
printf 'enum Color { #[cfg(unix)] Blue = 4 }' | "$EXPAND" --no-format FromPrimitive >alone.out
cmp -s found.out alone.out || fail "cfg.rs: Color is not Color with Blue alone"
grep -A1 '^// derive(Zero) on Pair' out | tail -1 >found.out
printf 'struct Pair(f64);' | "$EXPAND" --no-format Zero >alone.out
cmp -s found.out alone.out || fail "cfg.rs: Pair is not the newtype of f64"
# With the derives named, the item is configured the same way.
run 'struct Pair(#[cfg(any())] u8, f64);' --no-format Zero
expect_status 0 "Zero on Pair, with DERIVE"
cmp -s out alone.out || fail "Zero on Pair with a field under #[cfg(any())], with DERIVE"

# ---- the token view -------------------------------------------------------

# depth: kind text [spacing] span, from the indentation and the columns.
printf '#[abaq_traits = "t"]\nstruct M(f64);\n' | "$EXPAND" --tokens Zero >out 2>err
status=$?
expect_status 0 "--tokens"
awk '{ match($0, /^ */); d = RLENGTH / 2; $1 = $1; print d ": " $0 }' out >tokens.txt
head -8 tokens.txt >head.txt
expected='0: ident impl call-site
0: ident t span-of 1:17
0: punct : joint call-site
0: punct : alone call-site
0: ident Zero call-site
0: ident for call-site
0: ident M input 2:8
0: group { } call-site'
[ "$(cat head.txt)" = "$expected" ] || fail "--tokens: the impl's head" "$(cat head.txt)"
grep -qx '2: ident f64 input 2:10' tokens.txt || fail "--tokens: the field type inside two groups"
grep -qx '3: literal 0 call-site' tokens.txt || fail "--tokens: the created literal of self.0"

# ---- exit statuses --------------------------------------------------------

printf '#[derive(Zero)] struct A(f64)\nfn f() {}\n#[derive(Zero)] struct B(f64);\n' >missing_semi.rs
printf '#[derive(Zero, One)]\nenum E { A }\n#[derive(Zero)] struct Fine(f64);\n' >enum.rs
mkdir dir
# status | stdin | arguments | a line of stderr (exact) or a stdout pattern (`out:` …)
cases=(
    "0|$meters|Unsigned|"
    "0|fn main() {}|-|abaq-expand: <stdin>: no item has a #[derive] naming one of the derives (see --list)"
    "1|enum E { A }|Zero|<stdin>:1:6: error: Zero on E: This trait can only be derived for newtypes"
    "1||enum.rs|enum.rs:1:10: error: Zero on E: This trait can only be derived for newtypes"
    "1||enum.rs|enum.rs:1:16: error: One on E: This trait can only be derived for newtypes"
    "1||enum.rs|out:^// derive(Zero) on Fine"
    "0|#[cfg(any())] struct S(f64);|Zero|abaq-expand: <stdin>: a #[cfg] removes the item: nothing to expand"
    "0|#[cfg(any())] #[derive(Zero)] struct S(f64);|-|abaq-expand: <stdin>: nothing to expand: a #[cfg] removes every item whose #[derive] names one of the derives"
    "2||--bogus|abaq-expand: unknown option \`--bogus\`"
    "2||Zreo meters.rs|abaq-expand: unknown derive \`Zreo\`"
    "2||Zero a.rs b.rs|abaq-expand: unknown derive \`a.rs\`"
    "2||--tokens Zero meters.rs|abaq-expand: --no-format and --tokens are alternatives: give one of them"
    "3||Zero absent.rs|abaq-expand: cannot read absent.rs: No such file or directory"
    "3||Zreo|abaq-expand: cannot read Zreo: No such file or directory (nor is it a derive; see --list)"
    "3||Zero dir|abaq-expand: cannot read dir: Is a directory"
    "3||dir|abaq-expand: cannot read dir: Is a directory"
    "3||Zero meters.rs/x|abaq-expand: cannot read meters.rs/x: Not a directory"
    "3|struct \"x|Zero|<stdin>:1:8: error: unterminated double quote string"
    "3|struct S(f64); extra|Zero|<stdin>:1:16: error: unexpected token after the item, found \`extra\`"
    "3||missing_semi.rs|missing_semi.rs:2:1: error: expected \`;\`, found \`fn\`"
    "3||missing_semi.rs|out:^// derive(Zero) on B, missing_semi.rs:3:24$"
)
for case in "${cases[@]}"; do
    IFS='|' read -r want input args line <<<"$case"
    # shellcheck disable=SC2086
    run "$input" --no-format $args
    expect_status "$want" "[$args] on '$input'"
    if [[ $line == out:* ]]; then
        grep -q "${line#out:}" out || fail "[$args]: stdout lacks ${line#out:}"
    elif [ -n "$line" ]; then
        grep -qxF -- "$line" err || fail "[$args]: stderr lacks: $line"
    else
        [ -s err ] && fail "[$args]: wrote to stderr"
    fi
    [ "$want" = 2 ] && [ -s out ] && fail "[$args]: a usage error wrote to stdout"
done

"$EXPAND" Zero <dir >out 2>err
status=$?
expect_status 3 "standard input a directory"
grep -qxF 'abaq-expand: cannot read <stdin>: Is a directory' err || fail "standard input a directory: no reason"

# ---- rustfmt ----------------------------------------------------------------

# Without rustfmt, or when it fails, the code comes unformatted, one line per
# output, and standard error says so once.
mkdir failing_rustfmt
printf '#!/bin/sh\nexit 1\n' >failing_rustfmt/rustfmt
chmod +x failing_rustfmt/rustfmt
for case in "$WORK/no_such_dir|rustfmt is not on PATH" "$WORK/failing_rustfmt|rustfmt failed"; do
    IFS='|' read -r path why <<<"$case"
    PATH=$path "$EXPAND" enum.rs >out 2>err
    status=$?
    expect_status 1 "enum.rs with PATH=$path"
    [ "$(grep -c 'unformatted' err)" = 1 ] || fail "PATH=$path: not one note on stderr"
    grep -qxF "abaq-expand: $why: the code is printed unformatted" err || fail "PATH=$path: the note"
    "$EXPAND" --no-format enum.rs >tokens.out 2>/dev/null
    cmp -s tokens.out out || fail "PATH=$path: not the tokens unformatted"
done
if command -v rustfmt >/dev/null 2>&1; then
    "$EXPAND" Zero meters.rs >out 2>err
    status=$?
    expect_status 0 "Zero, formatted"
    [ -s err ] && fail "Zero, formatted: wrote to stderr"
    grep -qx '    impl _abaq_traits::Zero for Meters {' out || fail "Zero, formatted: not rustfmt's layout"
    # Each output is formatted on its own, many to a run of rustfmt: all of
    # them come back formatted, in order, past the first run's files.
    python3 -c "print(''.join('#[derive(Zero)] struct N%d(f64);\n' % i for i in range(450)))" >many.rs
    "$EXPAND" many.rs >out 2>err
    status=$?
    expect_status 0 "many.rs, formatted"
    [ -s err ] && fail "many.rs, formatted: wrote to stderr"
    [ "$(grep '^// derive' out | cut -d' ' -f4 | tr -d ,)" = "$(seq -f 'N%g' 0 449)" ] ||
        fail "many.rs: not every output, in order"
    [ "$(grep -c '^    impl _abaq_traits::Zero for N[0-9]* {$' out)" = 450 ] ||
        fail "many.rs: not every output formatted"
fi

# ---- out of memory -----------------------------------------------------------

# Memory running out ends the tool with the reason and exit status 3, not an
# abort. A sanitizer's runtime reserves more address space than the limit
# allows, so a build in which the tool cannot even start under it skips this.
if bash -c 'ulimit -v 100000 && "$0" --list' "$EXPAND" >/dev/null 2>&1; then
    python3 -c "print('enum E { ' + ' '.join('V%d,' % i for i in range(200000)) + ' }')" >big.rs
    (ulimit -v 100000 && exec "$EXPAND" --tokens FromPrimitive big.rs) >out 2>err
    status=$?
    expect_status 3 "out of memory"
    grep -qx 'abaq-expand: .*bad_alloc.*' err || fail "out of memory: no reason on stderr"
fi

[ "$FAILED" = 0 ] && echo "abaq-expand: all cases pass"
exit "$FAILED"
