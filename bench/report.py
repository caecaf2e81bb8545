#!/usr/bin/env python3
"""Tables of the bench scripts, from the raw lines they collect."""
import collections
import statistics
import sys


def med(values):
    return statistics.median(values) if values else float("nan")


def table(header, rows):
    widths = [max(len(str(x)) for x in col) for col in zip(header, *rows)]
    line = lambda r: "  ".join(str(x).rjust(w) for x, w in zip(r, widths))
    print(line(header))
    print("  ".join("-" * w for w in widths))
    for r in rows:
        print(line(r))


def expansion(results, probes, variants):
    variants = variants.split()
    cost = collections.defaultdict(list)
    inv = {}
    core = collections.defaultdict(dict)
    order = []
    for line in open(results):
        p = line.split()
        if p[1] == "core":
            core[p[0]][p[2]] = float(p[3])
            continue
        w, v, _, n, parse, expand = p[:6]
        if w not in order:
            order.append(w)
        inv[w] = int(n)
        cost[(w, v)].append(float(parse) + float(expand))
    header = ["workload", "invocations", "hand ms", "ours ms", "floor ms", "ours us/inv",
              "floor us/inv", "ours/floor"]
    header += ["%s us/inv" % v for v in variants]
    header += ["core us/inv", "core share"]
    rows = []
    for w in order:
        hand = med(cost[(w, "hand")])
        ours = med(cost[(w, "ours")])
        floor = med(cost[(w, "floor")])
        o = (ours - hand) * 1e3 / inv[w]
        f = (floor - hand) * 1e3 / inv[w]
        c = statistics.mean(core[w].values()) if core[w] else float("nan")
        row = [w, inv[w], "%.0f" % hand, "%.0f" % ours, "%.0f" % floor, "%.1f" % o, "%.1f" % f,
               "%.2f" % (o / f) if f > 0 else "n/a"]
        row += ["%.1f" % ((med(cost[(w, v)]) - hand) * 1e3 / inv[w]) for v in variants]
        row += ["%.1f" % c, "%.0f%%" % (100 * c / o) if o > 0 else "n/a"]
        rows.append(row)
    print("Overhead of macro expansion + parsing beyond the hand-written crate (parse_crate +")
    print("expand_crate of -Z time-passes), per invocation; core = the C++ core alone, same items:")
    table(header, rows)
    probe(probes)


def probe(probes):
    prows = []
    times = {}
    for line in open(probes):
        p = line.split()
        if len(p) < 9:
            continue
        w, d, a, n = p[:4]
        fl, co, rb, fs, rec = (float(x) for x in p[4:9])
        times[(w, d, a)] = (fl, rb)
        prows.append([w, d, a, n, "%.1f" % fl, "%.1f" % co, "%.1f" % rb, "%.1f" % (fl + co + rb),
                      "%.1f" % fs, "%.0f" % rec])
    if not prows:
        return
    print()
    print("Inside the compiler, per invocation (medians, us): flatten the input, run the core,")
    print("rebuild the output; from_str = lexing the whole output text in one")
    print("TokenStream::from_str call, for comparison. Derives by number (1 FromPrimitive ...")
    print("10 Unsigned); adapter: tree = src/bridge/ as cargo builds it (opt-level 0),")
    print("tree-opt3 = the same at opt-level 3 (its core at -O1); base, base-opt3 = the same")
    print("for the revision BENCH_PROBE_BASE. All of them ran in the same rustc on every item:")
    table(["workload", "derive", "adapter", "calls", "flatten", "core", "rebuild", "sum",
           "from_str", "records"], prows)
    rrows = []
    for (w, d, a), (fl, rb) in times.items():
        if a not in ("tree", "base") or (w, d, a + "-opt3") not in times:
            continue
        fl3, rb3 = times[(w, d, a + "-opt3")]
        rrows.append([w, d, a, "%.2f" % (rb / rb3), "%.2f" % ((fl + rb) / (fl3 + rb3))])
    if rrows:
        print()
        print("The adapter at opt-level 0 against opt-level 3, same run (time ratios):")
        table(["workload", "derive", "adapter", "rebuild", "flatten + rebuild"], sorted(rrows))
    brows = []
    for (w, d, a), (fl, rb) in times.items():
        if a not in ("tree", "tree-opt3") or (w, d, a.replace("tree", "base")) not in times:
            continue
        flb, rbb = times[(w, d, a.replace("tree", "base"))]
        brows.append([w, d, "opt-level 3" if a.endswith("opt3") else "opt-level 0",
                      "%.2f" % (rb / rbb), "%.2f" % ((fl + rb) / (flb + rbb))])
    if brows:
        print()
        print("This adapter against the base revision's, same run (time ratios, below 1 = faster):")
        table(["workload", "derive", "built at", "rebuild", "flatten + rebuild"], sorted(brows))


NAMES = {"user_ours": "ours", "user_ours_clang": "ours clang", "user_ours_opt": "ours opt3",
         "user_base": "base", "user_base_clang": "base clang", "user_empty": "empty",
         "user_syn": "syn", "many_ours": "2,000 derives, ours",
         "many_ours_clang": "2,000 derives, ours clang", "many_base": "2,000 derives, base",
         "many_base_clang": "2,000 derives, base clang"}


def clean(raw, timings, sweep):
    wall = collections.defaultdict(list)
    cpu = collections.defaultdict(list)
    for line in open(raw):
        profile, crate, t, user, system = line.split()
        wall[(profile, crate)].append(float(t))
        cpu[(profile, crate)].append(float(user) + float(system))
    order = list(NAMES)
    crates = sorted({c for _, c in wall}, key=order.index)
    rows = []
    for profile in ("dev", "release") if wall else ():
        empty = med(wall[(profile, "user_empty")])
        syn = med(wall[(profile, "user_syn")]) if (profile, "user_syn") in wall else float("nan")
        for c in crates:
            if (profile, c) not in wall:
                continue
            w = med(wall[(profile, c)])
            v = wall[(profile, c)]
            rows.append([profile, NAMES[c], str(len(v)), "%.2f" % w, "%.2f-%.2f" % (min(v), max(v)),
                         "%.2f" % med(cpu[(profile, c)]), "%.2f" % (w / empty), "%.2f" % (w / syn)])
    if rows:
        print("Clean build (wall and CPU, s) of a small crate using one derive, per dependency and")
        print("compiler of the core, and of the crate with 2,000 derives (dev); ratios to the")
        print("small crate on the empty proc macro and on the syn derive, same profile:")
        table(["profile", "crate", "runs", "wall s", "spread", "cpu s", "/ empty", "/ syn"], rows)

    units = collections.defaultdict(list)
    starts = collections.defaultdict(list)
    ends = collections.defaultdict(lambda: collections.defaultdict(float))
    cxx = collections.defaultdict(list)
    rss = collections.defaultdict(list)
    for line in open(timings):
        p = line.split()
        if p[1] == "unit":
            key = (p[0], p[2], p[3])
            units[key].append(float(p[4]))
            starts[key].append(float(p[5]))
        elif p[1] == "cxx":
            cxx[(p[0], p[2], p[5])].append(float(p[3]))
            rss[(p[0], p[2], p[5])].append(float(p[4]))
    if units:
        print()
        print("Where the clean build goes (cargo --timings: each unit's start and duration, ms,")
        print("medians, min-max of the duration; C++ units timed by a CXX wrapper, with peak MB):")
    rows = []
    for profile in ("dev", "release"):
        for crate in NAMES:
            keys = sorted((k for k in units if k[0] == profile and k[1] == crate),
                          key=lambda k: med(starts[k]))
            for k in keys:
                v = units[k]
                rows.append([profile, NAMES[crate], k[2], "%.0f" % (med(starts[k]) * 1e3),
                             "%.0f" % (med(v) * 1e3), "%.0f-%.0f" % (min(v) * 1e3, max(v) * 1e3), ""])
            for k in sorted(k for k in cxx if k[0] == profile and k[1] == crate):
                v = cxx[k]
                rows.append([profile, NAMES[crate], "c++ " + k[2], "", "%.0f" % (med(v) * 1e3),
                             "%.0f-%.0f" % (min(v) * 1e3, max(v) * 1e3), "%.0f" % (med(rss[k]) / 1024)])
    if units:
        table(["profile", "crate", "unit", "start ms", "ms", "spread", "c++ peak MB"], rows)

    builds = collections.defaultdict(list)
    longest = collections.defaultdict(list)
    total = collections.defaultdict(list)
    many = collections.defaultdict(list)
    core = collections.defaultdict(dict)
    for line in open(sweep):
        p = line.split()
        if p[0] == "build":
            builds[(p[1], p[2])].append(float(p[3]))
            longest[(p[1], p[2])].append(float(p[4]))
            total[(p[1], p[2])].append(float(p[5]))
        elif p[0] == "many":
            many[(p[1], p[2])].append([float(x) for x in p[3:6]])
        elif p[0] == "core":
            core[p[1]][p[2]] = float(p[3])
    if builds:
        print()
        print("build.rs settings per compiler: clean dev build (s) of the small crate, its longest and")
        print("summed C++ units (s); clean dev build of the 2,000-derive crate (s); rebuild of the")
        print("2,000- and 200-derive crates alone (s, their derives expanded at that level); the")
        print("core's speed at that level (us per invocation, C++ driver): Float on an f64 newtype,")
        print("FromPrimitive on an enum of 64 variants, the mean over the nine f64-newtype derives:")
        rows = []
        for (config, k), v in builds.items():
            c = core.get(config, {})
            nine = [c[d] for d in ("FromPrimitive", "ToPrimitive", "AbaqOps", "AbaqCast", "Zero",
                                    "One", "Abaq", "Float", "Signed") if d in c]
            m = many.get((config, k), [])
            col = lambda i: ("%.2f (%.2f-%.2f)" % (med([x[i] for x in m]), min(x[i] for x in m),
                                                    max(x[i] for x in m))) if m else "n/a"
            rows.append([config, k, "%.2f" % med(v), "%.2f-%.2f" % (min(v), max(v)),
                         "%.2f" % med(longest[(config, k)]),
                         "%.2f" % med(total[(config, k)]), col(0), col(1), col(2),
                         "%.1f" % c.get("Float", float("nan")),
                         "%.1f" % c.get("enum64_FromPrimitive", float("nan")),
                         "%.1f" % (statistics.mean(nine) if nine else float("nan"))])
        table(["compiler:opt", "unity files", "clean dev s", "spread", "longest c++ s", "sum c++ s",
               "2,000 clean s", "2,000 rebuild s", "200 rebuild s", "Float us",
               "enum64 FromPrimitive us", "newtype mean us"], rows)


def scaling(raw):
    rows = collections.defaultdict(list)
    core = {}
    tokens = {}
    order = []
    for line in open(raw):
        p = line.split()
        w, v = p[0], p[1]
        if v == "core":
            core[w] = float(p[3])
            continue
        if w not in order:
            order.append(w)
        tokens[w] = int(p[3])
        rows[(w, v)].append([float(x) for x in p[4:]])
    header = ["workload", "item tokens", "core ms", "expander s", "expander MB", "output MB",
              "hand ms", "ours ms", "overhead ms", "us/item token", "hand MB", "ours MB", "extra MB"]
    out = []
    over = {}
    extra = {}
    for w in order:
        e = [statistics.median(c) for c in zip(*rows[(w, "expander")])]
        h = [statistics.median(c) for c in zip(*rows[(w, "hand")])]
        o = [statistics.median(c) for c in zip(*rows[(w, "ours")])]
        hand = h[0] + h[1]
        ours = o[0] + o[1]
        over[w] = ours - hand
        extra[w] = (o[3] - h[3]) / 1024
        out.append([w, tokens[w], "%.2f" % (core.get(w, float("nan")) / 1e3), "%.3f" % e[0],
                    "%.0f" % (e[1] / 1024), "%.1f" % (e[2] / 1e6), "%.0f" % hand, "%.0f" % ours,
                    "%.0f" % over[w], "%.2f" % (over[w] * 1e3 / tokens[w]), "%.0f" % (h[3] / 1024),
                    "%.0f" % (o[3] / 1024), "%.0f" % extra[w]])
    print("One invocation on a large item. core: the C++ core alone; expander: abaq-expand (lexes,")
    print("expands, prints); rustc: -Z time-passes parse_crate + expand_crate and peak RSS, the crate")
    print("with the derive (ours) against the generated code written out (hand):")
    table(header, out)
    series = []
    for d in ("FromPrimitive", "ToPrimitive"):
        ws = ["enum%dk_%s" % (n, d) for n in (1, 10, 100)]
        if all(w in over for w in ws):
            for a, b in zip(ws, ws[1:]):
                series.append([d, "%s -> %s" % (a.split("_")[0], b.split("_")[0]),
                               "%.1f" % (core[b] / core[a]), "%.1f" % (over[b] / over[a]) if over[a] > 0 else "n/a",
                               "%.1f" % (extra[b] / extra[a]) if extra[a] > 0 else "n/a"])
    if series:
        print()
        print("Growth per x10 variants (10.0 = linear):")
        table(["derive", "step", "core time x", "rustc overhead x", "extra memory x"], series)


if __name__ == "__main__":
    if sys.argv[1] == "scaling":
        scaling(sys.argv[2])
    if sys.argv[1] == "clean":
        clean(sys.argv[2], sys.argv[3], sys.argv[4])
    if sys.argv[1] == "probe":
        probe(sys.argv[2])
    if sys.argv[1] == "expansion":
        expansion(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else "")
