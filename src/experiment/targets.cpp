/*
 * Judges recorded runs after the fact, by the score they reached and by the generation they had
 * got to, and writes the results as CSV text and printed tables. TargetRows and AtRows both go
 * through the records setting by setting and look up each run's course by its key; a record
 * without a course is left out and not counted in Runs. DefaultTargets and DefaultGenerations
 * supply lists of scores and generations to judge at. A figure that does not exist stays in its
 * row as infinity or NaN until the text is written. Settings count from 0 in the rows and from 1
 * in the text.
 */
#include "experiment/targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "experiment/german_figures.h"
#include "experiment/statistics.h"
#include "output/german_number.h"

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();

// Infinity and NaN give none, since printf would write them as words such as "inf". The format has
// to take exactly one double.
std::string Number(double value, const char* format, const char* none) {
  if (std::isinf(value) || std::isnan(value)) return none;
  char text[40];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::vector<TTargetRow> TargetRows(const TExperimentPlan& plan,
                                   const std::vector<TRunRecord>& records,
                                   const std::map<TRunKey, TRunCourse>& courses,
                                   const std::vector<long long>& targets) {
  const std::size_t settings = plan.Settings().size();
  std::vector<TTargetRow> rows;
  for (std::size_t s = 0; s < settings; ++s) {
    for (const long long target : targets) {
      TTargetRow row{s, target, 0, 0, Never};
      double spent = 0;
      for (const TRunRecord& record : records) {
        if (record.Key.Setting != static_cast<int>(s)) continue;
        const auto course = courses.find(record.Key);
        if (course == courses.end()) continue;
        ++row.Runs;
        const std::vector<TImprovement>& improvements = course->second.Improvements;
        // Takes the first match in list order, so its generation is the earliest only while the
        // improvements are listed in the order they happened.
        const auto reached = std::find_if(improvements.begin(), improvements.end(),
                                          [&](const TImprovement& i) { return i.Score <= target; });
        if (reached != improvements.end()) {
          ++row.Reached;
          spent += static_cast<double>(reached->Generation);
        } else {
          // A run that missed the target still adds all its generations, which makes a setting
          // that often fails look slower.
          spent += static_cast<double>(course->second.LastGeneration);
        }
      }
      // Runs that reach the target at 200 and 400 and one that ends at 1000 without it give (200 +
      // 400 + 1000) / 2 = 800. With none reached the row keeps Never, and nothing is divided by
      // zero.
      if (row.Reached > 0) row.ExpectedRunningTime = spent / row.Reached;
      rows.push_back(row);
    }
  }
  return rows;
}

std::vector<long long> DefaultTargets(const std::map<TRunKey, TRunCourse>& courses, int stop) {
  std::vector<double> first;
  for (const auto& [key, course] : courses) {
    if (!course.Improvements.empty()) first.push_back(course.Improvements.front().Score);
  }
  std::vector<long long> targets;
  // Without a first score there is no median to start from, so the stop score is the one target.
  if (first.empty()) return {stop};
  std::sort(first.begin(), first.end());
  const double median = Quantile(first, 0.5);
  // Becomes the largest power of ten not above the median: 250000 gives 100000, and a median below
  // 10 leaves 1.
  long long decade = 1;
  while (decade * 10 <= median) decade *= 10;
  // With stop at 100 this lists 100000, 10000 and 1000. The strict comparison keeps a stop score
  // that is itself a decade from being listed twice. At stop 0 the loop still ends, as 1 / 10 is 0
  // in whole numbers.
  for (; decade > stop; decade /= 10) targets.push_back(decade);
  targets.push_back(stop);
  return targets;
}

std::vector<TAtRow> AtRows(const TExperimentPlan& plan, const std::vector<TRunRecord>& records,
                           const std::map<TRunKey, TRunCourse>& courses,
                           const std::vector<long long>& generations) {
  const std::size_t settings = plan.Settings().size();
  std::vector<TAtRow> rows;
  for (std::size_t s = 0; s < settings; ++s) {
    for (const long long g : generations) {
      std::vector<double> best;
      for (const TRunRecord& record : records) {
        if (record.Key.Setting != static_cast<int>(s)) continue;
        const auto course = courses.find(record.Key);
        if (course != courses.end()) best.push_back(course->second.BestAt(g));
      }
      std::sort(best.begin(), best.end());
      // A setting without courses still gets its row, with 0 runs and NaN quartiles, so Quantile
      // is not asked about an empty list.
      const double none = std::numeric_limits<double>::quiet_NaN();
      rows.push_back(
          {s, g, static_cast<int>(best.size()), best.empty() ? none : Quantile(best, 0.25),
           best.empty() ? none : Quantile(best, 0.5), best.empty() ? none : Quantile(best, 0.75)});
    }
  }
  return rows;
}

std::vector<long long> DefaultGenerations(long long budget) {
  std::vector<long long> generations;
  // A budget of 1000 gives 10, 100 and then 1000 from the line after the loop; a budget of 10 or
  // less gives just itself.
  for (long long g = 10; g < budget; g *= 10) generations.push_back(g);
  generations.push_back(budget);
  return generations;
}

std::string TargetsCsv(const std::vector<TTargetRow>& rows) {
  std::string csv = "setting,target,runs,reached,share_reached,expected_running_time\n";
  for (const TTargetRow& r : rows) {
    // No runs make the share NaN and so an empty field, while 0 reached of 5 runs is a real share
    // and is written as 0.0000.
    csv += std::to_string(r.Setting + 1) + "," + std::to_string(r.Target) + "," +
           std::to_string(r.Runs) + "," + std::to_string(r.Reached) + "," +
           Number(r.Runs > 0 ? static_cast<double>(r.Reached) / r.Runs : NAN, "%.4f", "") + "," +
           Number(r.ExpectedRunningTime, "%.2f", "") + "\n";
  }
  return csv;
}

std::string AtCsv(const std::vector<TAtRow>& rows) {
  std::string csv = "setting,generation,runs,best_q1,best_median,best_q3\n";
  for (const TAtRow& r : rows) {
    csv += std::to_string(r.Setting + 1) + "," + std::to_string(r.Generation) + "," +
           std::to_string(r.Runs) + "," + Number(r.Q1, "%.2f", "") + "," +
           Number(r.Median, "%.2f", "") + "," + Number(r.Q3, "%.2f", "") + "\n";
  }
  return csv;
}

std::string TargetsTable(const std::vector<TTargetRow>& rows) {
  std::vector<QStringList> table{{"Einstellung", "Ziel", "erreicht", "erwartet"}};
  for (const TTargetRow& r : rows) {
    // The time is rounded only once it is known to be finite, because infinity and NaN have no
    // whole number to round to; they show as a dash.
    table.push_back({QString::number(r.Setting + 1), GermanNumber(r.Target),
                     QString("%1/%2").arg(r.Reached).arg(r.Runs),
                     std::isinf(r.ExpectedRunningTime) || std::isnan(r.ExpectedRunningTime)
                         ? QString("–")
                         : GermanNumber(std::llround(r.ExpectedRunningTime))});
  }
  return AlignedTable(table);
}

std::string AtTable(const std::vector<TAtRow>& rows) {
  std::vector<QStringList> table{{"Einstellung", "Generation", "beste: Q1", "Median", "Q3"}};
  for (const TAtRow& r : rows) {
    table.push_back({QString::number(r.Setting + 1), GermanNumber(r.Generation), ScoreText(r.Q1),
                     ScoreText(r.Median), ScoreText(r.Q3)});
  }
  return AlignedTable(table);
}
