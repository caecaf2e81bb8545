#!/usr/bin/env bash
# Tests of build.rs's logic: the command lines it runs and the instructions it
# prints to cargo, for GNU-style and MSVC targets. build.rs is compiled with
# rustc ($RUSTC, default rustc) and run as cargo would run it, on a small
# package of its own, with fake compilers and archivers that record their
# arguments and create the files they are asked for.
#   tests/build/build_script_test.sh
set -uo pipefail

REPO=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
BIN=$WORK/bin
PKG=$WORK/pkg

"${RUSTC:-rustc}" --edition 2021 --crate-type bin --crate-name build_script_build \
    "$REPO/build.rs" -o "$WORK/build_script" || { echo "FAIL: build.rs does not compile"; exit 1; }

# ---- the fake tools -------------------------------------------------------

mkdir -p "$BIN" "$BIN/dir with space"
cat >"$BIN/fake" <<'EOF'
#!/bin/sh
# Records its name and arguments as one line of $FAKE_LOG. A launcher runs
# the rest of its arguments. A run whose line contains $FAKE_FAIL fails with
# output on both streams; $FAKE_WARN is printed on stderr by a succeeding
# compiler. `cl` prints the name of the unit it compiles on stdout, as the
# real one does.
name=${0##*/}
printf '%s\n' "$name $*" >>"$FAKE_LOG"
[ "$name" = launcher ] && exec "$@"
if [ -n "${FAKE_FAIL:-}" ] && case "$name $*" in *"$FAKE_FAIL"*) true ;; *) false ;; esac; then
    echo "fake-stdout: $name says no"
    echo "fake-stderr: $name: error: broken" >&2
    exit 3
fi
next_is_output=0
for arg in "$@"; do
    if [ $next_is_output = 1 ]; then : >"$arg"; next_is_output=0; fi
    case $arg in
        -o | crs) next_is_output=1 ;;
        /Fo*) : >"${arg#/Fo}" ;;
        /OUT:*) : >"${arg#/OUT:}" ;;
        *.cpp) [ "$name" = cl ] && echo "${arg##*/}" ;;
    esac
done
[ -n "${FAKE_WARN:-}" ] && [ "$name" != ar ] && echo "$FAKE_WARN" >&2
exit 0
EOF
chmod +x "$BIN/fake"
for tool in c++ g++ clang++ cl clang-cl clang-cl.exe cxx-a cxx-b cxx-c cxx-d cxx-t launcher ar llvm-ar lib llvm-lib; do
    ln -s fake "$BIN/$tool"
done
cp "$BIN/fake" "$BIN/dir with space/spaced-g++"
# A file that names a compiler but cannot be run; a directory with a C
# compiler alone, as minimal images have.
touch "$BIN/not-executable"
mkdir -p "$WORK/only-cc"
ln -s "$BIN/fake" "$WORK/only-cc/cc"

# ---- the packages ---------------------------------------------------------

# Two sources of the same weight, so that two units get one each; headers at
# two depths; files that are neither.
mkdir -p "$PKG/src/sub" "$WORK/missing/src" "$WORK/empty/src"
printf '# The sources.\n\n  a.cpp  5 \n# sub/old.cpp\nsub/b.cpp\t5\n' >"$PKG/src/core_sources.txt"
printf 'int a() { return 1; }\n' >"$PKG/src/a.cpp"
printf 'int b() { return 2; }\n' >"$PKG/src/sub/b.cpp"
touch "$PKG/src/a.hpp" "$PKG/src/sub/c.inc" "$PKG/src/sub/d.h" "$PKG/src/notes.txt" "$PKG/src/lib.rs"
printf 'gone.cpp 1\n' >"$WORK/missing/src/core_sources.txt"
# Weights that the sizes contradict: the longest source is the lightest.
mkdir -p "$WORK/weighed/src" "$WORK/unweighed/src"
printf 'big.cpp 1\nx.cpp 10\ny.cpp 10\n' >"$WORK/weighed/src/core_sources.txt"
head -c 20000 /dev/zero | tr '\0' ' ' >"$WORK/weighed/src/big.cpp"
touch "$WORK/weighed/src/x.cpp" "$WORK/weighed/src/y.cpp"
printf 'a.cpp\n' >"$WORK/unweighed/src/core_sources.txt"
touch "$WORK/unweighed/src/a.cpp"
printf '# nothing yet\n' >"$WORK/empty/src/core_sources.txt"

# ---- the cases ------------------------------------------------------------

# A case starts with "== NAME"; its lines are
#   env NAME=VALUE   set for the run, over the defaults below (one per line)
#   unset NAME       a default left unset
#   msvc             the target (and host) x86_64-pc-windows-msvc, target_env msvc
#   run LINE         a tool run, recorded as "NAME ARGS"; the runs are exactly
#                    the case's run lines, in any order
#   ran TEXT         some run contains TEXT;  !ran TEXT  none does
#   out LINE         the script prints LINE;  !out TEXT  no printed line contains TEXT
#   links LIBS       its rustc-link-lib instructions, in order
#   unit N LINE      unity file N holds LINE;  !unit N  there is no unity file N
#   err TEXT         stderr contains TEXT;  !err TEXT  it does not
#   stderr LINE      stderr is exactly the case's stderr lines, in order
#   exit N           the exit status (default 0)
# @OUT, @SRC, @BIN and @WORK stand for the run's OUT_DIR, the package's src
# directory, the fake tools' directory and the scratch directory. Whatever the
# case, every line the script prints is a cargo instruction, and a run that
# fails prints no rerun-if instruction (cargo reruns it anyway).
GNU='-std=c++17 -fPIC -fvisibility=hidden -fvisibility-inlines-hidden -Wall -Wextra'
CL='/nologo /std:c++17 /EHsc /utf-8'
CASES=$(cat <<EOF
== GNU target: the core's flags, one unit per source, ar, libstdc++
run c++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_0.cpp -o @OUT/abaq_core_unity_0.o
run c++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_1.cpp -o @OUT/abaq_core_unity_1.o
run ar crs @OUT/libabaq_core.a @OUT/abaq_core_unity_0.o @OUT/abaq_core_unity_1.o
unit 0 #include "@SRC/a.cpp"
unit 1 #include "@SRC/sub/b.cpp"
out cargo:rerun-if-changed=build.rs
out cargo:rerun-if-changed=@SRC/core_sources.txt
out cargo:rerun-if-changed=@SRC/a.cpp
out cargo:rerun-if-changed=@SRC/sub/b.cpp
out cargo:rerun-if-changed=@SRC/a.hpp
out cargo:rerun-if-changed=@SRC/sub/c.inc
out cargo:rerun-if-changed=@SRC/sub/d.h
!out notes.txt
!out lib.rs
!out old.cpp
out cargo:rerun-if-env-changed=CXX_x86_64-unknown-linux-gnu
out cargo:rerun-if-env-changed=CXX_x86_64_unknown_linux_gnu
out cargo:rerun-if-env-changed=HOST_CXX
out cargo:rerun-if-env-changed=CXX
out cargo:rerun-if-env-changed=CXXFLAGS
out cargo:rerun-if-env-changed=AR
out cargo:rerun-if-env-changed=HOST_AR
out cargo:rerun-if-env-changed=CXXSTDLIB
out cargo:rustc-link-search=native=@OUT
links static=abaq_core stdc++
!out warning

== one job: one unit of every source
env NUM_JOBS=1
run c++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_0.cpp -o @OUT/abaq_core_unity_0.o
run ar crs @OUT/libabaq_core.a @OUT/abaq_core_unity_0.o
unit 0 #include "@SRC/a.cpp"
unit 0 #include "@SRC/sub/b.cpp"
!unit 1

== many jobs: no more units than sources
env NUM_JOBS=16
run c++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_0.cpp -o @OUT/abaq_core_unity_0.o
run c++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_1.cpp -o @OUT/abaq_core_unity_1.o
run ar crs @OUT/libabaq_core.a @OUT/abaq_core_unity_0.o @OUT/abaq_core_unity_1.o

== OPT_LEVEL 3: the core at -O1
env OPT_LEVEL=3
ran -Wextra -O1 -I@SRC
!ran -O0

== OPT_LEVEL s: the core at -Os
env OPT_LEVEL=s
ran -Wextra -Os -I@SRC

== a launcher and fixed options in CXX
env CXX=launcher g++ -m64
ran launcher g++ -m64 $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_0.cpp
ran g++ -m64 $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_0.cpp
ran g++ -m64 $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_1.cpp

== CXX naming a file whose path has spaces
env CXX=@BIN/dir with space/spaced-g++
ran spaced-g++ $GNU

== CXX_<target> before every other form
env CXX_x86_64-unknown-linux-gnu=cxx-a
env CXX_x86_64_unknown_linux_gnu=cxx-b
env HOST_CXX=cxx-c
env CXX=cxx-d
ran cxx-a $GNU
!ran cxx-b
!ran cxx-c
!ran cxx-d

== then CXX_<target_with_underscores>
env CXX_x86_64_unknown_linux_gnu=cxx-b
env HOST_CXX=cxx-c
env CXX=cxx-d
ran cxx-b $GNU
!ran cxx-c
!ran cxx-d

== then HOST_CXX in a native build, not TARGET_CXX
env HOST_CXX=cxx-c
env TARGET_CXX=cxx-t
env CXX=cxx-d
ran cxx-c $GNU
!ran cxx-t
!ran cxx-d

== TARGET_CXX in a cross build, not HOST_CXX
env TARGET=aarch64-unknown-linux-gnu
env HOST_CXX=cxx-c
env TARGET_CXX=cxx-t
env CXX=cxx-d
ran cxx-t $GNU
!ran cxx-c
out cargo:rerun-if-env-changed=CXX_aarch64_unknown_linux_gnu
out cargo:rerun-if-env-changed=TARGET_CXX

== then CXX
env CXX=cxx-d
ran cxx-d $GNU

== an empty CXX: the default compiler
env CXX=
ran c++ $GNU

== CXXFLAGS after ours, in their per-target form first
env CXXFLAGS_x86_64-unknown-linux-gnu=-O2   -DX=1
env CXXFLAGS=-DPLAIN
ran -O0 -I@SRC -O2 -DX=1 -fno-lto -c @OUT/abaq_core_unity_0.cpp
!ran PLAIN

== link-time optimisation in CXXFLAGS, turned off after it: g++
env CXX=g++
env CXXFLAGS=-O2 -flto=auto -pipe
ran g++ $GNU -O0 -I@SRC -O2 -flto=auto -pipe -fno-lto -c @OUT/abaq_core_unity_0.cpp

== link-time optimisation turned off: clang++, thin
env CXX=clang++
env CXXFLAGS=-flto=thin
ran clang++ $GNU -O0 -I@SRC -flto=thin -fno-lto -c @OUT/abaq_core_unity_1.cpp
!ran /GL-

== link-time optimisation turned off: cl's /GL by /GL-
msvc
env CXXFLAGS=/GL /O2
ran cl $CL /MD /Od /I@SRC /GL /O2 /GL- /c @OUT/abaq_core_unity_0.cpp
!ran -fno-lto

== link-time optimisation turned off: clang-cl ignores /GL- and takes -fno-lto
msvc
env CXX=launcher clang-cl
env CXXFLAGS=-flto=thin
ran clang-cl $CL /MD /Od /I@SRC -flto=thin -fno-lto /c @OUT/abaq_core_unity_0.cpp
!ran /GL-

== sanitizers dropped from CXXFLAGS, their whole family; -fno-sanitize and other options kept
env CXX=g++
env CXXFLAGS=-O1 -fsanitize=address,undefined -fsanitize-address-use-after-scope -fsanitize=thread -fsanitize=leak -fsanitize-recover=address -fsanitize-trap=undefined -fsanitize-undefined-trap-on-error -fsanitize-ignorelist=@WORK/ignored -fno-sanitize=vptr -fno-sanitize-recover=all -fno-omit-frame-pointer -fstack-protector-strong -D_FORTIFY_SOURCE=2
run g++ $GNU -O0 -I@SRC -O1 -fno-sanitize=vptr -fno-sanitize-recover=all -fno-omit-frame-pointer -fstack-protector-strong -D_FORTIFY_SOURCE=2 -fno-lto -c @OUT/abaq_core_unity_0.cpp -o @OUT/abaq_core_unity_0.o
run g++ $GNU -O0 -I@SRC -O1 -fno-sanitize=vptr -fno-sanitize-recover=all -fno-omit-frame-pointer -fstack-protector-strong -D_FORTIFY_SOURCE=2 -fno-lto -c @OUT/abaq_core_unity_1.cpp -o @OUT/abaq_core_unity_1.o
run ar crs @OUT/libabaq_core.a @OUT/abaq_core_unity_0.o @OUT/abaq_core_unity_1.o
links static=abaq_core stdc++

== coverage and profile generation dropped; notes, clang's instrumented profile and its coverage kept
env CXX=clang++
env CXXFLAGS=--coverage -coverage -fprofile-arcs -ftest-coverage -fprofile-generate -fprofile-generate=@WORK/profiles -fcs-profile-generate -fsanitize-coverage=trace-pc-guard -fprofile-instr-generate -fcoverage-mapping -fprofile-update=atomic
ran clang++ $GNU -O0 -I@SRC -ftest-coverage -fprofile-instr-generate -fcoverage-mapping -fprofile-update=atomic -fno-lto -c @OUT/abaq_core_unity_0.cpp

== options that need a runtime dropped from CXX's words too, in the per-target CXXFLAGS
env CXX=launcher clang++ -fsanitize=memory -m64 --coverage
env CXXFLAGS_x86_64_unknown_linux_gnu=-fsanitize=safe-stack -g
ran launcher clang++ -m64 $GNU -O0 -I@SRC -g -fno-lto -c @OUT/abaq_core_unity_0.cpp
!ran sanitize
!ran coverage

== cl: sanitizers dropped in both of its option spellings
msvc
env CXXFLAGS=/fsanitize=address -fsanitize=address /fsanitize=fuzzer /fsanitize-address-use-after-return /fsanitize-coverage=edge /Zi /DX=1
ran cl $CL /MD /Od /I@SRC /Zi /DX=1 /GL- /c @OUT/abaq_core_unity_0.cpp
!ran sanitize

== clang-cl: sanitizers and coverage in clang's spelling and cl's
msvc
env CXX=clang-cl
env CXXFLAGS=-fsanitize=address,undefined /fsanitize=address --coverage -fprofile-instr-generate
ran clang-cl $CL /MD /Od /I@SRC -fprofile-instr-generate -fno-lto /c @OUT/abaq_core_unity_0.cpp
!ran sanitize
!ran coverage

== AR in its per-target form
env AR_x86_64_unknown_linux_gnu=llvm-ar
env AR=ar
run c++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_0.cpp -o @OUT/abaq_core_unity_0.o
run c++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_1.cpp -o @OUT/abaq_core_unity_1.o
run llvm-ar crs @OUT/libabaq_core.a @OUT/abaq_core_unity_0.o @OUT/abaq_core_unity_1.o

== CXXSTDLIB empty: no C++ runtime
env CXXSTDLIB=
links static=abaq_core

== CXXSTDLIB set: that runtime
env HOST_CXXSTDLIB= c++abi 
links static=abaq_core c++abi

== -stdlib=libc++ in CXXFLAGS: libc++
env CXXFLAGS=-stdlib=libc++
links static=abaq_core c++

== -stdlib=libc++ among CXX's words: libc++
env CXX=clang++ -stdlib=libc++
links static=abaq_core c++

== Apple targets: libc++
env TARGET=aarch64-apple-darwin
links static=abaq_core c++

== Android: libc++ shared
env TARGET=aarch64-linux-android
links static=abaq_core c++_shared

== MSVC target: cl and lib by default, .obj, abaq_core.lib, no C++ runtime
msvc
run cl $CL /MD /Od /I@SRC /GL- /c @OUT/abaq_core_unity_0.cpp /Fo@OUT/abaq_core_unity_0.obj
run cl $CL /MD /Od /I@SRC /GL- /c @OUT/abaq_core_unity_1.cpp /Fo@OUT/abaq_core_unity_1.obj
run lib /nologo /OUT:@OUT/abaq_core.lib @OUT/abaq_core_unity_0.obj @OUT/abaq_core_unity_1.obj
unit 0 #include "@SRC/a.cpp"
out cargo:rustc-link-search=native=@OUT
links static=abaq_core
!out warning

== MSVC optimised, with a static C runtime
msvc
env OPT_LEVEL=2
env CARGO_CFG_TARGET_FEATURE=fxsr,crt-static,sse2
ran cl $CL /MT /O1 /I@SRC /GL- /c

== MSVC known from TARGET alone
msvc
unset CARGO_CFG_TARGET_ENV
ran cl $CL /MD /Od
ran lib /nologo /OUT:@OUT/abaq_core.lib

== MSVC known from CARGO_CFG_TARGET_ENV alone (a custom target's name)
msvc
env TARGET=x86_64-custom-windows
ran cl $CL /MD /Od
ran lib /nologo /OUT:@OUT/abaq_core.lib

== MSVC with clang-cl.exe and llvm-lib
msvc
env CXX=clang-cl.exe
env AR=llvm-lib
ran clang-cl.exe $CL /MD /Od /I@SRC -fno-lto /c @OUT/abaq_core_unity_0.cpp /Fo@OUT/abaq_core_unity_0.obj
ran llvm-lib /nologo /OUT:@OUT/abaq_core.lib

== MSVC with cl behind a launcher, warnings on stdout
msvc
env CXX=launcher cl
env FAKE_WARN=unit.cpp(1): warning C4100: fake
ran launcher cl $CL /MD /Od
out cargo:warning=unit.cpp(1): warning C4100: fake
!out cargo:warning=abaq_core_unity

== MSVC target with a GNU-style compiler: GNU options, MSVC files
msvc
env CXX=clang++
ran clang++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_0.cpp -o @OUT/abaq_core_unity_0.obj
ran lib /nologo /OUT:@OUT/abaq_core.lib
links static=abaq_core

== warnings of a successful compile go to cargo
env FAKE_WARN=unit.cpp:1:1: warning: fake
out cargo:warning=unit.cpp:1:1: warning: fake

== no C++ compiler on PATH: what the user sees, start to end
env PATH=@WORK/only-cc
exit 1
!out cargo:
stderr error: cannot run the C++ compiler \`c++\`: No such file or directory (os error 2)
stderr abaq-derive compiles a small C++17 core, with g++ 10 or newer or clang 12 or newer
stderr (for MSVC targets \`cl\` of Visual Studio 2017 15.3 or newer, or clang-cl). To install one:
stderr   Debian, Ubuntu:  apt-get install g++
stderr   Fedora:          dnf install gcc-c++
stderr   Alpine:          apk add g++
stderr   macOS:           xcode-select --install
stderr   Windows, MSVC:   the Visual Studio Build Tools with "Desktop development with C++";
stderr                    build from a Developer Command Prompt, which puts \`cl\` on PATH
stderr   Windows, GNU:    MSYS2's mingw-w64-x86_64-gcc (pacman -S mingw-w64-x86_64-gcc)
stderr or set CXX to the compiler to run (for instance CXX=clang++).

== a missing compiler named by CXX: that program named, how to get one
env CXX=no-such-c++ -m64
exit 1
err error: cannot run the C++ compiler \`no-such-c++\`: No such file or directory
err To install one:
err or set CXX to the compiler to run
!ran crs

== MSVC target without cl on PATH: the same help
msvc
env PATH=@WORK/only-cc
exit 1
err error: cannot run the C++ compiler \`cl\`: No such file or directory
err Developer Command Prompt

== a compiler that cannot be run: its command line, no installing advice
env CXX=@BIN/not-executable
exit 1
err error: cannot run the C++ compiler \`@BIN/not-executable $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_0.cpp
err (set CXX to choose another): Permission denied
!err To install one

== a failing compiler: its output, the command line and the status
env FAKE_FAIL=c++ -std
exit 1
err fake-stdout: c++ says no
err fake-stderr: c++: error: broken
err error: \`c++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_0.cpp -o @OUT/abaq_core_unity_0.o\` failed: exit status: 3
err compiling the C++ core failed
!ran crs

== one unit failing: the build fails, that unit's command shown
env FAKE_FAIL=unity_1.cpp
exit 1
err \`c++ $GNU -O0 -I@SRC -fno-lto -c @OUT/abaq_core_unity_1.cpp -o @OUT/abaq_core_unity_1.o\` failed: exit status: 3
!err abaq_core_unity_0.o\` failed
err compiling the C++ core failed
!ran crs

== a missing archiver: a clear message
env AR=no-such-ar
exit 1
err cannot run the archiver \`no-such-ar crs @OUT/libabaq_core.a
err (set AR to choose another)

== a failing archiver: its output and the command line
env FAKE_FAIL=ar crs
exit 1
err fake-stderr: ar: error: broken
err archiving the C++ core failed: \`ar crs @OUT/libabaq_core.a

== a source list naming a missing source
env CARGO_MANIFEST_DIR=@WORK/missing
exit 1
err @WORK/missing/src/core_sources.txt lists sources that do not exist: @WORK/missing/src/gone.cpp
!ran $GNU

== a source list with no source
env CARGO_MANIFEST_DIR=@WORK/empty
exit 1
err @WORK/empty/src/core_sources.txt lists no sources

== the units split by the sources' weights, not their sizes
env CARGO_MANIFEST_DIR=@WORK/weighed
unit 0 #include "@WORK/weighed/src/big.cpp"
unit 0 #include "@WORK/weighed/src/x.cpp"
unit 1 #include "@WORK/weighed/src/y.cpp"
!unit 2

== a source without its weight
env CARGO_MANIFEST_DIR=@WORK/unweighed
exit 1
err @WORK/unweighed/src/core_sources.txt: a line is a path and a weight (a whole number), not \`a.cpp\`
!ran $GNU
EOF
)

# ---- the runner -----------------------------------------------------------

FAILED=0
COUNT=0

fail() {
    printf 'FAIL: %s: %s\n' "$case_name" "$1"
    FAILED=1
    failed_case=1
}

# Runs the case gathered in the variables below and checks it.
run_case() {
    [ -n "$case_name" ] || return 0
    COUNT=$((COUNT + 1))
    local dir=$WORK/case$COUNT
    local out=$dir/out
    mkdir -p "$out"
    : >"$dir/log"
    local -A env=(
        [PATH]="$BIN:/usr/bin:/bin" [FAKE_LOG]="$dir/log" [OUT_DIR]="$out"
        [CARGO_MANIFEST_DIR]="$PKG" [TARGET]=x86_64-unknown-linux-gnu
        [HOST]=x86_64-unknown-linux-gnu [CARGO_CFG_TARGET_ENV]=gnu
        [OPT_LEVEL]=0 [NUM_JOBS]=2
    )
    local setting
    if [ "$case_msvc" = 1 ]; then
        env[TARGET]=x86_64-pc-windows-msvc
        env[HOST]=x86_64-pc-windows-msvc
        env[CARGO_CFG_TARGET_ENV]=msvc
    fi
    for setting in "${case_env[@]}"; do
        setting=$(subst "$setting")
        env[${setting%%=*}]=${setting#*=}
    done
    for setting in "${case_unset[@]}"; do
        unset "env[$setting]"
    done
    local args=() name
    for name in "${!env[@]}"; do
        args+=("$name=${env[$name]}")
    done
    env -i "${args[@]}" "$WORK/build_script" >"$dir/stdout" 2>"$dir/stderr"
    local status=$?

    failed_case=0
    [ "$status" = "$case_exit" ] || fail "exit status $status, expected $case_exit"
    if grep -qv '^cargo:' "$dir/stdout"; then
        fail "stdout has lines that are not cargo instructions"
    fi
    if [ ${#case_runs[@]} -gt 0 ]; then
        local runs=() run
        for run in "${case_runs[@]}"; do
            runs+=("$(subst "$run")")
        done
        if ! diff <(printf '%s\n' "${runs[@]}" | sort) <(sort "$dir/log") >"$dir/diff"; then
            fail "the tools ran otherwise (< expected, > ran):"
            cat "$dir/diff"
        fi
    fi
    if [ "$status" != 0 ] && grep -q '^cargo:rerun-if' "$dir/stdout"; then
        fail "a failed run prints rerun-if instructions"
    fi
    local check kind text expected=()
    for check in "${case_checks[@]}"; do
        [ "${check%% *}" = stderr ] && expected+=("$(subst "${check#stderr }")")
    done
    if [ ${#expected[@]} -gt 0 ] &&
        ! diff <(printf '%s\n' "${expected[@]}") "$dir/stderr" >"$dir/diff"; then
        fail "stderr differs (< expected, > printed):"
        cat "$dir/diff"
    fi
    for check in "${case_checks[@]}"; do
        check=$(subst "$check")
        kind=${check%% *}
        text=${check#* }
        case $kind in
            ran) grep -qF -- "$text" "$dir/log" || fail "no run contains: $text" ;;
            '!ran') grep -qF -- "$text" "$dir/log" && fail "a run contains: $text" ;;
            out) grep -qxF -- "$text" "$dir/stdout" || fail "not printed: $text" ;;
            '!out') grep -qF -- "$text" "$dir/stdout" && fail "printed: $text" ;;
            err) grep -qF -- "$text" "$dir/stderr" || fail "not on stderr: $text" ;;
            '!err') grep -qF -- "$text" "$dir/stderr" && fail "on stderr: $text" ;;
            stderr) ;;
            links)
                local links
                links=$(sed -n 's/^cargo:rustc-link-lib=//p' "$dir/stdout" | tr '\n' ' ')
                [ "$links" = "$text " ] || fail "links: $links, expected: $text"
                ;;
            unit)
                local file=$out/abaq_core_unity_${text%% *}.cpp
                grep -qxF -- "${text#* }" "$file" 2>/dev/null ||
                    fail "unity file ${text%% *} lacks: ${text#* }"
                ;;
            '!unit') [ -e "$out/abaq_core_unity_$text.cpp" ] && fail "unity file $text exists" ;;
            *) fail "unknown check: $check" ;;
        esac
    done
    if [ $failed_case = 1 ]; then
        printf -- '--- runs:\n%s\n--- stdout:\n%s\n--- stderr:\n%s\n' \
            "$(cat "$dir/log")" "$(cat "$dir/stdout")" "$(cat "$dir/stderr")"
    fi
}

# The line with the running case's directories for the placeholders.
subst() {
    local line=$1
    line=${line//@OUT/$WORK/case$COUNT/out}
    line=${line//@SRC/$PKG/src}
    line=${line//@BIN/$BIN}
    line=${line//@WORK/$WORK}
    printf '%s' "$line"
}

case_name=""
start_case() {
    case_name=$1
    case_env=() case_unset=() case_runs=() case_checks=()
    case_msvc=0 case_exit=0
}
while IFS= read -r line; do
    case $line in
        '== '*) run_case; start_case "${line#== }" ;;
        '') ;;
        'env '*) case_env+=("${line#env }") ;;
        'unset '*) case_unset+=("${line#unset }") ;;
        msvc) case_msvc=1 ;;
        'exit '*) case_exit=${line#exit } ;;
        'run '*) case_runs+=("${line#run }") ;;
        *) case_checks+=("$line") ;;
    esac
done <<<"$CASES"
run_case

# ---- cargo's jobserver ----------------------------------------------------

# Four units of equal size, each compiled by a fake that takes 0.4 s and logs
# when it ran; the script runs with NUM_JOBS=4 and a jobserver (a pipe passed
# as R,W or a fifo) holding some tokens, one more coming during the build in
# one case. Checks how many compilers ran at once (a token that comes while
# the only compiler runs is taken at once, so that two run from then on),
# and that every token is back in the jobserver afterwards, byte for byte.
JOBS_PKG=$WORK/jobs_pkg
mkdir -p "$JOBS_PKG/src"
for n in 1 2 3 4; do
    printf 'int f%s() { return %s; }\n' $n $n >"$JOBS_PKG/src/s$n.cpp"
    echo "s$n.cpp 1" >>"$JOBS_PKG/src/core_sources.txt"
done
cat >"$BIN/slow-c++" <<'EOF2'
#!/bin/sh
# Logs "<start ns> <end ns>" to $SLOW_LOG around 0.4 s; fails on $FAKE_FAIL.
start=$(date +%s%N)
sleep 0.4
prev=
for arg in "$@"; do [ "$prev" = -o ] && : >"$arg"; prev=$arg; done
echo "$start $(date +%s%N)" >>"$SLOW_LOG"
case "$*" in *"${FAKE_FAIL:-no failure}"*) exit 1 ;; esac
exit 0
EOF2
chmod +x "$BIN/slow-c++"
python3 - "$WORK/build_script" "$JOBS_PKG" "$BIN" "$WORK/jobs" <<'PY' || FAILED=1
import os, subprocess, sys, threading, time

script, pkg, bin_dir, work = sys.argv[1:]
# name, jobserver (None, "pipe", "fifo"), tokens at the start, seconds after
# which one more comes (or None), a unit that fails, most compilers at once
CASES = [
    ("no jobserver: as many as NUM_JOBS", None, 0, None, None, 4),
    ("a pipe with no token: one at a time", "pipe", 0, None, None, 1),
    ("a pipe with one token: two at once", "pipe", 1, None, None, 2),
    ("a pipe with three tokens: four at once", "pipe", 3, None, None, 4),
    ("more tokens than units: no more than the units", "pipe", 6, None, None, 4),
    ("a fifo with two tokens: three at once", "fifo", 2, None, None, 3),
    ("a token that comes during a compile", "pipe", 0, 0.2, None, 2),
    ("a failing unit: the tokens still go back", "pipe", 2, None, "unity_1", 3),
]
failed = False
for number, (name, form, tokens, late, failing, most) in enumerate(CASES):
    problems = []
    out = os.path.join(work, str(number))
    os.makedirs(out)
    log = os.path.join(out, "slow.log")
    env = {"PATH": bin_dir + ":/usr/bin:/bin", "OUT_DIR": out, "CARGO_MANIFEST_DIR": pkg,
           "TARGET": "x86_64-unknown-linux-gnu", "HOST": "x86_64-unknown-linux-gnu",
           "CARGO_CFG_TARGET_ENV": "gnu", "OPT_LEVEL": "0", "NUM_JOBS": "4",
           "CXX": "slow-c++", "AR": "ar", "SLOW_LOG": log}
    if failing:
        env["FAKE_FAIL"] = failing
    given = b"+-*/=%&^"[:tokens] + (b"L" if late is not None else b"")
    pass_fds = ()
    if form == "pipe":
        read, write = os.pipe()
        reader = read
        pass_fds = (read, write)
        env["CARGO_MAKEFLAGS"] = "-j --jobserver-fds=%d,%d --jobserver-auth=%d,%d" % (read, write, read, write)
    elif form == "fifo":
        fifo = os.path.join(out, "fifo")
        os.mkfifo(fifo)
        reader = write = os.open(fifo, os.O_RDWR)
        env["CARGO_MAKEFLAGS"] = "-j --jobserver-auth=fifo:" + fifo
    if form:
        os.write(write, given[:tokens])
    timer = None
    if late is not None:
        timer = threading.Timer(late, os.write, (write, b"L"))
        timer.start()
    run = subprocess.run([script], env=env, pass_fds=pass_fds, capture_output=True, timeout=60)
    if timer:
        timer.join()
    spans = sorted(tuple(int(x) for x in line.split()) for line in open(log))
    at_once = max(sum(1 for s, e in spans if s <= start < e) for start, _ in spans)
    if len(spans) != 4:
        problems.append("%d compiles, expected 4" % len(spans))
    if at_once != most:
        problems.append("%d compilers at once, expected %d" % (at_once, most))
    # The late token starts the second compiler while the first still runs.
    if late is not None and len(spans) > 1 and spans[1][0] >= spans[0][1]:
        problems.append("the second compiler started when the first ended, not when the token came")
    if run.returncode != (1 if failing else 0):
        problems.append("exit status %d" % run.returncode)
    if failing and b"compiling the C++ core failed" not in run.stderr:
        problems.append("no failure message")
    if form:
        os.set_blocking(reader, False)
        back = b""
        try:
            while True:
                back += os.read(reader, 16)
        except BlockingIOError:
            pass
        if sorted(back) != sorted(given):
            problems.append("the jobserver holds %r afterwards, expected %r" % (back, given))
    for problem in problems:
        print("FAIL: jobserver: %s: %s" % (name, problem))
        failed = True
    if problems:
        print("--- stderr:\n" + run.stderr.decode())
if not failed:
    print("build script: all %d jobserver cases passed" % len(CASES))
sys.exit(1 if failed else 0)
PY

[ $FAILED = 0 ] && echo "build script: all $COUNT cases passed"
exit $FAILED
