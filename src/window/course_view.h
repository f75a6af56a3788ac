#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "engine/course.h"
#include "output/course_plot.h"
#include "window/frame_pacer.h"

// The plot of the runs' courses in the history window, where an improvement of the newest run
// is chosen: by pointing at the plot, or with Left and Right (the one before, the one after)
// and Home and End (the first, the newest). Without a choice the newest is shown, also as the
// run goes on. Only improvements whose layout is still kept can be chosen.
class TCourseView : public QWidget {
 public:
  TCourseView(const THistory& history, QWidget* parent);

  // The courses changed: a generation ran, a run started or was dropped. A new run forgets the
  // choice. Repaints at most once a display frame.
  void Follow();

  // The improvement shown, and its layout: the one chosen, else the newest; null before the
  // first run.
  const TKeptLayout* Shown() const;
  std::optional<TImprovement> ShownImprovement() const;

  // The plot as painted, to save.
  TCourseFigure Figure() const;
  // What the plot shows, in words, for a screen reader.
  QString Describe() const;

  // Called when the user chose an improvement, after it is shown.
  std::function<void()> Chosen;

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

  const THistory& FHistory;
  std::optional<long long> FChosen;  // the generation of the improvement chosen
  long long FRun = 0;                // the run it was chosen in, by THistory::Started
  TFramePacer FPacer{this};
};
