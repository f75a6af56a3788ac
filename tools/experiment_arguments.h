#pragma once

// What lurdan-experiment's command line asks for.

#include <string>
#include <vector>

#include "experiment/comparison.h"
#include "experiment/plan.h"

// The plan, and how this process runs it and compares its settings.
struct TArguments : TExperimentPlan {
  int Jobs = 0;  // 0: every core
  TShard Shard;
  bool Quiet = false;
  bool Race = false;
  bool Partial = false;  // a merge may miss runs
  int Baseline = 0;      // the reference setting, from 1; 0: the best
  std::string Test = "signed-rank";
  std::vector<int> Targets;  // none: the defaults
  std::vector<int> At;
  std::string Out;
  std::vector<std::string> Merge;  // the shards' folders, when merging
  std::string ExportFormat;        // none, or the format the runs are exported in
  std::string ExportTo;            // and the folder they go into
  int PictureScale = 1;

  TAnalysis Analysis() const {
    TAnalysis analysis;
    if (Baseline > 0) analysis.Baseline = static_cast<std::size_t>(Baseline - 1);
    analysis.Test = Test == "mann-whitney" ? TTestKind::MannWhitney : TTestKind::SignedRank;
    analysis.Targets.assign(Targets.begin(), Targets.end());
    analysis.At.assign(At.begin(), At.end());
    analysis.PictureScale = PictureScale;
    return analysis;
  }
};

// Refuses a --baseline beyond the plan's settings.
void CheckBaseline(const TArguments& args, const TExperimentPlan& plan);
