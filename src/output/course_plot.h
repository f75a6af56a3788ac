#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "engine/course.h"
#include "output/german_number.h"

// The plot of the runs' courses: the best score over the generations, the newest run in the
// score's red and the runs before it in colours that stay apart for colour-blind readers, on a
// logarithmic score axis and, unless asked otherwise, logarithmic generations; a legend below
// names each run. It is worked out here once as lines and texts; plot_drawing.h paints those on
// the screen or into a PNG, or writes them as SVG.

// The plot's texts are set in Tahoma of this many pixels.
inline constexpr int PlotFontPixels = 10;

// The colours every plot of the program shares, on its black ground.
struct TPlotColors {
  static inline const QColor Axis{0xC0, 0xC0, 0xC0};
  static inline const QColor Grid{0x30, 0x30, 0x30};
  static inline const QColor Stop{0x00, 0x80, 0x00};      // the picture's green
  static inline const QColor StopText{0x00, 0xB0, 0x00};  // as the green, readable on black
  static inline const QColor Text{0xFF, 0xFF, 0xFF};
  // Okabe and Ito's colours, which stay apart for colour-blind readers, the most distinct
  // first; each stands out from black at more than 4.5 : 1 but the blue, which comes last.
  static inline const QColor Distinct[] = {QColor(0xE6, 0x9F, 0x00), QColor(0x56, 0xB4, 0xE9),
                                           QColor(0x00, 0x9E, 0x73), QColor(0xF0, 0xE4, 0x42),
                                           QColor(0xCC, 0x79, 0xA7), QColor(0xD5, 0x5E, 0x00),
                                           QColor(0x00, 0x72, 0xB2), QColor(0xFF, 0xFF, 0xFF)};
};

// A line of the legend below the plot: a run's settings, or the sliders moved during it.
struct TLegendLine {
  const TCourse* Run;
  QColor Color;  // the run's line's
  bool Changes;  // the second line of a run whose sliders were moved
};

// Where a generation and a score lie in the plot, for a plot of the given size and courses.
class TPlotScales {
 public:
  TPlotScales(const THistory& history, QSize size, bool logGenerations = true);

  double X(long long generation) const;
  double Y(long long score) const;
  // The generation at x, held to the plot's range.
  long long GenerationAt(double x) const;
  // The run whose line in the legend is at y, or null.
  const TCourse* LegendRunAt(double y) const;
  // The legend's lines, from the top: the newest run first.
  const std::vector<TLegendLine>& Legend() const { return FLegend; }

  double Left, Top, Right, Bottom;  // the plot's area; the labels and the legend lie outside it
  long long LastGeneration;         // at Right; the first generation is at Left
  bool LogGenerations;
  // The scores at Top and at Bottom: a little beyond the highest first score and the lowest
  // score or bound shown, which the courses then fill. Where that is 0, which a logarithmic axis
  // cannot reach, 0 lies at Bottom and 1 a label's height above it.
  long long TopScore, BottomScore;

 private:
  double LowestY() const { return BottomScore == 0 ? Bottom - 12 : Bottom; }
  std::vector<TLegendLine> FLegend;
  double FLowLog, FTopLog, FLastLog;
};

struct TPlotLine {
  std::vector<QPointF> Points;
  QColor Color;
  bool Dashed = false;
  double Width = 1;
};

// A filled shape under the lines, in a colour that may be see-through.
struct TPlotArea {
  std::vector<QPointF> Points;
  QColor Color;
};

struct TPlotText {
  enum TAnchor { Start, Middle, End };
  QPointF Baseline;  // where the text's anchor sits on its baseline
  TAnchor Anchor;
  QString Text;
  QColor Color;
  bool Backed = false;  // on a black box of its own, over the lines it would stand on
};

struct TCourseFigure {
  QSize Size;
  std::vector<TPlotArea> Areas;  // drawn first, in order
  std::vector<TPlotLine> Lines;  // in the order they are drawn
  std::vector<TPlotText> Texts;
  std::optional<QPointF> Mark;  // the chosen improvement, drawn under the texts
};

// The selected improvement of the newest course is marked, where given.
// The legend marks the chosen run's line, where given.
TCourseFigure CourseFigure(const THistory& history, QSize size,
                           std::optional<TImprovement> selected = std::nullopt,
                           const TCourse* chosenRun = nullptr, bool logGenerations = true);

// The runs the legend names, the newest first.
std::vector<const TCourse*> LegendRuns(const THistory& history);

// A run's settings and best score as the legend shows them.
QString SettingsText(const TCourse& course);
