#include "experiment_results.h"

#include <QGuiApplication>
#include <algorithm>
#include <string>
#include <utility>

#include "command_line.h"
#include "experiment/experiment_plot.h"
#include "experiment/statistics.h"
#include "experiment/summary.h"
#include "experiment_folder.h"
#include "output/fonts.h"
#include "output/plot/drawing.h"

namespace {

// The pictures' files by name, drawn with Qt's fonts on its platform without a screen; Qt is
// gone again when they are written, so that a failed write ends the program with nothing of
// Qt's left behind.
std::vector<std::pair<std::string, std::string>> PictureFiles(const TExperimentPlan& plan,
                                                              const TExperimentRuns& runs,
                                                              const char* programPath) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char* qtArgv[] = {const_cast<char*>(programPath), nullptr};
  // What Qt says while it starts there (no runtime folder, say) is none of the user's business.
  const QtMessageHandler said =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  const QGuiApplication application(qtArgc, qtArgv);
  qInstallMessageHandler(said);
  AddTahoma();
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
  std::vector<std::pair<std::string, std::string>> files;
  for (const TPicture& picture : pictures) {
    const TFileNotes notes{ExperimentProgram, picture.Sentence + ". " + experiment};
    const std::string name = picture.Name;
    files.emplace_back(name + ".png", FigurePng(picture.Figure, notes));
    files.emplace_back(name + ".svg", FigureSvg(picture.Figure, notes));
    files.emplace_back(name + ".csv", picture.Csv);
  }
  return files;
}

}  // namespace

// runs.csv, the summary and the pictures of the runs done, and the table on standard output.
void WriteResults(const std::filesystem::path& out, const TExperimentPlan& plan,
                  const std::vector<TRunRecord>& records,
                  const std::map<TRunKey, TRunCourse>& courses, const char* programPath) {
  WriteOrFail(out / "runs.csv", RunsCsv(records));
  const std::vector<TSettingSummary> summaries = Summarize(plan, records);
  WriteOrFail(out / "summary.csv", SummaryCsv(summaries));
  for (const auto& [name, bytes] :
       PictureFiles(plan, TExperimentRuns{summaries, records, courses}, programPath)) {
    WriteOrFail(out / name, bytes);
  }
  PrintOrFail(SummaryTable(summaries));
}
