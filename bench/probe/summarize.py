#!/usr/bin/env python3
"""Medians of the probe's lines: adapter, derive, then µs per piece."""
import collections
import statistics
import sys

rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 8 and parts[0] == "probe":
        rows[(parts[2], parts[1])].append([float(x) for x in parts[3:]])
for (derive, adapter), values in sorted(rows.items()):
    cols = [statistics.median(c) for c in zip(*values)]
    print(derive, adapter, len(values), " ".join("%.2f" % c for c in cols))
