"""The statistics' functions against scipy on a table of cases: the signed-rank test (exact and
approximate: 1, 2, 3, 8, 30 and 60 pairs, tied differences, zero differences, nothing but
zeros), the Mann-Whitney test (exact and asymptotic, ties), Wilson's interval (none, some and
every run ended), Holm's adjustment (its formula), and the bootstrap interval's percentiles
(the resamples drawn again here from the same generator).
    statistics_oracle_test.py PATH/TO/lurdan-statistics-probe"""

import math
import subprocess
import sys

import numpy
from scipy import stats

PROBE = sys.argv[1]
failures = []


def close(what, ours, theirs, tolerance=1e-9):
    same = (math.isinf(ours) and math.isinf(theirs)) or math.isclose(
        ours, theirs, rel_tol=tolerance, abs_tol=tolerance)
    if not same:
        failures.append(f"{what}: ours {ours!r}, scipy's {theirs!r}")


def probe(lines):
    done = subprocess.run([PROBE], input="\n".join(lines) + "\n", capture_output=True,
                          text=True, check=True)
    return [[float(v) for v in line.split()] for line in done.stdout.splitlines()]


def words(values):
    return " ".join(repr(float(v)) for v in values)


def spread(n, start=100.0, step=7.0):
    return [start + step * k + (k * k) % 5 for k in range(n)]


# Paired samples: (name, x, y).
paired = [
    ("1 pair", [5], [3]),
    ("2 pairs", [5, 1], [3, 4]),
    ("3 pairs", [5, 9, 1], [3, 4, 8]),
    ("8 pairs", spread(8), spread(8, 90, 8)),
    ("30 pairs", spread(30), [v + (k % 7) - 3.5 for k, v in enumerate(spread(30, 101, 7))]),
    ("60 pairs, beyond the exact method", spread(60), spread(60, 103, 6.9)),
    ("tied differences", [10, 20, 30, 40, 50, 61], [12, 18, 32, 38, 52, 60]),
    ("zero differences", [10, 20, 30, 40, 50, 60, 70], [10, 25, 30, 31, 44, 66, 72]),
    ("every setting's run ended later", [200 + 3 * k for k in range(12)],
     [100 + 5 * k for k in range(12)]),
    ("unfinished runs tie at the budget plus their score", [5900, 5900, 5900, 3000, 3010, 5900],
     [1000, 1100, 5900, 1300, 1400, 1500]),
]
results = probe([f"wilcoxon {words(x)} | {words(y)}" for _, x, y in paired]
                + ["wilcoxon 1 2 3 | 1 2 3"])
for (name, x, y), (t, p, exact, pairs, zeros, less) in zip(paired, results):
    d = numpy.array(x, float) - numpy.array(y, float)
    nonzero = d[d != 0]
    tied = len(numpy.unique(numpy.abs(nonzero))) < len(nonzero)
    rule = len(nonzero) <= 50 and len(nonzero) == len(d) and not tied
    if bool(exact) != rule:
        failures.append(f"wilcoxon, {name}: exact {bool(exact)}, the rule says {rule}")
    reference = stats.wilcoxon(x, y, method="exact" if exact else "approx")
    close(f"wilcoxon, {name}: T", t, float(reference.statistic))
    close(f"wilcoxon, {name}: p", p, float(reference.pvalue))
    close(f"wilcoxon, {name}: pairs", pairs, len(d), 0)
    close(f"wilcoxon, {name}: zeros", zeros, float(numpy.sum(d == 0)), 0)
    close(f"wilcoxon, {name}: share less", less, (numpy.sum(d < 0) + 0.5 * numpy.sum(d == 0)) / len(d))
# Nothing but zeros, which scipy refuses: no evidence either way.
close("wilcoxon, nothing but zeros: p", results[-1][1], 1.0, 0)

unpaired = [
    ("1 against 1", [5], [3]),
    ("2 against 2", [5, 6], [3, 4]),
    ("3 against 3, the smallest p", [7, 8, 9], [1, 2, 3]),
    ("8 against 30", spread(8, 150), spread(30)),
    ("9 against 9, asymptotic", spread(9), spread(9, 120, 5)),
    ("ties, asymptotic", [1, 2, 2, 3], [2, 3, 3, 4, 5]),
    ("30 against 30 with the budget tied", [5900] * 12 + spread(18, 2000), [5900] * 6 + spread(24)),
]
results = probe([f"mannwhitney {words(x)} | {words(y)}" for _, x, y in unpaired])
for (name, x, y), (u, p, exact, a) in zip(unpaired, results):
    reference = stats.mannwhitneyu(x, y, alternative="two-sided", method="auto")
    pooled = numpy.array(list(x) + list(y))
    rule = (len(x) <= 8 or len(y) <= 8) and len(numpy.unique(pooled)) == len(pooled)
    if bool(exact) != rule:
        failures.append(f"mannwhitney, {name}: exact {bool(exact)}, scipy's rule says {rule}")
    close(f"mannwhitney, {name}: U", u, float(reference.statistic))
    close(f"mannwhitney, {name}: p", p, float(reference.pvalue))
    close(f"mannwhitney, {name}: A", a, float(reference.statistic) / (len(x) * len(y)))

shares = [(5, 12), (0, 8), (8, 8), (0, 1), (1, 1), (24, 30), (1, 3)]
results = probe([f"wilson {k} {n}" for k, n in shares])
for (k, n), (low, high) in zip(shares, results):
    reference = stats.binomtest(k, n).proportion_ci(confidence_level=0.95, method="wilson")
    close(f"wilson {k} of {n}: low", low, reference.low)
    close(f"wilson {k} of {n}: high", high, reference.high)

p_values = [[0.01, 0.04, 0.03, 0.005], [0.5], [0.2, 0.2, 0.01], [0.9, 0.8, 0.7]]
results = probe([f"holm {words(p)}" for p in p_values])
for p, ours in zip(p_values, results):
    m = len(p)
    order = sorted(range(m), key=lambda i: p[i])
    adjusted, highest = [0.0] * m, 0.0
    for k, i in enumerate(order):
        highest = max(highest, min(1.0, (m - k) * p[i]))
        adjusted[i] = highest
    for i in range(m):
        close(f"holm {p}: {i}", ours[i], adjusted[i])

# The bootstrap: the same generator as the program's (state := state * 134775813 + 1, a draw
# from [0, k) the state times k over 2^32), its seed, 2000 resamples, numpy's percentiles.
SEED, RESAMPLES = 20261218, 2000
samples = [[(100 + 13 * k, k % 3 != 0) for k in range(10)],
           [(5000, False)] * 7 + [(300, True)],
           [(150, True), (250, True)]]
results = probe(["bootstrap " + " ".join(f"{g}:{int(e)}" for g, e in runs) for runs in samples])
for runs, (low, high) in zip(samples, results):
    state, times = SEED, []
    for _ in range(RESAMPLES):
        spent = ended = 0
        for _ in range(len(runs)):
            state = (state * 134775813 + 1) % 2**32
            g, e = runs[(state * len(runs)) >> 32]
            spent, ended = spent + g, ended + e
        times.append(spent / ended if ended else math.inf)
    finite = all(math.isfinite(t) for t in times)
    if finite:
        expected_low, expected_high = numpy.percentile(times, [2.5, 97.5])
    else:
        ordered = sorted(times)
        def percentile(q):
            h = q * (len(ordered) - 1)
            below = math.floor(h)
            if h == below:
                return ordered[below]
            if math.isinf(ordered[below + 1]):
                return math.inf
            return ordered[below] + (h - below) * (ordered[below + 1] - ordered[below])
        expected_low, expected_high = percentile(0.025), percentile(0.975)
    close(f"bootstrap of {len(runs)} runs: low", low, float(expected_low))
    close(f"bootstrap of {len(runs)} runs: high", high, float(expected_high))

for failure in failures:
    print("FAILED:", failure)
print(f"{'all' if not failures else len(failures)} checks {'passed' if not failures else 'failed'}")
sys.exit(1 if failures else 0)
