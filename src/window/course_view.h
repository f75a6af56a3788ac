#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "engine/course.h"
#include "output/course_plot.h"
#include "window/frame_pacer.h"

// The plot of the runs' courses in the history window, where a run is chosen (the newest, or an
// earlier one with Down and Up or a click on its line in the legend) and an improvement of it:
// by pointing at the plot, or with Left and Right (the one before, the one after) and Home and
// End (the first, the newest). Without a choice the newest improvement is shown, also as the
// run goes on; choosing the newest (End, say) lets go of a choice, and the view follows the run
// again. Only improvements whose layout is still kept can be chosen.
class TCourseView : public QWidget {
 public:
  TCourseView(const THistory& history, QWidget* parent);

  // The courses changed: a generation ran, a run started or was dropped. A new run forgets the
  // choice. Repaints at most once a display frame.
  void Follow();

  // The run shown: the earlier one chosen, else the newest; null before the first run.
  const TCourse* ShownCourse() const;
  // The improvement shown, and its layout: the one chosen, else the newest of the run shown;
  // null before the first run, and for a run taken from a file, which keeps no layouts.
  const TKeptLayout* Shown() const;
  std::optional<TImprovement> ShownImprovement() const;

  // The plot as painted, to save.
  TFigure Figure() const;

  // Generations on a logarithmic axis, as the course of a search reads best, or a linear one.
  bool LogGenerations() const { return FLogGenerations; }
  void SetLogGenerations(bool log);
  // What the plot shows, in words, for a screen reader: the shown run's course, settings and
  // start state, the improvement shown, and, while true, that the run cannot end by itself.
  QString Describe() const;
  // The legend's runs in words, the newest first: settings, best score, whether it ended, and
  // which is chosen.
  QStringList LegendInWords() const;
  // The run shown, as a screen reader hears it chosen: its place among the runs ("Lauf 2 von
  // 5", the newest and the oldest said so), settings and best score, and what Return does.
  QString ShownRunInWords() const;

  // Called when the user chose an improvement, after it is shown, and when Return or Enter asks
  // to hear the one shown again.
  std::function<void()> Chosen;

  // The earlier run chosen with Down and Up, to take up again or save (0: the newest earlier
  // one), or none; a new run forgets the choice.
  std::optional<std::size_t> ChosenRun() const;
  // Called when the user chose a run, or none.
  std::function<void()> RunChosen;
  // Called when Down found no older run, or Up no newer one (older false).
  std::function<void(bool older)> NoFurtherRun;
  // Called with the chosen run when the user presses Return or Enter to take it up again.
  std::function<void(std::size_t run)> TakeUpRun;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The index in the newest course's kept layouts of the one shown, or none.
  std::optional<std::size_t> ShownIndex() const;
  void Choose(std::size_t keptIndex);
  void ChooseAt(double x);
  void ChooseRun(std::optional<std::size_t> run);
  // The first index of the earlier runs that is not the newest run.
  std::size_t FirstEarlierRun() const;

  const THistory& FHistory;
  std::optional<long long> FChosen;      // the generation of the improvement chosen; none: newest
  long long FRun = 0;                    // the run it was chosen in, by THistory::Started
  std::optional<std::size_t> FChosenIn;  // and the earlier run it was chosen in, or none
  std::optional<std::size_t> FChosenRun;
  long long FChosenRunAt = 0;       // THistory::Started when the run was chosen
  bool FChosenWithCurrent = false;  // and whether there was a current run then
  bool FLogGenerations = true;
  TFramePacer FPacer{this};
};
