#include "experiment/statistics.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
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

TRankTest MannWhitney(const std::vector<double>& x, const std::vector<double>& y) {
  // Ranks of the pooled values, ties sharing the mean of their ranks.
  struct TValue {
    double Value;
    bool OfX;
  };
  std::vector<TValue> pooled;
  for (const double v : x) pooled.push_back({v, true});
  for (const double v : y) pooled.push_back({v, false});
  std::sort(pooled.begin(), pooled.end(),
            [](const TValue& a, const TValue& b) { return a.Value < b.Value; });
  const double n = static_cast<double>(pooled.size());
  double rankSumX = 0;
  double tieTerm = 0;  // the sum of t^3 - t over the groups of t equal values
  for (std::size_t first = 0; first < pooled.size();) {
    std::size_t last = first;
    while (last + 1 < pooled.size() && pooled[last + 1].Value == pooled[first].Value) ++last;
    const double rank = (static_cast<double>(first + last) + 2) / 2;
    for (std::size_t k = first; k <= last; ++k) {
      if (pooled[k].OfX) rankSumX += rank;
    }
    const double t = static_cast<double>(last - first + 1);
    tieTerm += t * t * t - t;
    first = last + 1;
  }
  const double nx = static_cast<double>(x.size());
  const double ny = static_cast<double>(y.size());
  const double u = rankSumX - nx * (nx + 1) / 2;
  const double mean = nx * ny / 2;
  const double spread = std::sqrt(nx * ny / 12 * ((n + 1) - tieTerm / (n * (n - 1))));
  double p = 1;
  if (spread > 0) {
    const double z = (std::max(u, nx * ny - u) - mean - 0.5) / spread;
    const boost::math::normal standard;
    p = std::min(1.0, 2 * boost::math::cdf(boost::math::complement(standard, z)));
  }
  return {u, p, u / (nx * ny)};
}

std::vector<TSettingSummary> Summarize(const TExperimentPlan& plan,
                                       const std::vector<TRunRecord>& runs) {
  const std::vector<TRunSettings> settings = plan.Settings();
  std::vector<TSettingSummary> summaries;
  std::vector<double> firstCosts;
  for (std::size_t s = 0; s < settings.size(); ++s) {
    TSettingSummary summary;
    summary.Settings = settings[s];
    summary.LeastScore =
        LeastOverlapSum(settings[s].Count, settings[s].Size, FieldWidth, FieldHeight);
    std::vector<double> toEnd, best, costs;
    double spent = 0;
    for (const TRunRecord& run : runs) {
      if (run.Key.Setting != static_cast<int>(s)) continue;
      ++summary.Runs;
      summary.Ended += run.Ended ? 1 : 0;
      spent += static_cast<double>(run.Generations);
      toEnd.push_back(run.Ended ? static_cast<double>(run.Generations) : Never);
      best.push_back(run.BestScore);
      costs.push_back(RunCost(run, plan.Budget));
    }
    if (summary.Runs > 0) {
      summary.SuccessRate = static_cast<double>(summary.Ended) / summary.Runs;
      std::sort(toEnd.begin(), toEnd.end());
      summary.GenerationsQ1 = Quantile(toEnd, 0.25);
      summary.GenerationsMedian = Quantile(toEnd, 0.5);
      summary.GenerationsQ3 = Quantile(toEnd, 0.75);
      summary.ExpectedRunningTime = summary.Ended > 0 ? spent / summary.Ended : Never;
      summary.MedianBestScore = Median(best);
    }
    if (s == 0) {
      firstCosts = costs;
    } else if (!costs.empty() && !firstCosts.empty()) {
      summary.AgainstFirst = MannWhitney(costs, firstCosts);
    }
    summaries.push_back(summary);
  }
  return summaries;
}
