#include "experiment/experiment_files.h"

#include <cerrno>
#include <cstring>

#include "experiment/experiment_plot.h"
#include "experiment/statistics.h"
#include "experiment/summary.h"
#include "experiment/targets.h"
#include "output/plain_file.h"
#include "output/plot/drawing.h"

namespace {

// The file's bytes, none where it is missing; or why a file that is there cannot be taken.
std::variant<std::optional<std::string>, std::string> ReadExperimentFile(
    const std::filesystem::path& path) {
  TPlainFile read = ReadPlainFile(path.string(), std::string::npos);
  if (read.Kind == TPlainFile::Unopened && read.Error == ENOENT) return std::nullopt;
  if (read.Kind != TPlainFile::Read) {
    std::string why = "'";  // built up in steps: GCC 12 warns wrongly of a sum of them here
    why += path.string();
    why += "' is no plain file that can be read; the experiment keeps only plain files";
    return why;
  }
  return std::optional<std::string>(std::move(read.Bytes));
}

}  // namespace

void TFolder::Add(TFinishedRun run) {
  const TRunKey key = run.Record.Key;
  Records.push_back(run.Record);
  CourseFiles[key] = std::move(run.CourseCsv);
  Courses[key] = std::move(run.Course);
  if (!run.StateFile.empty()) StateFiles[key] = std::move(run.StateFile);
}

void TFolder::ReadKeptStates(const std::filesystem::path& dir) {
  for (const TRunKey& key : KeptStates) {
    if (!CourseFiles.contains(key)) continue;
    auto read = ReadExperimentFile(dir / StateFileName(key));
    if (auto* bytes = std::get_if<std::optional<std::string>>(&read); bytes && *bytes) {
      StateFiles[key] = std::move(**bytes);
    }
  }
}

std::optional<TSavedRun> KeptState(const std::filesystem::path& dir, const TExperimentPlan& plan,
                                   TRunKey key) {
  auto read = ReadExperimentFile(dir / StateFileName(key));
  const auto* bytes = std::get_if<std::optional<std::string>>(&read);
  if (bytes == nullptr || !*bytes) return {};
  return ContinuableRun(plan, key, **bytes);
}

std::variant<std::optional<TExperimentPlan>, std::string> ReadPlanIn(
    const std::filesystem::path& dir) {
  auto file = ReadExperimentFile(dir / "experiment.txt");
  if (auto* why = std::get_if<std::string>(&file)) return std::move(*why);
  const std::optional<std::string>& text = std::get<std::optional<std::string>>(file);
  if (!text) return std::nullopt;
  std::optional<TExperimentPlan> plan = TExperimentPlan::FromText(*text);
  if (!plan) return std::string("its experiment.txt is not one this program wrote");
  if (const std::string problem = plan->Problem(); !problem.empty()) {
    return "its experiment.txt is none this program runs: " + problem;
  }
  return plan;
}

std::variant<TFolder, std::string> ReadRunsIn(const std::filesystem::path& dir,
                                              const TExperimentPlan& plan) {
  TFolder folder;
  auto runs = ReadExperimentFile(dir / "runs.csv");
  if (auto* why = std::get_if<std::string>(&runs)) return std::move(*why);
  const std::optional<std::string>& text = std::get<std::optional<std::string>>(runs);
  if (!text) return folder;
  auto records = ReadRunsCsv(*text, plan);
  if (const auto* why = std::get_if<std::string>(&records)) {
    return "its runs.csv is not this experiment's: " + *why;
  }
  for (const TRunRecord& record : std::get<std::vector<TRunRecord>>(records)) {
    auto read = ReadExperimentFile(dir / CourseFileName(record.Key));
    if (auto* why = std::get_if<std::string>(&read)) return std::move(*why);
    const std::optional<std::string>& file = std::get<std::optional<std::string>>(read);
    const std::optional<TRunCourse> course = file ? ParseCourseCsv(*file) : std::nullopt;
    std::string why;
    if (!file) {
      why = "its course file is missing";
    } else if (!course) {
      why = "its course file is no course this program wrote";
    } else if (course->LastGeneration != record.Generations ||
               course->Improvements.back().Score != record.BestScore) {
      why = "its course ends at generation " + std::to_string(course->LastGeneration) +
            " with best " + std::to_string(course->Improvements.back().Score) + ", its row at " +
            std::to_string(record.Generations) + " with best " + std::to_string(record.BestScore);
    }
    if (!why.empty()) {
      folder.Rejected.push_back({record.Key, std::move(why)});
      continue;
    }
    folder.Records.push_back(record);
    folder.CourseFiles[record.Key] = *file;
    folder.Courses[record.Key] = *course;
  }
  // The states kept, by their names: a folder listed once, not a name tried for every run.
  std::error_code error;
  const std::size_t settings = plan.Settings().size();
  for (const auto& entry : std::filesystem::directory_iterator(dir / "courses", error)) {
    const std::optional<TRunKey> key = StateFileKey(entry.path().filename().string());
    if (key && static_cast<std::size_t>(key->Setting) < settings && key->Run <= plan.Runs) {
      folder.KeptStates.insert(*key);
    }
  }
  return folder;
}

std::vector<std::pair<std::string, std::string>> ResultFiles(const TExperimentPlan& plan,
                                                             const TFolder& folder,
                                                             const std::string& program,
                                                             const TAnalysis& analysis) {
  std::vector<std::pair<std::string, std::string>> files;
  files.emplace_back("runs.csv", RunsCsv(folder.Records));
  files.emplace_back("courses.csv", CoursesCsv(folder.Records, folder.Courses));
  const std::vector<TSettingSummary> summaries = Summarize(plan, folder.Records);
  files.emplace_back(
      "summary.csv",
      SummaryCsv(summaries, Compare(plan, summaries, folder.Records, analysis), plan));
  const std::vector<long long> targets =
      analysis.Targets.empty() ? DefaultTargets(folder.Courses, plan.Target) : analysis.Targets;
  const std::vector<long long> at =
      analysis.At.empty() ? DefaultGenerations(plan.Budget) : analysis.At;
  files.emplace_back("targets.csv",
                     TargetsCsv(TargetRows(plan, folder.Records, folder.Courses, targets)));
  files.emplace_back("scores-at.csv", AtCsv(AtRows(plan, folder.Records, folder.Courses, at)));
  const TExperimentRuns runs{summaries, folder.Records, folder.Courses, plan.Target};
  std::string experiment = "Experiment: " + plan.Text();
  std::replace(experiment.begin(), experiment.end(), '\n', ' ');
  // Each picture with the series it plots beside it as CSV, and, in its notes, what it shows.
  struct TPicture {
    const char* Name;
    TFigure Figure;
    std::string Sentence, Csv;
  };
  const TQuartileSeries medians = MedianSeries(runs);
  const TEndedSeries ended = EndedSeries(runs);
  const TPicture pictures[] = {{"median-course", MedianCourseFigure(runs, medians),
                                MedianCourseSentence(runs), MedianCourseCsv(medians)},
                               {"ended-share", EndedShareFigure(runs, ended),
                                EndedShareSentence(runs), EndedShareCsv(ended)}};
  for (const TPicture& picture : pictures) {
    const TFileNotes notes{program, picture.Sentence + ". " + experiment};
    const std::string name = picture.Name;
    files.emplace_back(name + ".png", FigurePng(picture.Figure, notes, analysis.PictureScale));
    files.emplace_back(name + ".svg", FigureSvg(picture.Figure, notes));
    files.emplace_back(name + ".csv", picture.Csv);
  }
  return files;
}
