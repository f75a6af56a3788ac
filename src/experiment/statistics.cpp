#include "experiment/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/least_overlap.h"
#include "engine/population.h"

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return Quantile(values, 0.5);
}

}  // namespace

double Quantile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return std::numeric_limits<double>::quiet_NaN();
  const double h = p * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(h));
  const double weight = h - static_cast<double>(below);
  if (weight == 0) return sorted[below];
  const double low = sorted[below];
  const double high = sorted[below + 1];
  if (std::isinf(high)) return Never;
  return low + weight * (high - low);
}

double RunCost(const TRunRecord& run, long long budget) {
  return static_cast<double>(run.Ended ? run.Generations : budget + run.BestScore);
}

TInterval RunningTimeIntervalOf(const std::vector<TRunRecord>& runs, std::size_t setting) {
  // In the runs' order, whatever order they finished in: the same runs, the same interval.
  std::vector<const TRunRecord*> mine;
  for (const TRunRecord& run : runs) {
    if (run.Key.Setting == static_cast<int>(setting)) mine.push_back(&run);
  }
  std::sort(mine.begin(), mine.end(),
            [](const TRunRecord* a, const TRunRecord* b) { return a->Key.Run < b->Key.Run; });
  std::vector<TRunLength> lengths;
  for (const TRunRecord* run : mine) {
    lengths.push_back({static_cast<double>(run->Generations), run->Ended});
  }
  return ExpectedRunningTimeInterval(lengths);
}

std::vector<TSettingSummary> Summarize(const TExperimentPlan& plan,
                                       const std::vector<TRunRecord>& runs, bool bootstrap) {
  const std::vector<TRunSettings> settings = plan.Settings();
  std::vector<TSettingSummary> summaries;
  for (std::size_t s = 0; s < settings.size(); ++s) {
    TSettingSummary summary;
    summary.Settings = settings[s];
    summary.LeastScore =
        LeastOverlapSum(settings[s].Count, settings[s].Size, FieldWidth, FieldHeight);
    std::vector<double> toEnd, best;
    double spent = 0;
    for (const TRunRecord& run : runs) {
      if (run.Key.Setting != static_cast<int>(s)) continue;
      ++summary.Runs;
      summary.Ended += run.Ended ? 1 : 0;
      spent += static_cast<double>(run.Generations);
      toEnd.push_back(run.Ended ? static_cast<double>(run.Generations) : Never);
      best.push_back(run.BestScore);
    }
    if (summary.Runs > 0) {
      summary.SuccessRate = static_cast<double>(summary.Ended) / summary.Runs;
      std::sort(toEnd.begin(), toEnd.end());
      summary.GenerationsQ1 = Quantile(toEnd, 0.25);
      summary.GenerationsMedian = Quantile(toEnd, 0.5);
      summary.GenerationsQ3 = Quantile(toEnd, 0.75);
      summary.ExpectedRunningTime = summary.Ended > 0 ? spent / summary.Ended : Never;
      summary.MedianBestScore = Median(best);
      summary.SuccessInterval = WilsonInterval(summary.Ended, summary.Runs);
      if (bootstrap) summary.RunningTimeInterval = RunningTimeIntervalOf(runs, s);
    }
    summaries.push_back(summary);
  }
  return summaries;
}
