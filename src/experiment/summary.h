#pragma once

#include <string>
#include <vector>

#include "experiment/statistics.h"

// The summaries written out: summary.csv, a row per setting, and the table the program prints.
// A figure that is infinite (a quantile never reached, no run ended) is an empty CSV field and a
// "-" in the table; so is the test against the first setting, for the first setting itself.
std::string SummaryCsv(const std::vector<TSettingSummary>& summaries);
std::string SummaryTable(const std::vector<TSettingSummary>& summaries);
