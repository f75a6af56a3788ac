#pragma once

#include <optional>
#include <vector>

#include "experiment/intervals.h"
#include "experiment/plan.h"
#include "experiment/run_record.h"

// The figures that compare settings, from their runs.

// The p-quantile of sorted values, interpolated linearly between the two nearest ranks (as
// numpy's and R's default); +infinity stands for a run that never ended, and a quantile that
// reaches one is infinite.
double Quantile(const std::vector<double>& sorted, double p);

// What a run cost, lower being better: the generations it took to end, or for a run that did
// not end within the budget the budget plus its best score, so that every unfinished run ranks
// behind every finished one, and the nearer it came the better.
double RunCost(const TRunRecord& run, long long budget);

// One setting's runs, summed up.
struct TSettingSummary {
  TRunSettings Settings;
  long long LeastScore = 0;
  int Runs = 0;
  int Ended = 0;
  double SuccessRate = 0;  // Ended / Runs
  // The generations to the end, runs that did not end counted as never: infinite where the
  // quantile falls on those.
  double GenerationsQ1 = 0, GenerationsMedian = 0, GenerationsQ3 = 0;
  // Every generation run, the unfinished runs' budgets included, over the runs that ended:
  // the generations it takes, restarts included, to see one run end. Infinite if none ended.
  double ExpectedRunningTime = 0;
  double MedianBestScore = 0;  // at the end or the budget
  // 95 % intervals: Wilson's for the share ended, the bootstrap's for the expected running time.
  TInterval SuccessInterval{0, 1};
  TInterval RunningTimeInterval{0, 0};
};

// A summary per setting of the plan, in its order, of the runs there are; without the
// bootstrap, the expected running time's interval is left to RunningTimeIntervalOf (a window
// that sums up as runs come in works it out only for the settings whose runs changed).
std::vector<TSettingSummary> Summarize(const TExperimentPlan& plan,
                                       const std::vector<TRunRecord>& runs, bool bootstrap = true);
// The expected running time's bootstrap interval of a setting's runs, taken in their order.
TInterval RunningTimeIntervalOf(const std::vector<TRunRecord>& runs, std::size_t setting);
