#!/usr/bin/env bash
# Clean-build cost of depending on abaq-derive, against baselines in the same
# run: a small crate that uses one derive (and the one trait it implements),
# built from scratch with `cargo build` and `cargo build --release`, its
# dependencies compiled as from a registry (see BENCH_AS_REGISTRY), depending
# on
#   ours   abaq-derive (this repository, by path), its core compiled with g++
#          (BENCH_GXX) and, as "ours clang", with clang++ (BENCH_CLANG);
#   ours_opt  the same with `[profile.*.build-override] opt-level = 3` (g++);
#   base   with BENCH_BASE=REV, abaq-derive as it is at git revision REV, with
#          either compiler (before and after a change, in one run);
#   empty  an empty proc-macro crate made here, whose derive returns nothing;
#   syn    a proc-macro crate on syn (default features, "derive" included),
#          quote and proc-macro2, taken from Debian's packages through a cargo
#          directory source (installed with apt-get when missing and possible;
#          skipped otherwise).
# A crate with many derives: 2,000 invocations of a mix (100 f64 newtypes
# with their nine derives, 100 u32 newtypes with their eight, 150 enums of 8
# variants with both conversions), built from scratch in the dev profile with
# each compiler (and the base revision's package). Then where the time of
# `ours` goes (cargo --timings, and each C++ translation unit timed through a
# CXX wrapper), and with --sweep, for each compiler, optimisation level and
# number of unity files of build.rs: the clean dev build of the small crate
# and of the 2,000-derive crate, the rebuild of the 200- and 2,000-derive
# crates alone (what expanding their derives costs at that level), and the
# core's speed at that level (bench/core_driver.cpp).
#
#   bench/clean_build.sh [--sweep]
#   BENCH_RUNS=5          clean builds per crate and profile (medians)
#   BENCH_BASE=REV        also the package at git revision REV
#   BENCH_SWEEP="-O0:2 ..."  the sweep's level:unity-file settings
#   BENCH_SWEEP_MANY=0    the sweep without the 2,000- and 200-derive crates
#   BENCH_SWEEP_ONLY=1    the sweep alone
#   BENCH_AS_REGISTRY=0   dependencies compiled as path dependencies (dev:
#                         incremental) instead of as from a registry
#   BENCH_TRAITS=stand-in the small crates on the repository's abaq_traits/
#                         instead of the one trait they use
#   BENCH_GXX=g++, BENCH_CLANG=clang++   the two compilers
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

# Cargo compiles path dependencies incrementally in the dev profile
# (`-C incremental`), registry ones never, and a first incremental compile
# costs more. By default every dependency of the user's crates is compiled as
# it would be from a registry (the user's crate itself stays incremental):
# the rest of what a registry changes is `--cap-lints allow`, which changes
# no compile's work here (none of these packages warns), and which files are
# packaged, which changes none of them (build.rs reads the core's sources
# through src/core_sources.txt, which `cargo package` includes).
REGISTRY_LIKE=""
if [ "${BENCH_AS_REGISTRY:-1}" = 1 ]; then
    REGISTRY_LIKE='[profile.dev.package."*"]
incremental = false
'
fi

# The trait library of the small crates: by default the one trait their
# derive implements (and its impl for u8), a crate that compiles in less
# time than the empty proc macro, so that the empty baseline is that proc
# macro, not the trait library beside it. The repository's abaq_traits/
# (BENCH_TRAITS=stand-in) compiles in longer: the empty build then waits for
# it, which flatters every ratio to the empty build. The crates with 2,000
# derives use every trait, so they always take abaq_traits/.
TRAITS_DIR=$DIR/traits_one
if [ "${BENCH_TRAITS:-one}" = stand-in ]; then
    TRAITS_DIR=$REPO/abaq_traits
else
    mkdir -p "$TRAITS_DIR/src"
    cat >"$TRAITS_DIR/Cargo.toml" <<EOF
[package]
name = "abaq_traits"
version = "0.1.0"
edition = "2021"

[workspace]
EOF
    cat >"$TRAITS_DIR/src/lib.rs" <<'EOF'
#![no_std]

pub trait FromPrimitive: Sized {
    fn from_i64(n: i64) -> Option<Self>;
    fn from_u64(n: u64) -> Option<Self>;
}

impl FromPrimitive for u8 {
    fn from_i64(n: i64) -> Option<u8> {
        if (0..256).contains(&n) {
            Some(n as u8)
        } else {
            None
        }
    }

    fn from_u64(n: u64) -> Option<u8> {
        if n < 256 {
            Some(n as u8)
        } else {
            None
        }
    }
}
EOF
fi

# user_crate NAME DEPENDENCY-LINE [MANIFEST-TEXT [TRAITS-DIR]]
user_crate() {
    mkdir -p "$DIR/$1/src"
    cat >"$DIR/$1/Cargo.toml" <<EOF
[package]
name = "$1"
version = "0.1.0"
edition = "2021"

[dependencies]
$2
abaq_traits = { path = "${4:-$TRAITS_DIR}" }
${3:-}
$REGISTRY_LIKE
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

GXX=${BENCH_GXX:-g++}
CLANG=${BENCH_CLANG:-clang++}
need "$GXX" g++
need "$CLANG" clang
# The compiler each crate's derive package is built with (crates without C++
# get GXX, which they do not use).
declare -A CXX_OF

# The 2,000-derive mix, written once by gen.py: f64/, u32/ and e8/ hold the
# items of each kind for COUNT invocations in all.
EXPAND=$(abaq_expand)
mix_sources() {
    local count=$1 dir=$DIR/mix$1
    [ -d "$dir" ] && return 0
    python3 "$BENCH_DIR/gen.py" newtypes_f64_all "$dir/f64" "$EXPAND" $((count * 45 / 900)) >/dev/null
    python3 "$BENCH_DIR/gen.py" newtypes_u32_all "$dir/u32" "$EXPAND" $((count * 40 / 800)) >/dev/null
    python3 "$BENCH_DIR/gen.py" items1k_both "$dir/e8" "$EXPAND" $((count * 15 / 200)) >/dev/null
}
# mix_crate NAME DEPENDENCY-LINE COUNT: the small crate plus the mix, one
# module per kind of item.
mix_crate() {
    mix_sources "$3"
    user_crate "$1" "$2" "" "$REPO/abaq_traits"
    cp "$DIR/mix$3/f64/ours.rs" "$DIR/$1/src/f64s.rs"
    cp "$DIR/mix$3/u32/ours.rs" "$DIR/$1/src/u32s.rs"
    cp "$DIR/mix$3/e8/ours.rs" "$DIR/$1/src/enums.rs"
    printf 'mod enums;\nmod f64s;\nmod u32s;\n' >>"$DIR/$1/src/lib.rs"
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
user_crate user_ours_clang "abaq-derive = { path = \"$REPO\" }"
CXX_OF=([user_ours]=$GXX [user_ours_clang]=$CLANG [user_ours_opt]=$GXX [user_empty]=$GXX)
CRATES="user_ours user_ours_clang user_ours_opt user_empty"
mix_crate many_ours "abaq-derive = { path = \"$REPO\" }" 2000
mix_crate many_ours_clang "abaq-derive = { path = \"$REPO\" }" 2000
CXX_OF+=([many_ours]=$GXX [many_ours_clang]=$CLANG)
MANY="many_ours many_ours_clang"
if [ -n "${BENCH_BASE:-}" ]; then
    # The package as it is at that revision, exported from git.
    BASE_REV=$(git -C "$REPO" rev-parse --short "$BENCH_BASE") || die "unknown revision $BENCH_BASE"
    BASE_PKG=$BENCH_WORK/pkg/base_$BASE_REV
    rm -rf "$BASE_PKG"
    mkdir -p "$BASE_PKG"
    git -C "$REPO" archive "$BASE_REV" | tar -x -C "$BASE_PKG"
    base_dep="abaq-derive = { path = \"$BASE_PKG\" }"
    user_crate user_base "$base_dep"
    user_crate user_base_clang "$base_dep"
    mix_crate many_base "$base_dep" 2000
    mix_crate many_base_clang "$base_dep" 2000
    CXX_OF+=([user_base]=$GXX [user_base_clang]=$CLANG [many_base]=$GXX [many_base_clang]=$CLANG)
    CRATES="$CRATES user_base user_base_clang"
    MANY="$MANY many_base many_base_clang"
fi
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
    CXX_OF+=([user_syn]=$GXX)
    CRATES="$CRATES user_syn"
else
    log "Debian's syn/quote/proc-macro2 are not available: the syn baseline is skipped"
fi

machine_info
echo "compilers of the core: $GXX: $($GXX --version | head -1); $CLANG: $($CLANG --version | head -1)"
[ -n "${BENCH_BASE:-}" ] && echo "base: abaq-derive at $BASE_REV"
WRAP=$DIR/timed_cxx
cat >"$WRAP" <<'EOF'
#!/usr/bin/env bash
# Times one compiler run; logs "<seconds> <peak KB> <unit>" to $ABAQ_BENCH_CXX_LOG.
unit=?
for a in "$@"; do case $a in *.cpp) unit=$(basename "$a") ;; esac; done
/usr/bin/time -f "%e %M $unit" -a -o "$ABAQ_BENCH_CXX_LOG" "$@"
EOF
chmod +x "$WRAP"
RAW=$DIR/clean_builds.txt
: >"$RAW"
TIMINGS=$DIR/timings.txt
: >"$TIMINGS"
# BENCH_SWEEP_ONLY=1: the sweep alone (with --sweep), no clean builds of the
# crates above.
if [ "${BENCH_SWEEP_ONLY:-0}" != 1 ]; then
# The 2,000-derive crate uses every derive of this tree: a base revision
# that lacks some of them cannot build it, and is then measured on the small
# crate only.
BUILT_MANY=""
for c in $CRATES $MANY; do
    if (cd "$DIR/$c" && cargo generate-lockfile --offline >/dev/null 2>&1 &&
        CXX=${CXX_OF[$c]} "${PIN[@]}" cargo build --offline -j "$BENCH_JOBS" --quiet >"$DIR/$c.log" 2>&1); then
        case " $MANY " in *" $c "*) BUILT_MANY="$BUILT_MANY $c" ;; esac
    else
        case $c in
        many_base*) log "$c does not build (the base lacks derives of this tree): skipped" ;;
        *) cat "$DIR/$c.log" >&2 && die "$c does not build" ;;
        esac
    fi
done
MANY=$BUILT_MANY

# hyperfine: clean builds, interleaved per run so that load changes hit every
# crate alike; medians from its JSON.
for profile in dev release; do
    flag=""
    [ $profile = release ] && flag=--release
    crates=$CRATES
    [ $profile = dev ] && crates="$CRATES $MANY"
    for run in $(seq "$RUNS"); do
        for c in $crates; do
            hyperfine -N --runs 1 --prepare "rm -rf $DIR/$c/target" \
                --export-json "$DIR/h.json" \
                "env CXX=${CXX_OF[$c]} ${PIN[*]} cargo build --offline -j $BENCH_JOBS $flag --manifest-path $DIR/$c/Cargo.toml" \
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
# The small crate on ours with each compiler, on the empty proc macro and on
# the base revision: every unit's duration and start, in ms.
TIMED="user_ours user_ours_clang user_empty"
[ -n "${BENCH_BASE:-}" ] && TIMED="$TIMED user_base user_base_clang"
for profile in dev release; do
    flag=""
    [ $profile = release ] && flag=--release
    for run in $(seq "$RUNS"); do
        for c in $TIMED; do
            rm -rf "$DIR/$c/target"
            export ABAQ_BENCH_CXX_LOG=$DIR/cxx_$profile.log
            (cd "$DIR/$c" && CXX="$WRAP ${CXX_OF[$c]}" "${PIN[@]}" cargo build --offline \
                -j "$BENCH_JOBS" $flag --timings >/dev/null 2>&1) || die "timed build failed ($c)"
            python3 - "$DIR/$c/target/cargo-timings/cargo-timing.html" "$profile" "$c" >>"$TIMINGS" <<'PY'
import json, re, sys
html = open(sys.argv[1]).read()
m = re.search(r"const UNIT_DATA = (\[.*?\]);\n", html, re.S)
for u in json.loads(m.group(1)):
    what = u.get("target", "").strip() or "lib"
    if u.get("mode") == "run-custom-build":
        what = "build_script_run"
    print(sys.argv[2], "unit", sys.argv[3], "%s_%s" % (u["name"], what.replace(" ", "_")),
          u["duration"], u["start"])
PY
            [ -f "$ABAQ_BENCH_CXX_LOG" ] && sed "s/^/$profile cxx $c /" "$ABAQ_BENCH_CXX_LOG" >>"$TIMINGS"
            rm -f "$ABAQ_BENCH_CXX_LOG"
        done
    done
done
fi
unset ABAQ_BENCH_CXX_LOG

SWEEP_RAW=$DIR/sweep.txt
: >"$SWEEP_RAW"
if [ "$SWEEP" = 1 ]; then
    python3 "$BENCH_DIR/gen.py" newtypes_f64_all "$DIR/items_f64" "$EXPAND" 200 >/dev/null
    python3 "$BENCH_DIR/gen.py" enums64_both "$DIR/items_enum" "$EXPAND" 100 >/dev/null
    for cc in "$GXX" "$CLANG"; do
        for opt in -O0 -Og -O1 -O2; do
            drv=$(CXX=$cc core_driver "$opt")
            {
                "${PIN[@]}" "$drv" "$DIR/items_f64/items.txt" "$RUNS" FromPrimitive ToPrimitive AbaqOps AbaqCast Zero One Abaq Float Signed
                "${PIN[@]}" "$drv" "$DIR/items_enum/items.txt" "$RUNS" FromPrimitive ToPrimitive | sed 's/^/enum64_/'
            } | sed "s/^/core $(basename "$cc"):$opt /" >>"$SWEEP_RAW"
        done
    done
    # level:unity files. The copies compile exactly that many unity files,
    # whatever cargo's NUM_JOBS (build.rs itself uses no more than it), so
    # that 3 or 4 files can be measured on 2 CPUs. BENCH_SWEEP_MANY=0 skips
    # the 2,000- and 200-derive crates (the unity-file split alone).
    CONFIGS=${BENCH_SWEEP:-"-O0:2 -O0:1 -Og:2 -O1:2"}
    # Every setting built first, then measured in turns (one run of each per
    # round), so that a change of load hits them alike.
    SETTINGS=""
    for cc in "$GXX" "$CLANG"; do
        for config in $CONFIGS; do
            IFS=: read -r opt k <<<"$config"
            # A crate name holds no `+`.
            cc_name=$(basename "$cc")
            name=sweep_${cc_name//+/x}${opt}_k$k
            m=$(package_copy "$name" "s/^const CORE_OPT_LEVEL: &str = .*/const CORE_OPT_LEVEL: \&str = \"$opt\";/; s/^const MAX_UNITY_FILES: usize = .*/const MAX_UNITY_FILES: usize = $k;/; s/unit_count(var_or_empty(\"NUM_JOBS\"))/MAX_UNITY_FILES/")
            script=("$(dirname "$m")/build.rs" "$(dirname "$m")"/build_script/*.rs)
            grep -q "CORE_OPT_LEVEL: &str = \"$opt\"" "${script[@]}" || die "cannot set the level in build.rs"
            grep -q "MAX_UNITY_FILES: usize = $k;" "${script[@]}" || die "cannot set the unity files in build.rs"
            grep -q "write_unity_files(out_dir, &sources, MAX_UNITY_FILES)" "${script[@]}" ||
                die "cannot fix the number of unity files in build.rs"
            dep="abaq-derive = { path = \"$(dirname "$m")\" }"
            user_crate "user_$name" "$dep"
            mix_crate "many_$name" "$dep" 2000
            mix_crate "few_$name" "$dep" 200
            for c in "user_$name" "many_$name" "few_$name"; do
                (cd "$DIR/$c" && cargo generate-lockfile --offline >/dev/null 2>&1) || true
            done
            SETTINGS="$SETTINGS $cc:$opt:$k:$name"
        done
    done
    for run in $(seq "$RUNS"); do
        for setting in $SETTINGS; do
            IFS=: read -r cc opt k name <<<"$setting"
            rm -rf "$DIR/user_$name/target"
            export ABAQ_BENCH_CXX_LOG=$DIR/cxx_sweep.log
            s=$(date +%s.%N)
            (cd "$DIR/user_$name" && CXX="$WRAP $cc" "${PIN[@]}" cargo build --offline \
                -j "$BENCH_JOBS" >/dev/null 2>&1) || die "sweep build failed ($name)"
            e=$(date +%s.%N)
            cxx=$(awk '{ if ($1 > m) m = $1; s += $1 } END { printf "%.2f %.2f", m, s }' "$ABAQ_BENCH_CXX_LOG")
            rm -f "$ABAQ_BENCH_CXX_LOG"
            echo "build $(basename "$cc"):$opt $k $(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }') $cxx" >>"$SWEEP_RAW"
            [ "${BENCH_SWEEP_MANY:-1}" = 0 ] && continue
            # The 2,000-derive crate from scratch, then each mix crate
            # alone: its derives expanded by the package built just
            # before, the rest of its compile the same at every level.
            rm -rf "$DIR/many_$name/target" "$DIR/few_$name/target"
            times=""
            for step in "many_$name" touch:"many_$name" "few_$name" touch:"few_$name"; do
                c=${step#touch:}
                [ "$step" != "$c" ] && touch "$DIR/$c/src/lib.rs"
                s=$(date +%s.%N)
                (cd "$DIR/$c" && CXX=$cc "${PIN[@]}" cargo build --offline -j "$BENCH_JOBS" \
                    >/dev/null 2>&1) || die "sweep build failed ($c)"
                e=$(date +%s.%N)
                times="$times $(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }')"
            done
            set -- $times
            echo "many $(basename "$cc"):$opt $k $1 $2 $4" >>"$SWEEP_RAW"
        done
    done
    unset ABAQ_BENCH_CXX_LOG
fi

echo
echo "$RUNS clean builds per crate and profile, medians; build script, core and adapter as in the tree"
echo "(core at $(core_opt_level) unoptimised, $(grep -ohE 'MAX_UNITY_FILES: usize = [0-9]+' "$REPO/build.rs" "$REPO"/build_script/*.rs | grep -oE '[0-9]+$') unity files at most)"
python3 "$BENCH_DIR/report.py" clean "$RAW" "$TIMINGS" "$SWEEP_RAW"
