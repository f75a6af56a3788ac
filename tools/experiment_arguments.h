#pragma once

// What lurdan-experiment's command line asks for.

#include <string>
#include <vector>

#include "experiment/plan.h"

// The plan, and how this process runs it.
struct TArguments : TExperimentPlan {
  int Jobs = 0;  // 0: every core
  TShard Shard;
  bool Quiet = false;
  std::string Out;
  std::vector<std::string> Merge;  // the shards' folders, when merging
};
