#!/usr/bin/env bash
# Clean-build cost of depending on abaq-derive, against baselines in the same
# run: a small crate that uses one derive (and abaq_traits), built from
# scratch with `cargo build` and `cargo build --release`, depending on
#   ours   abaq-derive (this repository, by path);
#   ours_opt  the same with `[profile.*.build-override] opt-level = 3`;
#   empty  an empty proc-macro crate made here, whose derive returns nothing;
#   syn    a proc-macro crate on syn (default features, "derive" included),
#          quote and proc-macro2, taken from Debian's packages through a cargo
#          directory source (installed with apt-get when missing and possible;
#          skipped otherwise).
# Then where the time of `ours` goes (cargo --timings, and each C++
# translation unit timed through a CXX wrapper), and with --sweep the clean
# build for each optimisation level and number of unity files of build.rs,
# with the core's speed at that level (bench/core_driver.cpp).
#
#   bench/clean_build.sh [--sweep]
#   BENCH_RUNS=5          clean builds per crate and profile (medians)
source "$(dirname "$0")/common.sh"
need_common

RUNS=${BENCH_RUNS:-5}
SWEEP=0
[ "${1:-}" = --sweep ] && SWEEP=1
DIR=$BENCH_WORK/clean
rm -rf "$DIR"
mkdir -p "$DIR"
unset CARGO_TARGET_DIR CARGO_BUILD_TARGET_DIR
# One scratch CARGO_HOME for every crate: the directory source lives there,
# and no registry or cache of the user's is read.
export CARGO_HOME=$DIR/cargo_home
mkdir -p "$CARGO_HOME"
DEBIAN_REGISTRY=/usr/share/cargo/registry

have_syn() { ls -d $DEBIAN_REGISTRY/syn-1.* $DEBIAN_REGISTRY/quote-1.* $DEBIAN_REGISTRY/proc-macro2-1.* >/dev/null 2>&1; }
if ! have_syn && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    log "installing Debian's syn, quote and proc-macro2"
    apt-get install -y -qq --no-install-recommends librust-syn-dev librust-quote-dev \
        librust-proc-macro2-dev >/dev/null 2>&1 || true
fi
SYN=0
if have_syn; then
    SYN=1
    cat >"$CARGO_HOME/config.toml" <<EOF
[source.crates-io]
replace-with = "debian"

[source.debian]
directory = "$DEBIAN_REGISTRY"
EOF
fi

USER_LIB='//! Uses one derive, the way a small crate would.
use abaq_derive::FromPrimitive;

#[derive(FromPrimitive)]
pub enum Color {
    Red,
    Green,
    Blue,
}

pub fn one() -> Option<u8> {
    <u8 as abaq_traits::FromPrimitive>::from_i64(1)
}
'

# user_crate NAME DEPENDENCY-LINE [MANIFEST-TEXT]
user_crate() {
    mkdir -p "$DIR/$1/src"
    cat >"$DIR/$1/Cargo.toml" <<EOF
[package]
name = "$1"
version = "0.1.0"
edition = "2021"

[dependencies]
$2
abaq_traits = { path = "$REPO/abaq_traits" }
${3:-}
[workspace]
EOF
    printf '%s' "$USER_LIB" >"$DIR/$1/src/lib.rs"
}

# proc_macro_crate NAME DEPENDENCIES BODY
proc_macro_crate() {
    mkdir -p "$DIR/$1/src"
    cat >"$DIR/$1/Cargo.toml" <<EOF
[package]
name = "$1"
version = "0.1.0"
edition = "2021"

[lib]
proc-macro = true

[dependencies]
$2

[workspace]
EOF
    printf '%s' "$3" >"$DIR/$1/src/lib.rs"
}

proc_macro_crate empty_derive "" 'extern crate proc_macro;
use proc_macro::TokenStream;

#[proc_macro_derive(FromPrimitive)]
pub fn from_primitive(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}
'
user_crate user_ours "abaq-derive = { path = \"$REPO\" }"
user_crate user_empty "abaq-derive = { path = \"../empty_derive\", package = \"empty_derive\" }"
# ours_opt: the same crate asking for optimised build-time code, which makes
# build.rs compile the core at -O1 (faster expansion, slower clean build).
user_crate user_ours_opt "abaq-derive = { path = \"$REPO\" }" '
[profile.dev.build-override]
opt-level = 3

[profile.release.build-override]
opt-level = 3
'
CRATES="user_ours user_ours_opt user_empty"
if [ "$SYN" = 1 ]; then
    proc_macro_crate syn_derive 'syn = { version = "1", features = ["derive"] }
quote = "1"
proc-macro2 = "1"' 'extern crate proc_macro;
use proc_macro::TokenStream;

#[proc_macro_derive(FromPrimitive)]
pub fn from_primitive(input: TokenStream) -> TokenStream {
    let item = syn::parse_macro_input!(input as syn::DeriveInput);
    let name = &item.ident;
    quote::quote!(impl #name {}).into()
}
'
    user_crate user_syn "abaq-derive = { path = \"../syn_derive\", package = \"syn_derive\" }"
    CRATES="$CRATES user_syn"
else
    log "Debian's syn/quote/proc-macro2 are not available: the syn baseline is skipped"
fi

machine_info
for c in $CRATES; do
    (cd "$DIR/$c" && cargo generate-lockfile --offline >/dev/null 2>&1 &&
        "${PIN[@]}" cargo build --offline -j "$BENCH_JOBS" --quiet) || die "$c does not build"
done

# hyperfine: clean builds, interleaved per run so that load changes hit every
# crate alike; medians from its JSON.
RAW=$DIR/clean_builds.txt
: >"$RAW"
for profile in dev release; do
    flag=""
    [ $profile = release ] && flag=--release
    for run in $(seq "$RUNS"); do
        for c in $CRATES; do
            hyperfine -N --runs 1 --prepare "rm -rf $DIR/$c/target" \
                --export-json "$DIR/h.json" \
                "${PIN[*]} cargo build --offline -j $BENCH_JOBS $flag --manifest-path $DIR/$c/Cargo.toml" \
                >/dev/null 2>&1 || die "hyperfine failed on $c"
            python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print(sys.argv[2], sys.argv[3], r["times"][0], r["user"], r["system"])' "$DIR/h.json" "$profile" "$c" >>"$RAW"
        done
    done
done

# Where the time goes: one more clean build of `ours` per profile with cargo's
# timings and every C++ compile timed by a wrapper.
WRAP=$DIR/timed_cxx
cat >"$WRAP" <<'EOF'
#!/usr/bin/env bash
# Times one compiler run; logs "<seconds> <peak KB> <unit>" to $ABAQ_BENCH_CXX_LOG.
unit=?
for a in "$@"; do case $a in *.cpp) unit=$(basename "$a") ;; esac; done
/usr/bin/time -f "%e %M $unit" -a -o "$ABAQ_BENCH_CXX_LOG" "$@"
EOF
chmod +x "$WRAP"
TIMINGS=$DIR/timings.txt
: >"$TIMINGS"
for profile in dev release; do
    flag=""
    [ $profile = release ] && flag=--release
    for run in $(seq "$RUNS"); do
        rm -rf "$DIR/user_ours/target"
        export ABAQ_BENCH_CXX_LOG=$DIR/cxx_$profile.log
        (cd "$DIR/user_ours" && CXX="$WRAP ${CXX:-c++}" "${PIN[@]}" cargo build --offline \
            -j "$BENCH_JOBS" $flag --timings >/dev/null 2>&1) || die "timed build failed"
        python3 - "$DIR/user_ours/target/cargo-timings/cargo-timing.html" "$profile" >>"$TIMINGS" <<'PY'
import json, re, sys
html = open(sys.argv[1]).read()
m = re.search(r"const UNIT_DATA = (\[.*?\]);\n", html, re.S)
for u in json.loads(m.group(1)):
    what = u.get("target", "").strip() or "lib"
    print(sys.argv[2], "unit", "%s%s" % (u["name"], ("_" + what.replace(" ", "_")) if what else ""),
          u["duration"])
PY
        sed "s/^/$profile cxx /" "$ABAQ_BENCH_CXX_LOG" >>"$TIMINGS"
        rm -f "$ABAQ_BENCH_CXX_LOG"
    done
done
unset ABAQ_BENCH_CXX_LOG

SWEEP_RAW=$DIR/sweep.txt
: >"$SWEEP_RAW"
if [ "$SWEEP" = 1 ]; then
    EXPAND=$(abaq_expand)
    python3 "$BENCH_DIR/gen.py" newtypes_f64_all "$DIR/items_f64" "$EXPAND" 200 >/dev/null
    python3 "$BENCH_DIR/gen.py" enums64_both "$DIR/items_enum" "$EXPAND" 100 >/dev/null
    for opt in -O0 -Og -O1 -O2; do
        drv=$(core_driver "$opt")
        {
            "${PIN[@]}" "$drv" "$DIR/items_f64/items.txt" "$RUNS" FromPrimitive ToPrimitive AbaqOps AbaqCast Zero One Abaq Float Signed
            "${PIN[@]}" "$drv" "$DIR/items_enum/items.txt" "$RUNS" FromPrimitive ToPrimitive | sed 's/^/enum64_/'
        } | sed "s/^/core $opt /" >>"$SWEEP_RAW"
    done
    # level:unity files. build.rs uses no more unity files than cargo has
    # jobs, so more than 2 do not show on 2 CPUs.
    CONFIGS=${BENCH_SWEEP:-"-O0:2 -Og:1 -Og:2 -O1:1 -O1:2 -O2:2"}
    for config in $CONFIGS; do
        IFS=: read -r opt k <<<"$config"
        name=sweep${opt}_k$k
        m=$(package_copy "$name" "s/^const CORE_OPT_LEVEL: &str = .*/const CORE_OPT_LEVEL: \&str = \"$opt\";/; s/^const MAX_UNITY_FILES: usize = .*/const MAX_UNITY_FILES: usize = $k;/")
        grep -q "CORE_OPT_LEVEL: &str = \"$opt\"" "$(dirname "$m")/build.rs" || die "cannot set the level in build.rs"
        grep -q "MAX_UNITY_FILES: usize = $k;" "$(dirname "$m")/build.rs" || die "cannot set the unity files in build.rs"
        user_crate "user_$name" "abaq-derive = { path = \"$(dirname "$m")\" }"
        (cd "$DIR/user_$name" && cargo generate-lockfile --offline >/dev/null 2>&1) || true
        for run in $(seq "$RUNS"); do
            rm -rf "$DIR/user_$name/target"
            export ABAQ_BENCH_CXX_LOG=$DIR/cxx_sweep.log
            s=$(date +%s.%N)
            (cd "$DIR/user_$name" && CXX="$WRAP ${CXX:-c++}" "${PIN[@]}" cargo build --offline \
                -j "$BENCH_JOBS" >/dev/null 2>&1) || die "sweep build failed ($name)"
            e=$(date +%s.%N)
            cxx=$(awk '{ if ($1 > m) m = $1; s += $1 } END { printf "%.2f %.2f", m, s }' "$ABAQ_BENCH_CXX_LOG")
            rm -f "$ABAQ_BENCH_CXX_LOG"
            echo "build size:$opt $k $(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }') $cxx" >>"$SWEEP_RAW"
        done
    done
    unset ABAQ_BENCH_CXX_LOG
fi

echo
echo "$RUNS clean builds per crate and profile, medians; build script, core and adapter as in the tree"
echo "(core at $(core_opt_level), $(grep -oE 'MAX_UNITY_FILES: usize = [0-9]+' "$REPO/build.rs" | grep -oE '[0-9]+$') unity files at most)"
python3 "$BENCH_DIR/report.py" clean "$RAW" "$TIMINGS" "$SWEEP_RAW"
