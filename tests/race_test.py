"""lurdan-experiment --race against an independent computation: each step of race.csv worked out
again from runs.csv (the rank sums, scipy's Friedman test, Conover's bound from its formula with
scipy's t quantile, the signed-rank test of the last two, and which settings leave), and the
race's survivor among the best of the whole experiment on the same grid (its reference, or a
setting the whole experiment cannot tell apart from it); a race of one setting is refused.
    race_test.py PATH/TO/lurdan-experiment"""

import csv
import math
import os
import subprocess
import sys
import tempfile

import numpy
from scipy import stats

EXPERIMENT = sys.argv[1]
failures = []


def check(what, ours, theirs, tolerance=1e-5):
    if not math.isclose(ours, theirs, rel_tol=tolerance, abs_tol=tolerance):
        failures.append(f"{what}: ours {ours}, the reference's {theirs}")


def run(arguments, folder):
    with tempfile.TemporaryDirectory() as runtime:
        return subprocess.run([EXPERIMENT, *arguments, "--quiet", "--out", folder],
                              capture_output=True, text=True,
                              env={**os.environ, "XDG_RUNTIME_DIR": runtime})


def rows(path):
    with open(path, newline="") as file:
        return list(csv.DictReader(file))


def race(grid):
    with tempfile.TemporaryDirectory() as raced, tempfile.TemporaryDirectory() as whole:
        done = run([*grid, "--race"], raced)
        if done.returncode != 0:
            failures.append(f"{grid}: the race ended with {done.returncode}: {done.stderr}")
            return
        budget = int(grid[grid.index("--budget") + 1])
        cost = {(r["setting"], int(r["run"])):
                int(r["generations"]) if r["ended"] == "1" else budget + int(r["best_score"])
                for r in rows(f"{raced}/runs.csv")}
        alive = None
        for step in rows(f"{raced}/race.csv"):
            what = f"{' '.join(grid)}, after block {step['blocks']}"
            settings = step["settings"].split()
            if alive is not None and settings != alive:
                failures.append(f"{what}: settings {settings}, the last step left {alive}")
            b, k = int(step["blocks"]), len(settings)
            data = numpy.array([[cost[(s, r)] for s in settings] for r in range(1, b + 1)], float)
            ranks = numpy.array([stats.rankdata(row) for row in data])
            sums = ranks.sum(axis=0)
            for ours, theirs in zip(step["rank_sums"].split(), sums):
                check(f"{what}: rank sum", float(ours), float(theirs))
            dropped = []
            if k >= 3:
                friedman = stats.friedmanchisquare(*data.T)
                check(f"{what}: Friedman's statistic", float(step["statistic"]),
                      float(friedman.statistic))
                check(f"{what}: Friedman's p", float(step["p_value"]), float(friedman.pvalue))
                if friedman.pvalue < 0.05:
                    # Conover's bound, from the formula (Practical Nonparametric Statistics).
                    a1 = float((ranks ** 2).sum())
                    c1 = b * k * (k + 1) ** 2 / 4
                    t1 = (k - 1) * float(((sums - b * (k + 1) / 2) ** 2).sum()) / (a1 - c1)
                    t = stats.t.ppf(1 - 0.05 / 2, (b - 1) * (k - 1))
                    bound = t * math.sqrt(max(0.0, 2 * b * (a1 - c1) * (1 - t1 / (b * (k - 1)))
                                              / ((b - 1) * (k - 1))))
                    check(f"{what}: Conover's bound", float(step["bound"]), bound)
                    dropped = [s for s, r in zip(settings, sums) if r - sums.min() > bound]
            else:
                d = data[:, 0] - data[:, 1]
                nonzero = d[d != 0]
                exact = (len(nonzero) == len(d) <= 50
                         and len(numpy.unique(numpy.abs(d))) == len(d))
                pair = stats.wilcoxon(data[:, 0], data[:, 1],
                                      method="exact" if exact else "approx") if len(nonzero) else None
                if pair is not None:
                    check(f"{what}: the signed-rank test's T", float(step["statistic"]),
                          float(pair.statistic))
                    check(f"{what}: the signed-rank test's p", float(step["p_value"]),
                          float(pair.pvalue))
                    if float(step["p_value"]) < 0.05:
                        dropped = [settings[int(numpy.argmax(sums))]]
            if sorted(step["dropped"].split()) != sorted(dropped):
                failures.append(f"{what}: dropped {step['dropped']!r}, the reference drops "
                                f"{' '.join(dropped)!r}")
            alive = [s for s in settings if s not in step["dropped"].split()]
        done = run(grid, whole)
        summary = rows(f"{whole}/summary.csv")
        best = {r["setting"] for r in summary if r["reference"] == "1" or r["told_apart"] == "0"}
        for s in (alive or []):
            if s not in best:
                failures.append(f"{grid}: the race kept setting {s}, not among the whole "
                                f"experiment's best {sorted(best)}")


race(["--size", "45", "--mutate", "0,1,5", "--runs", "30", "--budget", "5000"])
race(["--size", "45,50", "--mutate", "1,2,5", "--runs", "20", "--budget", "5000"])
with tempfile.TemporaryDirectory() as folder:
    refused = run(["--race", "--mutate", "1"], f"{folder}/out")
    if refused.returncode != 2 or "two settings or more" not in refused.stderr:
        failures.append(f"a race of one setting: status {refused.returncode}, {refused.stderr!r}")
    if os.path.exists(f"{folder}/out"):
        failures.append("a refused race wrote its folder")

for failure in failures:
    print("FAILED:", failure)
print("race: " + ("all checks passed" if not failures else f"{len(failures)} failed"))
sys.exit(1 if failures else 0)
