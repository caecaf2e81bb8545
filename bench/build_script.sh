#!/usr/bin/env bash
# The compile of build.rs alone, as cargo compiles a dependency's build script
# (`rustc --crate-type bin --emit=dep-info,link -C embed-bitcode=no
# --cap-lints allow`, no debuginfo: see `cargo build -v`), against baselines
# compiled with the same command in the same run:
#   empty:        fn main() {}
#   one command:  a build script that runs one compiler command and `ar` and
#                 prints two cargo instructions (the floor of any build script
#                 that builds C++);
# and build.rs as it is in each git revision given (e.g. the one before a
# change), with the files it includes (build_script/). Runs of all variants
# are interleaved; wall and CPU (user + system) time are medians.
#
#   bench/build_script.sh [REV...]
#   BENCH_RUNS=15           repetitions (medians; default 3 when counting)
#   BENCH_RUSTFLAGS="..."   more rustc options for every variant
#   BENCH_INCREMENTAL=1     every compile with a fresh `-C incremental` directory,
#                           as cargo compiles a path dependency's build script
#   BENCH_COUNT=instructions  instead of timing, count the instructions of
#                           every compile under callgrind (the rustc binary of
#                           the toolchain, not rustup's proxy; the linker, a
#                           child process, is not counted): the same on a
#                           loaded machine, to 0.1 %; needs valgrind
source "$(dirname "$0")/common.sh"
need python3
need taskset util-linux

COUNT=${BENCH_COUNT:-time}
[ "$COUNT" = time ] || [ "$COUNT" = instructions ] || die "BENCH_COUNT is time or instructions"
[ "$COUNT" = time ] || need valgrind
if [ "$COUNT" = time ]; then RUNS=${BENCH_RUNS:-15}; else RUNS=${BENCH_RUNS:-3}; fi
RUSTC=rustc
[ "$COUNT" = time ] || RUSTC=$(rustc --print sysroot)/bin/rustc
OUT=$BENCH_WORK/build_script
rm -rf "$OUT"
mkdir -p "$OUT"
machine_info

# Every variant is a directory with its build.rs (and what that includes).
mkdir -p "$OUT/empty" "$OUT/one_command" "$OUT/build_rs"
echo 'fn main() {}' >"$OUT/empty/build.rs"
cat >"$OUT/one_command/build.rs" <<'EOF'
use std::process::Command;

fn main() {
    let out = std::env::var("OUT_DIR").unwrap();
    let object = format!("{}/core.o", out);
    let status = Command::new("c++").args(["-c", "src/core.cpp", "-o", &object]).status().unwrap();
    assert!(status.success(), "c++ failed");
    let archive = format!("{}/libcore.a", out);
    let status = Command::new("ar").args(["crs", &archive, &object]).status().unwrap();
    assert!(status.success(), "ar failed");
    println!("cargo:rustc-link-search=native={}", out);
    println!("cargo:rustc-link-lib=static=core");
}
EOF
cp "$REPO/build.rs" "$OUT/build_rs/"
[ -d "$REPO/build_script" ] && cp -r "$REPO/build_script" "$OUT/build_rs/"
variants=(empty one_command build_rs)
labels=("empty" "one command" "build.rs")
for rev in "$@"; do
    name=rev_$(git -C "$REPO" rev-parse --short "$rev") || die "unknown revision $rev"
    mkdir -p "$OUT/$name"
    # build.rs, and build_script/ where the revision has it.
    paths=$(git -C "$REPO" ls-tree --name-only "$rev" build.rs build_script)
    case $paths in *build.rs*) ;; *) die "no build.rs at $rev" ;; esac
    # shellcheck disable=SC2086 # the paths are words
    git -C "$REPO" archive "$rev" $paths | tar -x -C "$OUT/$name"
    variants+=("$name")
    labels+=("build.rs at ${name#rev_}")
done

edition=$(sed -n 's/^edition *= *"\([0-9]*\)".*/\1/p' "$REPO/Cargo.toml" | head -1)
log "compiling ${#variants[@]} variants $RUNS times each (edition $edition, $COUNT)"
python3 - "$OUT" "$RUNS" "$edition" "${PIN[*]}" "${BENCH_RUSTFLAGS:-}" "$COUNT" "$RUSTC" \
    "${BENCH_INCREMENTAL:-0}" "${variants[@]}" -- "${labels[@]}" <<'PY'
import os, re, shutil, statistics, subprocess, sys, time

out, runs, edition, pin, extra = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4].split(), sys.argv[5].split()
count, rustc, incremental = sys.argv[6], sys.argv[7], sys.argv[8] == "1"
rest = sys.argv[9:]
split = rest.index("--")
variants, labels = rest[:split], rest[split + 1:]
wall = {v: [] for v in variants}
cpu = {v: [] for v in variants}
instr = {v: [] for v in variants}
for _ in range(runs):
    for v in variants:
        cmd = [rustc, "--crate-name", "build_script_build", "--edition=" + edition,
               os.path.join(out, v, "build.rs"), "--crate-type", "bin", "--emit=dep-info,link",
               "-C", "embed-bitcode=no", "--cap-lints", "allow",
               "-o", os.path.join(out, v, "build_script_build")] + extra
        inc = os.path.join(out, v, "incremental")
        if incremental:
            shutil.rmtree(inc, ignore_errors=True)
            cmd += ["-C", "incremental=" + inc]
        if count == "instructions":
            cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd
        start = time.perf_counter()
        p = subprocess.Popen(pin + cmd, stderr=subprocess.PIPE if count == "instructions" else None)
        err = p.stderr.read().decode() if p.stderr else ""
        _, status, usage = os.wait4(p.pid, 0)
        wall[v].append(time.perf_counter() - start)
        cpu[v].append(usage.ru_utime + usage.ru_stime)
        if status != 0:
            sys.stderr.write(err)
            sys.exit("rustc failed on %s/build.rs" % v)
        if count == "instructions":
            m = re.search(r"Collected : (\d+)", err)
            if not m:
                sys.stderr.write(err)
                sys.exit("no instruction count from callgrind")
            instr[v].append(int(m.group(1)))

print()
if count == "instructions":
    med = {v: statistics.median(instr[v]) for v in variants}
    print("%d runs, medians; millions of instructions of rustc, ratios to empty" % runs)
    print()
    print("| variant | instructions | min-max | / empty |")
    print("| ------- | ------------ | ------- | ------- |")
    for v, label in zip(variants, labels):
        print("| %s | %.1f | %.1f-%.1f | %.2f |" % (label, med[v] / 1e6, min(instr[v]) / 1e6,
              max(instr[v]) / 1e6, med[v] / med["empty"]))
    if len(variants) > 3:
        print()
        for v, label in zip(variants[3:], labels[3:]):
            print("build.rs / %s: instructions %.4f" % (label, med["build_rs"] / med[v]))
    sys.exit(0)

med = {v: (statistics.median(wall[v]), statistics.median(cpu[v])) for v in variants}
base = med["empty"]
print("%d runs, medians; wall and CPU (user + system) in ms, ratios to empty" % runs)
print()
print("| variant | wall | wall min-max | CPU | wall / empty | CPU / empty |")
print("| ------- | ---- | ------------ | --- | ------------ | ----------- |")
for v, label in zip(variants, labels):
    w, c = med[v]
    print("| %s | %.0f | %.0f-%.0f | %.0f | %.2f | %.2f |" % (label, w * 1e3, min(wall[v]) * 1e3,
          max(wall[v]) * 1e3, c * 1e3, w / base[0], c / base[1]))
if len(variants) > 3:
    print()
    for v, label in zip(variants[3:], labels[3:]):
        print("build.rs / %s: wall %.2f, CPU %.2f" % (label, med["build_rs"][0] / med[v][0], med["build_rs"][1] / med[v][1]))
PY
