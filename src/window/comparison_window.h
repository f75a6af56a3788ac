#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "experiment/comparison.h"
#include "experiment/statistics.h"
#include "window/announcer.h"
#include "window/comparison_runs.h"
#include "window/figure_view.h"
#include "window/throttle.h"

// The comparison: many runs of each of several settings, run in the background exactly as
// lurdan-experiment runs them, and shown as they come in: how far it is, the answer in one
// sentence, a row per setting and the experiment's two pictures. Its folder is the tool's, to
// save and to open; a setting's median run can be watched in the main window.
class TComparisonWindow : public QWidget {
 public:
  explicit TComparisonWindow(QWidget* mainWindow);
  ~TComparisonWindow() override;

  // Shows the window, or brings it to the front. Without a comparison, the form holds the
  // sliders given; with listed settings, exactly those.
  void Open(const TRunSettings& sliders);
  void OpenWith(const std::vector<TRunSettings>& listed);

  // Starts the comparison the form describes; nothing where the form is not right.
  void Start();
  // The comparison written as an experiment's folder, or read back from one; what went wrong,
  // in a sentence for the user, or empty, and then nothing changed.
  QString SaveTo(const QString& folder);
  QString OpenFrom(const QString& folder);

  // The main window takes up a setting's run from its start state.
  std::function<void(const TRunSettings& settings, std::uint32_t startState)> Watch;

  // The form: a field per slider (one value or a list), the runs, the budget, the start state;
  // beside each, why what it holds is none.
  QLineEdit* Edit_numbers;
  QLineEdit* Edit_size;
  QLineEdit* Edit_mutate;
  QLineEdit* Edit_variation;
  QLineEdit* Edit_runs;
  QLineEdit* Edit_budget;
  QLineEdit* Edit_startState;
  QLineEdit* Edit_target;  // the score the runs end at
  QCheckBox* Check_race;   // "Schlechtere früh aufgeben": the settings raced
  QLabel* Label_listed;    // the settings taken from the history, in place of the four lists
  QPushButton* Button_ownValues;
  QPushButton* Button_start;
  QPushButton* Button_pause;  // "Anhalten", or "Weiter"
  QPushButton* Button_cancel;
  QPushButton* Button_save;
  QPushButton* Button_open;
  QPushButton* Button_watch;
  QProgressBar* Progress;
  QLabel* Label_progress;
  QLabel* Label_sentence;
  QTableWidget* Table;
  TFigureView* MedianPicture;
  TFigureView* EndedPicture;
  TAnnouncer* Announcer;
  TComparisonRuns Runs;

  // The summaries shown, a setting each.
  const std::vector<TSettingSummary>& Summaries() const { return FSummaries; }
  const QString& Sentence() const { return FSentence; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TField {
    QLabel* Caption;
    QLineEdit* Edit;
    QLabel* Problem;
  };

  void ShowFitting();
  QLineEdit* AddField(class QGridLayout* grid, const QString& label, const TPlanRange& range,
                      const QString& text);
  // The plan the form makes, or none; each field's problem shown beside it.
  std::optional<TExperimentPlan> ReadForm();
  void CheckForm();
  void FillForm(const TExperimentPlan& plan);
  void ShowListed(const std::vector<TRunSettings>& listed);
  void FollowRuns();
  void Refresh();
  void RefreshAnInterval();
  void ShowTable();
  void ShowProgress();
  void TellProgress();
  void PauseOrResume();
  void SaveAs();
  void OpenAs();
  void WatchMedianRun();

  std::vector<TField> FFields;
  std::vector<TPlanRange> FRanges;  // each field's, in their order
  std::vector<TRunSettings> FListed;
  bool FFormRight = false;  // what the form holds is a plan
  std::vector<TSettingSummary> FSummaries;
  struct TKnownInterval {
    std::set<int> Runs;  // the numbers of the runs it was worked out of
    std::string Plan;
    TInterval Interval{0, 0};
  };
  std::vector<TKnownInterval> FIntervals;  // each setting's bootstrap, and of how many runs
  TComparison FComparison;
  QString FSentence;
  TComparisonRuns::TState FShownState = TComparisonRuns::TState::None;
  // Redrawn a few times a second however fast the runs end.
  std::unique_ptr<TThrottle> FRefresh;
  QTimer FProgressSpoken;
  QTimer FIntervalsDue;  // a setting's bootstrap is due, in a pass of the event loop of its own
};
