#include "experiment/run_record.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/fixed_settings.h"
#include "engine/least_overlap.h"
#include "engine/search.h"
#include "output/csv.h"
#include "output/run_file.h"
#include "output/terminal_text.h"

namespace {

// The program a kept state's run file names as its maker.
constexpr const char* StateFileProgram = "lurdan-experiment " LURDAN_VERSION;

}  // namespace

int TRunCourse::BestAt(long long g) const { return BestScoreBy(Improvements, g); }

std::optional<TFinishedRun> RunOne(const TExperimentPlan& plan, const TRunSettings& settings,
                                   TRunKey key, const std::atomic<bool>& abandon,
                                   std::atomic<long long>* generations, const TSavedRun* from) {
  const auto started = std::chrono::steady_clock::now();
  TFixedSettings sliders;
  SetSliders(sliders, settings);
  sliders.Stop = plan.Target;
  // Of the course's layouts it keeps the fewest: the experiment writes only its steps. Nor does
  // it make a picture, which nothing would paint: a buffer that size, taken and given back for
  // every run, would make each thread's giving back stall the others (the system clears the
  // freed pages from every core's address cache).
  TSearch search(sliders, 0);
  long long takenUpAt = 0;
  if (from != nullptr && search.Open(*from) == TSearch::TOpened::Opened) {
    // Its latest generation ran again as it was taken up; the run goes on from the next.
    takenUpAt = from->Generation;
    search.Resume();
  } else {
    search.Random().SetState(plan.StartStateOf(key.Run));
    search.Create();
  }
  if (generations != nullptr) generations->fetch_add(1, std::memory_order_relaxed);
  while (search.Running() && search.Generation() < plan.Budget) {
    if (abandon.load(std::memory_order_relaxed)) return {};
    search.RunGeneration();
    if (generations != nullptr) generations->fetch_add(1, std::memory_order_relaxed);
  }
  // The budget may end it without an improvement: its course's last line has a spread as well.
  search.RecordLastSpread();
  const TCourse& course = *search.History().Current();
  const bool ended = search.State() == TRunState::Ended;
  std::string stateFile;
  if (!ended) {
    // A run past what a run file holds keeps no state: under a longer budget it runs again.
    auto file = SavableRunFile(search.Save(), StateFileProgram);
    if (auto* bytes = std::get_if<std::string>(&file)) stateFile = std::move(*bytes);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  TFinishedRun finished{{key, settings, plan.StartStateOf(key.Run), ended, search.Generation(),
                         search.Score(), search.LeastScore(), took.count()},
                        CourseCsv(course),
                        {course.Improvements(), course.LastGeneration()},
                        std::move(stateFile),
                        takenUpAt};
  return finished;
}

std::optional<TSavedRun> ContinuableRun(const TExperimentPlan& plan, TRunKey key,
                                        const std::string& stateFile) {
  auto read = ReadRunFile(stateFile);
  auto* run = std::get_if<TSavedRun>(&read);
  const std::vector<TRunSettings> settings = plan.Settings();
  if (run == nullptr || key.Setting < 0 || key.Setting >= static_cast<int>(settings.size())) {
    return {};
  }
  // The sliders never move in an experiment's run, so its whole state is its setting's.
  const bool itsRun = run->Start == settings[key.Setting] && run->Now == run->Start &&
                      run->Changes.empty() && run->StartState == plan.StartStateOf(key.Run) &&
                      run->StopScore == plan.Target;
  if (!itsRun || run->Ended() || run->Generation >= plan.Budget) return {};
  return std::move(*run);
}

std::string CourseFileName(TRunKey key) {
  char name[64];
  std::snprintf(name, sizeof name, "courses/setting-%d-run-%d.csv", key.Setting + 1, key.Run);
  return name;
}

std::string StateFileName(TRunKey key) {
  char name[64];
  std::snprintf(name, sizeof name, "courses/setting-%d-run-%d.lurdan", key.Setting + 1, key.Run);
  return name;
}

std::optional<TRunKey> StateFileKey(std::string_view name) {
  int setting = 0, run = 0, length = 0;
  const std::string text(name);
  if (std::sscanf(text.c_str(), "setting-%d-run-%d.lurdan%n", &setting, &run, &length) != 2 ||
      length != static_cast<int>(text.size()) || setting < 1 || run < 1) {
    return {};
  }
  const TRunKey key{setting - 1, run};
  // Only the name the program writes: no leading zeros, no sign.
  if (StateFileName(key) != "courses/" + text) return {};
  return key;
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

std::string CoursesCsv(const std::vector<TRunRecord>& records,
                       const std::map<TRunKey, TRunCourse>& courses) {
  std::vector<const TRunRecord*> inOrder;
  for (const TRunRecord& r : records) inOrder.push_back(&r);
  std::sort(inOrder.begin(), inOrder.end(),
            [](const TRunRecord* a, const TRunRecord* b) { return a->Key < b->Key; });
  std::string csv = "setting,numbers,size,mutate,variation,run,start_state,generation,best_score\n";
  for (const TRunRecord* r : inOrder) {
    const auto course = courses.find(r->Key);
    if (course == courses.end()) continue;
    char head[120];
    std::snprintf(head, sizeof head, "%d,%d,%d,%d,%d,%d,%u,", r->Key.Setting + 1, r->Settings.Count,
                  r->Settings.Size, r->Settings.Mutation, r->Settings.Variation, r->Key.Run,
                  r->StartState);
    const std::vector<TImprovement>& improvements = course->second.Improvements;
    for (const TImprovement& i : improvements) {
      csv += head + std::to_string(i.Generation) + "," + std::to_string(i.Score) + "\n";
    }
    if (!improvements.empty() && course->second.LastGeneration > improvements.back().Generation) {
      csv += head + std::to_string(course->second.LastGeneration) + "," +
             std::to_string(improvements.back().Score) + "\n";
    }
  }
  return csv;
}

std::variant<std::vector<TRunRecord>, std::string> ReadRunsCsv(const std::string& text,
                                                               const TExperimentPlan& plan) {
  const std::vector<TRunSettings> settings = plan.Settings();
  if (text.compare(0, std::string_view(RunsHeader).size(), RunsHeader) != 0) {
    return std::string("its first line is not runs.csv's header");
  }
  std::vector<long long> leastScores;
  for (const TRunSettings& s : settings) {
    leastScores.push_back(LeastOverlapSum(s.Count, s.Size, FieldWidth, FieldHeight));
  }
  std::vector<TRunRecord> records;
  std::stringstream lines(text.substr(std::string_view(RunsHeader).size()));
  std::string line;
  for (int row = 1; std::getline(lines, line); ++row) {
    const auto refused = [&](const std::string& why) {
      return "row " + std::to_string(row) + ": " + why;
    };
    const auto f = Fields(line);
    if (f.size() != 12) return refused("not 12 fields");
    TRunRecord r{};
    int setting = 0;
    int ended = 0;
    if (!ReadWhole(f[0], setting) || !ReadWhole(f[1], r.Settings.Count) ||
        !ReadWhole(f[2], r.Settings.Size) || !ReadWhole(f[3], r.Settings.Mutation) ||
        !ReadWhole(f[4], r.Settings.Variation) || !ReadWhole(f[5], r.Key.Run) ||
        !ReadWhole(f[6], r.StartState) || !ReadWhole(f[7], ended) ||
        !ReadWhole(f[8], r.Generations) || !ReadWhole(f[9], r.BestScore) ||
        !ReadWhole(f[10], r.LeastScore)) {
      return refused("a field that is no whole number");
    }
    const std::string seconds(f[11]);
    char* end = nullptr;
    r.Seconds = std::strtod(seconds.c_str(), &end);
    if (seconds.empty() || end != seconds.c_str() + seconds.size() || !std::isfinite(r.Seconds) ||
        r.Seconds < 0) {
      return refused("the seconds '" + seconds + "' are no finite number of 0 or more");
    }
    r.Key.Setting = setting - 1;
    r.Ended = ended == 1;
    const bool ofThePlan = setting >= 1 && setting <= static_cast<int>(settings.size()) &&
                           settings[r.Key.Setting] == r.Settings && r.Key.Run >= 1 &&
                           r.Key.Run <= plan.Runs && r.StartState == plan.StartStateOf(r.Key.Run);
    if (!ofThePlan) return refused("not a run of this experiment's settings and start states");
    const bool fits = (ended == 0 || ended == 1) && r.Generations >= 1 &&
                      r.Generations <= plan.Budget && (r.Ended || r.Generations == plan.Budget) &&
                      (r.BestScore <= plan.Target) == r.Ended;
    if (!fits) return refused("its generations, end and best score do not fit the budget");
    if (r.LeastScore != leastScores[r.Key.Setting]) {
      return refused("least_score " + std::to_string(r.LeastScore) + " is not its setting's " +
                     std::to_string(leastScores[r.Key.Setting]));
    }
    if (r.BestScore < r.LeastScore) {
      return refused("best_score " + std::to_string(r.BestScore) +
                     " is below the least score its setting can have");
    }
    records.push_back(r);
  }
  std::sort(records.begin(), records.end(),
            [](const TRunRecord& a, const TRunRecord& b) { return a.Key < b.Key; });
  const auto twice =
      std::adjacent_find(records.begin(), records.end(),
                         [](const TRunRecord& a, const TRunRecord& b) { return a.Key == b.Key; });
  if (twice != records.end()) {
    return "setting " + std::to_string(twice->Key.Setting + 1) + " run " +
           std::to_string(twice->Key.Run) + " is there twice";
  }
  return records;
}

std::optional<TRunCourse> ReadCourseCsv(const std::string& text, const TRunRecord& record) {
  std::optional<TRunCourse> course = ParseCourseCsv(text);
  if (!course || course->LastGeneration != record.Generations ||
      course->Improvements.back().Score != record.BestScore) {
    return {};
  }
  return course;
}

std::optional<TRunCourse> ParseCourseCsv(const std::string& text) {
  std::stringstream lines(text);
  std::string line;
  // An earlier program wrote no spreads, and a run taken up from such a state has none for
  // its earlier steps.
  if (!std::getline(lines, line) ||
      (line != "generation,score,spread" && line != "generation,score")) {
    return {};
  }
  const std::size_t columns = line.ends_with(",spread") ? 3 : 2;
  TRunCourse course;
  bool repeated = false;  // a line that did not improve: only the last may be one
  while (std::getline(lines, line)) {
    const auto f = Fields(line);
    TImprovement step{};
    if (f.size() != columns || !ReadWhole(f[0], step.Generation) || !ReadWhole(f[1], step.Score) ||
        step.Generation <= course.LastGeneration || repeated ||
        (columns == 3 && !f[2].empty() && !ParseSpread(f[2]))) {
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
  if (course.Improvements.empty()) return {};
  return course;
}
