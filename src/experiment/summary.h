#pragma once

#include <string>
#include <vector>

#include "experiment/comparison.h"
#include "experiment/statistics.h"

// The summaries written out: summary.csv, a row per setting, and the table the program prints.
// In summary.csv a figure that is infinite (a quantile never reached, no run ended) is an empty
// field, as are the test's for the reference itself; the table, in German as the program's
// other texts, gives its figures as the comparison window does ("40,0 %", "47.787"), a quartile
// beyond the budget as "> 100.000", and p with two significant digits ("0,24").
// Each row names the plan's budget, the score runs end at and how a run's cost is reckoned, so
// that the file says what it measured without experiment.txt beside it.
std::string SummaryCsv(const std::vector<TSettingSummary>& summaries, const TComparison& comparison,
                       const TExperimentPlan& plan);
std::string SummaryTable(const std::vector<TSettingSummary>& summaries,
                         const TComparison& comparison, long long budget);
// p as the table and the window give it: two significant digits, "< 0.0001" below; with
// decimal as the decimal separator.
std::string PValueText(double p, char decimal = '.');
