#pragma once

#include <optional>
#include <vector>

#include "experiment/plan.h"
#include "experiment/run_record.h"
#include "experiment/statistics.h"

// Every setting against the best one so far: which setting that is, and which of the others its
// runs tell apart from it, by the experiment's test on the runs' costs (RunCost) with Holm's
// correction for the several comparisons, so that "told apart" is wrong for at most one in
// twenty comparisons of settings that are in truth alike, however many settings there are.

inline constexpr double Significance = 0.05;

struct TAgainstBest {
  std::optional<TRankTest> Test;  // none for the best itself, or where a side has no run
  double AdjustedP = 1;           // Holm's, over every setting compared with the best
  bool ToldApart = false;         // worse than the best, beyond chance
};

struct TComparison {
  // The setting whose runs cost the fewest generations to see one end (the least expected
  // running time; fewer unfinished runs, then the lower median cost, break ties); none while no
  // run has ended.
  std::optional<std::size_t> Best;
  std::vector<TAgainstBest> Against;  // a setting each, in the plan's order
};

TComparison CompareWithBest(const TExperimentPlan& plan,
                            const std::vector<TSettingSummary>& summaries,
                            const std::vector<TRunRecord>& runs);
