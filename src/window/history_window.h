#pragma once

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <optional>

#include "engine/canvas.h"
#include "engine/layout_painter.h"
#include "output/file_format.h"
#include "window/announcer.h"
#include "window/course_view.h"
#include "window/image.h"
#include "window/throttle.h"

class TSearch;
class TTableWindow;

// The history window: the plot of the runs' courses, and below it the best layout of the
// improvement chosen in the plot, at full size, with its generation and score. It shows what
// the search recorded, so closing it loses nothing. Ctrl+C copies the layout's picture, Ctrl+S
// saves the course of the run shown as CSV or the plot as PNG or SVG.
//
// It grows by the program's scale as the main window does; where the screen is too small for
// it at that scale, it fits the screen and scrolls.
class THistoryWindow : public QScrollArea {
 public:
  static constexpr int Margin = 12;  // around the plot, the picture and the text beside it
  // As wide as the main window.
  static constexpr int ContentWidth = Margin + FieldWidth + Margin + 168 + Margin;
  // The chosen improvement's layout at three quarters of its size, its words right of it, and
  // above them the plot, which so has nearly half the window's height for its decades.
  static constexpr int PictureWidth = FieldWidth * 3 / 4;
  static constexpr int PictureHeight = FieldHeight * 3 / 4;
  static constexpr int PlotHeight = 300;
  static constexpr int ChosenTextWidth = ContentWidth - 3 * Margin - PictureWidth;
  static constexpr int ContentHeight = Margin + PlotHeight + Margin + PictureHeight + Margin;

  // mainWindow owns it; search outlives it.
  THistoryWindow(const TSearch& search, QWidget* mainWindow);

  // Shows the window, or brings it to the front, with the focus on the plot.
  void Open();
  // What the search recorded changed: every generation, and a run started or dropped.
  void Follow();
  // A step of the paused run was made: one that improved nothing is said beside the chosen
  // improvement, since its picture stays as it was.
  void TellStep();

  // Saves the course to the file name, by its ending: CSV, SVG, else PNG; what went wrong, in
  // a sentence for the user, or empty.
  QString SaveCourse(const QString& name, TFileFormat format);
  // The chosen run's improvements as an animated GIF (TAnimation) at name; what went wrong, in a
  // sentence for the user, or empty.
  QString SaveAnimation(const QString& name);

  // Takes up earlier run index of the history again, in the main window, which sets the sliders.
  std::function<void(std::size_t index)> TakeUpEarlier;
  // Opens the comparison: with exactly the settings listed, or with none from the sliders.
  std::function<void(const std::vector<TRunSettings>& listed)> Compare;
  // The distinct settings the history's runs were started with, the oldest run's first.
  std::vector<TRunSettings> RunSettings() const;

  TCourseView* Plot;
  TImage* Picture;       // the layout of the improvement shown
  QLabel* Label_chosen;  // "Generation G: min. Überlagerungsfläche S px², Streuung X"
  // The label's words, as a screen reader hears them.
  const QString& ChosenText() const { return FChosenText; }
  TAnnouncer* Announcer;  // a choice is heard
  // Where the runs were of different settings: that single runs cannot tell settings apart,
  // and the button that compares exactly those settings over many runs.
  QLabel* Label_compare;
  QPushButton* Button_compare;

 private:
  void ShowChosen();
  void ShowChosenText(const QString& text);
  void CopyPicture();
  void SaveCourseAs();
  void SaveAnimationAs();
  void ShowCompareLine();

  const TSearch& FSearch;
  TBitmap FLayoutPicture;
  TLayoutPainter FPainter;
  static constexpr int ChosenLineHeight = 15;  // for Tahoma of 11 pixels
  QString FChosenText;
  std::optional<TImprovement> FPainted;  // what the picture shows
  long long FPaintedRun = 0;             // and of which run, by THistory::Started
  const TCourse* FPaintedCourse = nullptr;
  // The layout shown changes at most once a display frame, however often the run improves.
  std::unique_ptr<TFramePacer> FChosenPacer;
  std::unique_ptr<TThrottle> ChosenSpoken;
  TTableWindow* FTable = nullptr;  // the courses as a table, made when first asked for
  // The runs started and kept when the compare line was last set.
  std::pair<long long, std::size_t> FComparedRuns{-1, 0};
};
