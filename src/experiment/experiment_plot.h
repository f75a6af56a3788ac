#pragma once

#include <map>
#include <vector>

#include "experiment/run_record.h"
#include "experiment/statistics.h"
#include "output/plot/figure.h"

// The experiment's two pictures, as figures of the plot layer (output/plot/), in the history's
// style: a colour per setting (one that colour-blind readers tell apart), the generations on a
// logarithmic axis, and below the plot a legend naming each setting.

// The runs of each setting and their courses, as the pictures read them.
struct TExperimentRuns {
  std::vector<TSettingSummary> Summaries;  // a setting each, in the plan's order
  std::vector<TRunRecord> Records;
  std::map<TRunKey, TRunCourse> Courses;  // every record's
};

// The median best score over the generations with the band from the first to the third
// quartile, per setting, and each setting's least possible score where it is above 0.
TFigure MedianCourseFigure(const TExperimentRuns& runs);
// The share of each setting's runs that had ended by generation g.
TFigure EndedShareFigure(const TExperimentRuns& runs);
