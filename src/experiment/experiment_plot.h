#pragma once

#include <map>
#include <string>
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
  int Target = ProgramStopScore;          // the score the runs end at
};

// The median course's series: the generations at the picture's pixel columns, and per setting
// (in the plan's order) the quartiles of its runs' best scores by each; empty for a setting
// without runs.
struct TQuartiles {
  std::vector<double> Low, Median, High;
};
struct TQuartileSeries {
  std::vector<long long> Generations;
  std::vector<TQuartiles> Settings;
};
TQuartileSeries MedianSeries(const TExperimentRuns& runs);
// The ended share's steps per setting: each generation a run ended at, with the runs ended by
// then, of Runs.
struct TEndedStep {
  long long Generation;
  int Ended;
};
struct TEndedSeries {
  std::vector<std::vector<TEndedStep>> Settings;
  std::vector<int> Runs;
};
TEndedSeries EndedSeries(const TExperimentRuns& runs);

// The series each picture plots (worked out once for the picture and its CSV), as CSV beside it,
// for readers without sight and for other tools: "setting,generation,q1,median,q3" and
// "setting,generation,ended,runs,share", the settings numbered from 1 in the plan's order.
std::string MedianCourseCsv(const TQuartileSeries& series);
std::string EndedShareCsv(const TEndedSeries& series);
// What each picture shows, in a sentence, for its SVG's description.
std::string MedianCourseSentence(const TExperimentRuns& runs);
std::string EndedShareSentence(const TExperimentRuns& runs);

// The median best score over the generations with the band from the first to the third
// quartile, per setting, and each setting's least possible score where it is above 0.
TFigure MedianCourseFigure(const TExperimentRuns& runs, const TQuartileSeries& series);
// The share of each setting's runs that had ended by generation g.
TFigure EndedShareFigure(const TExperimentRuns& runs, const TEndedSeries& series);
