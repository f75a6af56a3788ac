#include "experiment/summary.h"

#include <cmath>
#include <cstdio>

namespace {

// value with the given printf format, or what stands for none where it is infinite.
std::string Figure(double value, const char* format, const char* none) {
  if (std::isinf(value) || std::isnan(value)) return none;
  char text[40];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string SummaryCsv(const std::vector<TSettingSummary>& summaries) {
  std::string csv =
      "setting,numbers,size,mutate,variation,least_score,runs,ended,success_rate,"
      "generations_q1,generations_median,generations_q3,expected_running_time,"
      "median_best_score,u,p_value,a\n";
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    const TSettingSummary& m = summaries[s];
    char head[160];
    std::snprintf(head, sizeof head, "%zu,%d,%d,%d,%d,%lld,%d,%d,", s + 1, m.Settings.Count,
                  m.Settings.Size, m.Settings.Mutation, m.Settings.Variation, m.LeastScore, m.Runs,
                  m.Ended);
    csv += head;
    csv += Figure(m.Runs > 0 ? m.SuccessRate : NAN, "%.4f", "") + ",";
    for (const double figure :
         {m.GenerationsQ1, m.GenerationsMedian, m.GenerationsQ3, m.ExpectedRunningTime}) {
      csv += Figure(m.Runs > 0 ? figure : NAN, "%.2f", "") + ",";
    }
    csv += Figure(m.Runs > 0 ? m.MedianBestScore : NAN, "%.1f", "") + ",";
    if (m.AgainstFirst) {
      csv += Figure(m.AgainstFirst->U, "%.1f", "") + "," + Figure(m.AgainstFirst->P, "%.6g", "") +
             "," + Figure(m.AgainstFirst->A, "%.4f", "");
    } else {
      csv += ",,";
    }
    csv += "\n";
  }
  return csv;
}

std::string SummaryTable(const std::vector<TSettingSummary>& summaries) {
  std::string table =
      "setting numbers size mutate variation  runs ended   rate  gen. q1   median  gen. q3"
      "       ERT  median best  p-value      A\n";
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    const TSettingSummary& m = summaries[s];
    const bool any = m.Runs > 0;
    char row[256];
    std::snprintf(row, sizeof row,
                  "%7zu %7d %4d %6d %9d %5d %5d %6s %8s %8s %8s %9s %12s %8s %6s\n", s + 1,
                  m.Settings.Count, m.Settings.Size, m.Settings.Mutation, m.Settings.Variation,
                  m.Runs, m.Ended, Figure(any ? 100 * m.SuccessRate : NAN, "%.1f%%", "-").c_str(),
                  Figure(any ? m.GenerationsQ1 : NAN, "%.0f", "-").c_str(),
                  Figure(any ? m.GenerationsMedian : NAN, "%.0f", "-").c_str(),
                  Figure(any ? m.GenerationsQ3 : NAN, "%.0f", "-").c_str(),
                  Figure(any ? m.ExpectedRunningTime : NAN, "%.0f", "-").c_str(),
                  Figure(any ? m.MedianBestScore : NAN, "%.1f", "-").c_str(),
                  m.AgainstFirst ? Figure(m.AgainstFirst->P, "%.4f", "-").c_str() : "-",
                  m.AgainstFirst ? Figure(m.AgainstFirst->A, "%.2f", "-").c_str() : "-");
    table += row;
  }
  return table;
}
