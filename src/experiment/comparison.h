#pragma once

#include <optional>
#include <vector>

#include "experiment/plan.h"
#include "experiment/rank_tests.h"
#include "experiment/run_record.h"
#include "experiment/statistics.h"

// Every setting against a reference: by default the best so far, the one whose runs cost the
// fewest generations to see one end (the least expected running time; fewer unfinished runs,
// then the lower median cost, break ties), or one named. Each other setting's run costs
// (RunCost) are tested against the reference's: by default paired, run r against run r, which
// started from the same state (the signed-rank test on the runs both have), or unpaired (the
// Mann–Whitney test on all their runs). Holm's correction over the comparisons keeps "told
// apart" wrong for at most one in twenty comparisons of settings that are in truth alike,
// however many settings there are.

inline constexpr double Significance = 0.05;

enum class TTestKind { SignedRank, MannWhitney };

// How the summary compares its settings: which is the reference (none: the best), by what test,
// and at which target scores and generations it judges the runs besides (none: the defaults,
// DefaultTargets and DefaultGenerations).
struct TAnalysis {
  std::optional<std::size_t> Baseline;
  TTestKind Test = TTestKind::SignedRank;
  std::vector<long long> Targets;
  std::vector<long long> At;
  // The PNG pictures drawn this many times as large, their text and lines too, for slides.
  int PictureScale = 1;
};

struct TAgainstReference {
  int Pairs = 0;         // the pairs of runs compared (paired: runs both settings have)
  double Statistic = 0;  // T of the signed-rank test, or U of the setting's runs
  double P = 1;
  bool Exact = false;
  // The chance that a run of the setting costs less than the reference's (its pair, or any),
  // ties counting half: below one half, the reference is the better.
  double Effect = 0.5;
  double AdjustedP = 1;  // Holm's, over every setting compared with the reference
  bool ToldApart = false;
};

struct TComparison {
  TAnalysis Analysis;
  // The reference; none where no baseline is named and no run has ended yet.
  std::optional<std::size_t> Reference;
  // A setting each, in the plan's order; none for the reference and a setting without runs to
  // compare.
  std::vector<std::optional<TAgainstReference>> Against;

  // Whether setting s is worse than the reference beyond chance.
  bool WorseThanReference(std::size_t s) const {
    return Against[s] && Against[s]->ToldApart && Against[s]->Effect < 0.5;
  }
};

TComparison Compare(const TExperimentPlan& plan, const std::vector<TSettingSummary>& summaries,
                    const std::vector<TRunRecord>& runs, const TAnalysis& analysis = {});
