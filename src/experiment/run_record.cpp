#include "experiment/run_record.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "engine/fixed_settings.h"
#include "engine/search.h"
#include "output/csv.h"
#include "output/terminal_text.h"

int TRunCourse::BestAt(long long g) const {
  const auto after = std::upper_bound(
      Improvements.begin(), Improvements.end(), g,
      [](long long generation, const TImprovement& i) { return generation < i.Generation; });
  return after == Improvements.begin() ? Improvements.front().Score : (after - 1)->Score;
}

std::optional<TFinishedRun> RunOne(const TExperimentPlan& plan, const TRunSettings& settings,
                                   TRunKey key, const std::atomic<bool>& abandon) {
  const auto started = std::chrono::steady_clock::now();
  TFixedSettings sliders;
  SetSliders(sliders, settings);
  // Of the course's layouts it keeps the fewest: the experiment writes only its steps. Nor does
  // it make a picture, which nothing would paint: a buffer that size, taken and given back for
  // every run, would make each thread's giving back stall the others (the system clears the
  // freed pages from every core's address cache).
  TSearch search(sliders, 0);
  search.Random().SetState(plan.StartStateOf(key.Run));
  search.Create();
  while (search.Running() && search.Generation() < plan.Budget) {
    if (abandon.load(std::memory_order_relaxed)) return {};
    search.RunGeneration();
  }
  const TCourse& course = *search.History().Current();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  TFinishedRun finished{
      {key, settings, plan.StartStateOf(key.Run), search.State() == TRunState::Ended,
       search.Generation(), search.Score(), search.LeastScore(), took.count()},
      CourseCsv(course),
      {course.Improvements(), course.LastGeneration()}};
  return finished;
}

std::string CourseFileName(TRunKey key) {
  char name[64];
  std::snprintf(name, sizeof name, "courses/setting-%d-run-%d.csv", key.Setting + 1, key.Run);
  return name;
}

namespace {

constexpr const char* RunsHeader =
    "setting,numbers,size,mutate,variation,run,start_state,ended,generations,best_score,"
    "least_score,seconds\n";

template <typename T>
bool ReadWhole(std::string_view text, T& value) {
  const std::optional<T> read = ParseWhole<T>(text);
  if (read) value = *read;
  return read.has_value();
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

std::string RunsCsv(std::vector<TRunRecord> records) {
  std::sort(records.begin(), records.end(),
            [](const TRunRecord& a, const TRunRecord& b) { return a.Key < b.Key; });
  std::string csv = RunsHeader;
  for (const TRunRecord& r : records) {
    char row[200];
    std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,%d,%u,%d,%lld,%d,%lld,%.3f\n", r.Key.Setting + 1,
                  r.Settings.Count, r.Settings.Size, r.Settings.Mutation, r.Settings.Variation,
                  r.Key.Run, r.StartState, r.Ended ? 1 : 0, r.Generations, r.BestScore,
                  r.LeastScore, r.Seconds);
    csv += row;
  }
  return csv;
}

std::optional<std::vector<TRunRecord>> ReadRunsCsv(const std::string& text,
                                                   const TExperimentPlan& plan) {
  const std::vector<TRunSettings> settings = plan.Settings();
  if (text.compare(0, std::string_view(RunsHeader).size(), RunsHeader) != 0) return {};
  std::vector<TRunRecord> records;
  std::stringstream lines(text.substr(std::string_view(RunsHeader).size()));
  std::string line;
  while (std::getline(lines, line)) {
    const auto f = Fields(line);
    if (f.size() != 12) return {};
    TRunRecord r{};
    int setting = 0;
    int ended = 0;
    double seconds = 0;
    if (!ReadWhole(f[0], setting) || !ReadWhole(f[1], r.Settings.Count) ||
        !ReadWhole(f[2], r.Settings.Size) || !ReadWhole(f[3], r.Settings.Mutation) ||
        !ReadWhole(f[4], r.Settings.Variation) || !ReadWhole(f[5], r.Key.Run) ||
        !ReadWhole(f[6], r.StartState) || !ReadWhole(f[7], ended) ||
        !ReadWhole(f[8], r.Generations) || !ReadWhole(f[9], r.BestScore) ||
        !ReadWhole(f[10], r.LeastScore) ||
        std::sscanf(std::string(f[11]).c_str(), "%lf", &seconds) != 1) {
      return {};
    }
    r.Key.Setting = setting - 1;
    r.Ended = ended == 1;
    r.Seconds = seconds;
    const bool fits = setting >= 1 && setting <= static_cast<int>(settings.size()) &&
                      settings[r.Key.Setting] == r.Settings && r.Key.Run >= 1 &&
                      r.Key.Run <= plan.Runs && r.StartState == plan.StartStateOf(r.Key.Run) &&
                      (ended == 0 || ended == 1) && r.Generations >= 1 &&
                      r.Generations <= plan.Budget && (r.Ended || r.Generations == plan.Budget) &&
                      (r.BestScore <= StopScore) == r.Ended;
    if (!fits) return {};
    records.push_back(r);
  }
  std::sort(records.begin(), records.end(),
            [](const TRunRecord& a, const TRunRecord& b) { return a.Key < b.Key; });
  const auto twice =
      std::adjacent_find(records.begin(), records.end(),
                         [](const TRunRecord& a, const TRunRecord& b) { return a.Key == b.Key; });
  if (twice != records.end()) return {};
  return records;
}

std::optional<TRunCourse> ReadCourseCsv(const std::string& text, const TRunRecord& record) {
  std::stringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != "generation,score") return {};
  TRunCourse course;
  bool repeated = false;  // a line that did not improve: only the last may be one
  while (std::getline(lines, line)) {
    const auto f = Fields(line);
    TImprovement step{};
    if (f.size() != 2 || !ReadWhole(f[0], step.Generation) || !ReadWhole(f[1], step.Score) ||
        step.Generation <= course.LastGeneration || repeated) {
      return {};
    }
    // The last line repeats the best score where the last generation did not improve on it.
    if (course.Improvements.empty() || step.Score < course.Improvements.back().Score) {
      course.Improvements.push_back(step);
    } else if (step.Score == course.Improvements.back().Score) {
      repeated = true;
    } else {
      return {};
    }
    course.LastGeneration = step.Generation;
  }
  if (course.Improvements.empty() || course.LastGeneration != record.Generations ||
      course.Improvements.back().Score != record.BestScore) {
    return {};
  }
  return course;
}
