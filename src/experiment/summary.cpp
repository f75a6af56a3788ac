#include "experiment/summary.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "experiment/german_figures.h"
#include "output/german_number.h"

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
  std::vector<QStringList> rows{{"Einstellung", "Rechtecke", "Größe", "Mutation", "Variation",
                                 "Läufe", "beendet", "Anteil", "95 %", "Ende: Q1", "Median", "Q3",
                                 "erwartet", "95 %", "beste (Median)", "p (Holm)", "Effekt"}};
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    const TSettingSummary& m = summaries[s];
    const bool any = m.Runs > 0;
    const std::optional<TAgainstReference>& a = comparison.Against[s];
    rows.push_back({QString::number(s + 1), GermanNumber(m.Settings.Count),
                    QString::number(m.Settings.Size), QString::number(m.Settings.Mutation),
                    QString::number(m.Settings.Variation), GermanNumber(m.Runs),
                    GermanNumber(m.Ended), any ? PercentText(m.SuccessRate) : "–",
                    any ? ShareIntervalText(m.SuccessInterval) : "–",
                    any ? GenerationsText(m.GenerationsQ1, budget) : "–",
                    any ? GenerationsText(m.GenerationsMedian, budget) : "–",
                    any ? GenerationsText(m.GenerationsQ3, budget) : "–",
                    any && m.Ended > 0 ? GermanNumber(std::llround(m.ExpectedRunningTime)) : "–",
                    any && m.Ended > 0 ? GenerationsIntervalText(m.RunningTimeInterval) : "–",
                    any ? DecimalText(m.MedianBestScore, 1) : "–",
                    comparison.Reference == s ? "ref"
                    : a ? PValueGerman(a->AdjustedP) + (a->ToldApart ? "*" : " ")
                        : "–",
                    a ? DecimalText(a->Effect, 2) : "–"});
  }
  const bool paired = comparison.Analysis.Test == TTestKind::SignedRank;
  return AlignedTable(rows) +
         "Ende: die Generationen bis zum Ende, wo die Läufe endeten; erwartet: die erwartete "
         "Laufzeit bis zum Ende (ERT), mit ihrem 95-%-Intervall.\n"
         "p (Holm): " +
         (paired ? "der Vorzeichen-Rang-Test der nach Startzustand gepaarten Läufe"
                 : "der Mann-Whitney-Test aller Läufe") +
         " gegen die Referenz (ref), für die Vergleiche angepasst; *: bei 0,05 unterschieden.\n"
         "Effekt: die Wahrscheinlichkeit, dass ein Lauf der Einstellung weniger kostet als " +
         (paired ? "sein Paar" : "einer") + " der Referenz.\n";
}
