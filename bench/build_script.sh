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
# change). Runs of all variants are interleaved; wall and CPU (user + system)
# time are medians.
#
#   bench/build_script.sh [REV...]
#   BENCH_RUNS=15           repetitions (medians)
#   BENCH_RUSTFLAGS="..."   more rustc options for every variant
source "$(dirname "$0")/common.sh"
need python3
need taskset util-linux

RUNS=${BENCH_RUNS:-15}
OUT=$BENCH_WORK/build_script
rm -rf "$OUT"
mkdir -p "$OUT"
machine_info

echo 'fn main() {}' >"$OUT/empty.rs"
cat >"$OUT/one_command.rs" <<'EOF'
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
cp "$REPO/build.rs" "$OUT/build_rs.rs"
variants=(empty one_command build_rs)
labels=("empty" "one command" "build.rs")
for rev in "$@"; do
    name=rev_$(git -C "$REPO" rev-parse --short "$rev") || die "unknown revision $rev"
    git -C "$REPO" show "$rev:build.rs" >"$OUT/$name.rs" || die "no build.rs at $rev"
    variants+=("$name")
    labels+=("build.rs at ${name#rev_}")
done

edition=$(sed -n 's/^edition *= *"\([0-9]*\)".*/\1/p' "$REPO/Cargo.toml" | head -1)
log "compiling ${#variants[@]} variants $RUNS times each (edition $edition)"
python3 - "$OUT" "$RUNS" "$edition" "${PIN[*]}" "${BENCH_RUSTFLAGS:-}" "${variants[@]}" -- "${labels[@]}" <<'PY'
import os, statistics, subprocess, sys, time

out, runs, edition, pin, extra = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4].split(), sys.argv[5].split()
rest = sys.argv[6:]
split = rest.index("--")
variants, labels = rest[:split], rest[split + 1:]
wall = {v: [] for v in variants}
cpu = {v: [] for v in variants}
for _ in range(runs):
    for v in variants:
        cmd = pin + ["rustc", "--crate-name", "build_script_build", "--edition=" + edition,
                     os.path.join(out, v + ".rs"), "--crate-type", "bin", "--emit=dep-info,link",
                     "-C", "embed-bitcode=no", "--cap-lints", "allow",
                     "-o", os.path.join(out, v)] + extra
        start = time.perf_counter()
        p = subprocess.Popen(cmd)
        _, status, usage = os.wait4(p.pid, 0)
        wall[v].append(time.perf_counter() - start)
        cpu[v].append(usage.ru_utime + usage.ru_stime)
        if status != 0:
            sys.exit("rustc failed on %s.rs" % v)

med = {v: (statistics.median(wall[v]), statistics.median(cpu[v])) for v in variants}
base = med["empty"]
print()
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
