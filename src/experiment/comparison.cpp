#include "experiment/comparison.h"

#include <algorithm>
#include <numeric>
#include <tuple>

TComparison CompareWithBest(const TExperimentPlan& plan,
                            const std::vector<TSettingSummary>& summaries,
                            const std::vector<TRunRecord>& runs) {
  TComparison comparison;
  comparison.Against.resize(summaries.size());
  std::vector<std::vector<double>> costs(summaries.size());
  for (const TRunRecord& run : runs) {
    costs[static_cast<std::size_t>(run.Key.Setting)].push_back(RunCost(run, plan.Budget));
  }
  std::vector<double> medianCost(summaries.size());
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    std::vector<double> sorted = costs[s];
    std::sort(sorted.begin(), sorted.end());
    medianCost[s] = sorted.empty() ? 0 : Quantile(sorted, 0.5);
  }
  const auto rank = [&](std::size_t s) {
    const TSettingSummary& m = summaries[s];
    return std::make_tuple(m.ExpectedRunningTime, -m.SuccessRate, medianCost[s]);
  };
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    if (summaries[s].Ended == 0) continue;
    if (!comparison.Best || rank(s) < rank(*comparison.Best)) comparison.Best = s;
  }
  if (!comparison.Best) return comparison;
  const std::size_t best = *comparison.Best;

  // Holm: the k-th smallest of m p-values is multiplied by m - k + 1, and an adjusted p-value
  // is never below the one before it.
  std::vector<std::size_t> compared;
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    if (s == best || costs[s].empty()) continue;
    comparison.Against[s].Test = MannWhitney(costs[best], costs[s]);
    compared.push_back(s);
  }
  std::sort(compared.begin(), compared.end(), [&](std::size_t a, std::size_t b) {
    return comparison.Against[a].Test->P < comparison.Against[b].Test->P;
  });
  double highest = 0;
  for (std::size_t k = 0; k < compared.size(); ++k) {
    TAgainstBest& against = comparison.Against[compared[k]];
    highest = std::max(highest,
                       std::min(1.0, against.Test->P * static_cast<double>(compared.size() - k)));
    against.AdjustedP = highest;
    // The best's costs lower than the other's: in fewer than half of the pairs is it the larger.
    against.ToldApart = highest < Significance && against.Test->A < 0.5;
  }
  return comparison;
}
