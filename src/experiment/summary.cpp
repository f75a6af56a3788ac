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

const char* TestName(const TComparison& comparison, const TAgainstReference& against) {
  if (comparison.Analysis.Test == TTestKind::SignedRank) {
    return against.Exact ? "wilcoxon-exact" : "wilcoxon-approx";
  }
  return against.Exact ? "mannwhitney-exact" : "mannwhitney-asymptotic";
}

// A count of generations, or beyond the budget where it is infinite.
std::string Generations(double value, long long budget) {
  return std::isinf(value) ? "> " + std::to_string(budget) : Figure(value, "%.0f", "-");
}

}  // namespace

std::string PValueText(double p, char decimal) {
  std::string text;
  if (p < 0.0001) {
    text = "< 0.0001";
  } else {
    // Two significant digits: 0.0093, 0.014, 0.27, 1.0.
    const int decimals = std::max(1, static_cast<int>(std::ceil(-std::log10(p))) + 1);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, p);
    text = digits;
  }
  for (char& c : text) {
    if (c == '.') c = decimal;
  }
  return text;
}

std::string SummaryCsv(const std::vector<TSettingSummary>& summaries, const TComparison& comparison,
                       const TExperimentPlan& plan) {
  std::string csv =
      "setting,numbers,size,mutate,variation,least_score,runs,ended,success_rate,success_low,"
      "success_high,generations_q1,generations_median,generations_q3,expected_running_time,"
      "ert_low,ert_high,median_best_score,reference,test,pairs,statistic,p_value,p_adjusted,"
      "effect,told_apart,budget,target,cost\n";
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    const TSettingSummary& m = summaries[s];
    const bool any = m.Runs > 0;
    char head[160];
    std::snprintf(head, sizeof head, "%zu,%d,%d,%d,%d,%lld,%d,%d,", s + 1, m.Settings.Count,
                  m.Settings.Size, m.Settings.Mutation, m.Settings.Variation, m.LeastScore, m.Runs,
                  m.Ended);
    csv += head;
    for (const double share : {m.SuccessRate, m.SuccessInterval.Low, m.SuccessInterval.High}) {
      csv += Figure(any ? share : NAN, "%.4f", "") + ",";
    }
    for (const double figure :
         {m.GenerationsQ1, m.GenerationsMedian, m.GenerationsQ3, m.ExpectedRunningTime,
          m.RunningTimeInterval.Low, m.RunningTimeInterval.High}) {
      csv += Figure(any ? figure : NAN, "%.2f", "") + ",";
    }
    csv += Figure(any ? m.MedianBestScore : NAN, "%.1f", "") + ",";
    csv += comparison.Reference == s ? "1," : "0,";
    if (const std::optional<TAgainstReference>& a = comparison.Against[s]) {
      csv += std::string(TestName(comparison, *a)) + "," + std::to_string(a->Pairs) + "," +
             Figure(a->Statistic, "%.1f", "") + "," + Figure(a->P, "%.6g", "") + "," +
             Figure(a->AdjustedP, "%.6g", "") + "," + Figure(a->Effect, "%.4f", "") + "," +
             (a->ToldApart ? "1" : "0");
    } else {
      csv += ",,,,,,";
    }
    csv += "," + std::to_string(plan.Budget) + "," + std::to_string(plan.Target) +
           ",generations to the end or budget plus best score\n";
  }
  return csv;
}

std::string SummaryTable(const std::vector<TSettingSummary>& summaries,
                         const TComparison& comparison, long long budget) {
  std::string table =
      "setting numbers size mutate variation  runs ended   rate       95% CI   gen. q1    median"
      "   gen. q3       ERT          95% CI  median best  p (Holm)  effect\n";
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    const TSettingSummary& m = summaries[s];
    const bool any = m.Runs > 0;
    const std::string interval = any ? Figure(100 * m.SuccessInterval.Low, "%.0f", "-") + "-" +
                                           Figure(100 * m.SuccessInterval.High, "%.0f%%", "-")
                                     : "-";
    const std::string ertInterval = any && m.Ended > 0
                                        ? Figure(m.RunningTimeInterval.Low, "%.0f", "-") + "-" +
                                              Figure(m.RunningTimeInterval.High, "%.0f", "inf")
                                        : "-";
    const std::optional<TAgainstReference>& a = comparison.Against[s];
    const std::string p = comparison.Reference == s ? "ref"
                          : a ? PValueText(a->AdjustedP) + (a->ToldApart ? "*" : "")
                              : "-";
    char row[320];
    std::snprintf(row, sizeof row,
                  "%7zu %7d %4d %6d %9d %5d %5d %6s %12s %9s %9s %9s %9s %15s %12s %9s %7s\n",
                  s + 1, m.Settings.Count, m.Settings.Size, m.Settings.Mutation,
                  m.Settings.Variation, m.Runs, m.Ended,
                  Figure(any ? 100 * m.SuccessRate : NAN, "%.1f%%", "-").c_str(), interval.c_str(),
                  any ? Generations(m.GenerationsQ1, budget).c_str() : "-",
                  any ? Generations(m.GenerationsMedian, budget).c_str() : "-",
                  any ? Generations(m.GenerationsQ3, budget).c_str() : "-",
                  Figure(any ? m.ExpectedRunningTime : NAN, "%.0f", "-").c_str(),
                  ertInterval.c_str(), Figure(any ? m.MedianBestScore : NAN, "%.1f", "-").c_str(),
                  p.c_str(), a ? Figure(a->Effect, "%.2f", "-").c_str() : "-");
    table += row;
  }
  const bool paired = comparison.Analysis.Test == TTestKind::SignedRank;
  return table + "p (Holm): " +
         (paired ? "the signed-rank test on the runs paired by start state"
                 : "the Mann-Whitney test on all runs") +
         " against the reference (ref), adjusted for the comparisons; *: told apart at 0.05.\n"
         "effect: the chance that a run of the setting costs less than " +
         (paired ? "its pair" : "one") + " of the reference's.\n";
}
