#include "experiment/comparison.h"

#include <algorithm>
#include <map>
#include <tuple>

TComparison Compare(const TExperimentPlan& plan, const std::vector<TSettingSummary>& summaries,
                    const std::vector<TRunRecord>& runs, const TAnalysis& analysis) {
  TComparison comparison;
  comparison.Analysis = analysis;
  comparison.Against.resize(summaries.size());
  // Each setting's costs by run number, in the runs' order.
  std::vector<std::map<int, double>> costs(summaries.size());
  for (const TRunRecord& run : runs) {
    costs[static_cast<std::size_t>(run.Key.Setting)][run.Key.Run] = RunCost(run, plan.Budget);
  }
  std::vector<double> medianCost(summaries.size());
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    std::vector<double> sorted;
    for (const auto& [run, cost] : costs[s]) sorted.push_back(cost);
    std::sort(sorted.begin(), sorted.end());
    medianCost[s] = sorted.empty() ? 0 : Quantile(sorted, 0.5);
  }
  if (analysis.Baseline) {
    comparison.Reference = analysis.Baseline;
  } else {
    const auto rank = [&](std::size_t s) {
      const TSettingSummary& m = summaries[s];
      return std::make_tuple(m.ExpectedRunningTime, -m.SuccessRate, medianCost[s]);
    };
    for (std::size_t s = 0; s < summaries.size(); ++s) {
      if (summaries[s].Ended == 0) continue;
      if (!comparison.Reference || rank(s) < rank(*comparison.Reference)) {
        comparison.Reference = s;
      }
    }
  }
  if (!comparison.Reference) return comparison;
  const std::size_t reference = *comparison.Reference;

  std::vector<std::size_t> compared;
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    if (s == reference) continue;
    TAgainstReference against;
    if (analysis.Test == TTestKind::SignedRank) {
      std::vector<double> mine, theirs;
      for (const auto& [run, cost] : costs[s]) {
        if (const auto pair = costs[reference].find(run); pair != costs[reference].end()) {
          mine.push_back(cost);
          theirs.push_back(pair->second);
        }
      }
      if (mine.empty()) continue;
      const TSignedRankTest test = WilcoxonSignedRank(mine, theirs);
      against = {test.Pairs, test.T, test.P, test.Exact, test.Less};
    } else {
      std::vector<double> mine, theirs;
      for (const auto& [run, cost] : costs[s]) mine.push_back(cost);
      for (const auto& [run, cost] : costs[reference]) theirs.push_back(cost);
      if (mine.empty() || theirs.empty()) continue;
      const TRankTest test = MannWhitney(mine, theirs);
      against = {static_cast<int>(mine.size() * theirs.size()), test.U, test.P, test.Exact,
                 1 - test.A};
    }
    comparison.Against[s] = against;
    compared.push_back(s);
  }
  std::vector<double> p;
  for (const std::size_t s : compared) p.push_back(comparison.Against[s]->P);
  const std::vector<double> adjusted = HolmAdjusted(p);
  for (std::size_t k = 0; k < compared.size(); ++k) {
    TAgainstReference& against = *comparison.Against[compared[k]];
    against.AdjustedP = adjusted[k];
    against.ToldApart = adjusted[k] < Significance;
  }
  return comparison;
}
