"""The experiment's figures against numpy's and scipy's on the same runs.

Runs lurdan-experiment twice: once where most runs end at once, so that the costs tie a lot
and the rank test needs its correction for ties, and once where few runs end, so that the
quantiles meet unfinished runs. Every figure of summary.csv is then worked out again from
runs.csv, by numpy and scipy.stats, and compared.
"""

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


def check(what, ours, theirs, tolerance):
    if theirs is None or ours is None:
        if ours != theirs:
            failures.append(f"{what}: ours {ours}, the reference's {theirs}")
        return
    if not math.isclose(ours, theirs, rel_tol=tolerance, abs_tol=tolerance):
        failures.append(f"{what}: ours {ours}, the reference's {theirs}")


def number(text):
    return None if text == "" else float(text)


def quantile(values, p, budget):
    # An unfinished run stands far beyond the budget: a quantile that takes any of it is
    # beyond the budget too, which the summary leaves empty.
    q = numpy.percentile([v if v is not None else 1e18 for v in values], 100 * p)
    return None if q > budget else float(q)


def compare(arguments):
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as runtime:
        # Qt's runtime folder of the run's own, not the /tmp/runtime-USER of every test.
        subprocess.run([EXPERIMENT, *arguments, "--quiet", "--out", folder],
                       check=True, stdout=subprocess.DEVNULL,
                       env={**os.environ, "XDG_RUNTIME_DIR": runtime})
        with open(f"{folder}/runs.csv") as file:
            runs = list(csv.DictReader(file))
        with open(f"{folder}/summary.csv") as file:
            summary = list(csv.DictReader(file))
        with open(f"{folder}/courses.csv") as file:
            course_rows = list(csv.DictReader(file))
        with open(f"{folder}/targets.csv") as file:
            target_rows = list(csv.DictReader(file))
        with open(f"{folder}/scores-at.csv") as file:
            at_rows = list(csv.DictReader(file))
    budget = int(arguments[arguments.index("--budget") + 1])
    costs = {}
    for row in summary:
        s = row["setting"]
        mine = [r for r in runs if r["setting"] == s]
        ended = [r for r in mine if r["ended"] == "1"]
        to_end = [int(r["generations"]) if r["ended"] == "1" else None for r in mine]
        what = f"{' '.join(arguments)}, setting {s}"
        check(f"{what}: runs", int(row["runs"]), len(mine), 0)
        check(f"{what}: ended", int(row["ended"]), len(ended), 0)
        check(f"{what}: success rate", number(row["success_rate"]), len(ended) / len(mine), 1e-4)
        for name, p in (("q1", 0.25), ("median", 0.5), ("q3", 0.75)):
            check(f"{what}: generations {name}", number(row[f"generations_{name}"]),
                  quantile(to_end, p, budget), 1e-6)
        spent = sum(int(r["generations"]) for r in mine)
        check(f"{what}: expected running time", number(row["expected_running_time"]),
              spent / len(ended) if ended else None, 1e-6)
        check(f"{what}: median best score", number(row["median_best_score"]),
              float(numpy.median([int(r["best_score"]) for r in mine])), 1e-9)
        costs[s] = {int(r["run"]): int(r["generations"]) if r["ended"] == "1"
                    else budget + int(r["best_score"]) for r in mine}
        ci = stats.binomtest(len(ended), len(mine)).proportion_ci(method="wilson")
        check(f"{what}: success interval low", number(row["success_low"]), ci.low, 1e-4)
        check(f"{what}: success interval high", number(row["success_high"]), ci.high, 1e-4)
    # The reference: the least expected running time, fewer unfinished runs and then the lower
    # median cost breaking ties; every other setting against it, paired by run, Holm-adjusted.
    def rank(row):
        ert = number(row["expected_running_time"])
        return (math.inf if ert is None else ert, -float(row["success_rate"]),
                float(numpy.median(list(costs[row["setting"]].values()))))
    candidates = [row for row in summary if row["ended"] != "0"]
    reference = min(candidates, key=rank)["setting"] if candidates else None
    for row in summary:
        check(f"{' '.join(arguments)}, setting {row['setting']}: reference",
              int(row["reference"]), int(row["setting"] == reference), 0)
    compared = [row for row in summary if row["setting"] != reference]
    p_values = []
    for row in compared:
        what = f"{' '.join(arguments)}, setting {row['setting']}"
        runs_both = sorted(set(costs[row["setting"]]) & set(costs[reference]))
        x = [costs[row["setting"]][r] for r in runs_both]
        y = [costs[reference][r] for r in runs_both]
        method = "exact" if row["test"] == "wilcoxon-exact" else "approx"
        d = numpy.array(x) - numpy.array(y)
        if numpy.all(d == 0):
            p = 1.0
        else:
            test = stats.wilcoxon(x, y, method=method)
            check(f"{what}: T", number(row["statistic"]), float(test.statistic), 1e-9)
            p = float(test.pvalue)
        check(f"{what}: p", number(row["p_value"]), p, 1e-5)
        check(f"{what}: pairs", int(row["pairs"]), len(runs_both), 0)
        check(f"{what}: effect", number(row["effect"]),
              (numpy.sum(d < 0) + 0.5 * numpy.sum(d == 0)) / len(d), 1e-4)
        p_values.append(p)
    order = sorted(range(len(p_values)), key=lambda i: p_values[i])
    highest = 0.0
    for k, i in enumerate(order):
        highest = max(highest, min(1.0, (len(p_values) - k) * p_values[i]))
        row = compared[i]
        what = f"{' '.join(arguments)}, setting {row['setting']}"
        check(f"{what}: Holm's p", number(row["p_adjusted"]), highest, 1e-5)
        check(f"{what}: told apart", int(row["told_apart"]), int(highest < 0.05), 0)
    # The targets and the generations, from courses.csv's long table.
    courses = {}
    for row in course_rows:
        courses.setdefault((row["setting"], row["run"]), []).append(
            (int(row["generation"]), int(row["best_score"])))
    for row in target_rows:
        what = f"{' '.join(arguments)}, setting {row['setting']}, target {row['target']}"
        target, spent, reached = int(row["target"]), 0, 0
        mine = [c for (s, _), c in courses.items() if s == row["setting"]]
        for course in mine:
            first = next((g for g, score in course if score <= target), None)
            reached += first is not None
            spent += first if first is not None else course[-1][0]
        check(f"{what}: runs", int(row["runs"]), len(mine), 0)
        check(f"{what}: reached", int(row["reached"]), reached, 0)
        # Written with two decimals.
        check(f"{what}: expected running time", number(row["expected_running_time"]),
              spent / reached if reached else None, 0.005)
    for row in at_rows:
        what = f"{' '.join(arguments)}, setting {row['setting']}, generation {row['generation']}"
        g = int(row["generation"])
        best = [[score for generation, score in c if generation <= g][-1]
                for (s, _), c in courses.items() if s == row["setting"]]
        for name, p in (("q1", 0.25), ("median", 0.5), ("q3", 0.75)):
            check(f"{what}: best {name}", number(row[f"best_{name}"]),
                  float(numpy.percentile(best, 100 * p)), 0.005)
    return costs


# Eight or ten squares of size 35 find room within a few generations: many runs end in the
# same generation.
ties = compare(["--numbers", "8,10", "--size", "35", "--variation", "2,30", "--mutate", "0,20",
                "--runs", "20", "--budget", "400"])
if not any(len(set(c.values())) < len(c) for c in ties.values()):
    failures.append("the first experiment has no ties, so the correction for them is untested")
# The defaults with a short budget: few runs end.
compare(["--mutate", "0,1,5", "--runs", "12", "--budget", "12000"])

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
