#!/usr/bin/env python3
"""Reference least-squares lines of the example dataset, computed in exact rational
arithmetic from the cells as written (no code of the project involved).

Run from the source root:
    python3 tests/data/xy/regress_reference.py examples/eaux_naturelles.hyd \
        > tests/data/xy/regress_reference.tsv
Output: x, y, group ("" for all), slope, intercept, r2, n; tab-separated.
"""
import csv
import sys
from fractions import Fraction


def data_rows(path):
    with open(path, encoding="cp1252", newline="") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    start = lines.index("~DONNEES")
    count = int(lines[start + 1])  # header line + analyses
    return list(csv.reader(lines[start + 2:start + 2 + count]))


def number(text):
    text = text.strip().replace(",", ".")
    try:
        return Fraction(text)
    except ValueError:
        return None


def fit(rows, x, y, group):
    head = rows[0]
    xi, yi, gi = head.index(x), head.index(y), head.index("Groupe")
    pairs = []
    for r in rows[1:]:
        if group and r[gi].strip() != group:
            continue
        vx, vy = number(r[xi]), number(r[yi])
        if vx is not None and vy is not None:
            pairs.append((vx, vy))
    n = len(pairs)
    mx = sum(p[0] for p in pairs) / n
    my = sum(p[1] for p in pairs) / n
    sxx = sum((p[0] - mx) ** 2 for p in pairs)
    syy = sum((p[1] - my) ** 2 for p in pairs)
    sxy = sum((p[0] - mx) * (p[1] - my) for p in pairs)
    slope = sxy / sxx
    return slope, my - slope * mx, sxy * sxy / (sxx * syy), n


rows = data_rows(sys.argv[1])
for x, y, group in [("Na", "Cl", ""), ("18O", "2H", ""), ("HCO3", "Ca", "1"), ("Cl", "Na", "4")]:
    slope, intercept, r2, n = fit(rows, x, y, group)
    print("\t".join([x, y, group, repr(float(slope)), repr(float(intercept)), repr(float(r2)),
                     str(n)]))
