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

// The plot of the runs' courses: the best score over the generations, the newest run in the
// score's red and the runs before it in greys, on a logarithmic score axis. It is worked out
// here once as lines and texts; plot_drawing.h paints those on the screen or into a PNG, or
// writes them as SVG.

// The plot's texts are set in Tahoma of this many pixels.
inline constexpr int PlotFontPixels = 10;

// The colours every plot of the program shares, on its black ground.
struct TPlotColors {
  static inline const QColor Axis{0xC0, 0xC0, 0xC0};
  static inline const QColor Grid{0x30, 0x30, 0x30};
  static inline const QColor Stop{0x00, 0x80, 0x00};  // the picture's green
  static inline const QColor Text{0xFF, 0xFF, 0xFF};
};

// Where a generation and a score lie in the plot, for a plot of the given size and courses.
class TPlotScales {
 public:
  TPlotScales(const THistory& history, QSize size);

  double X(long long generation) const;
  double Y(long long score) const;
  // The generation at x, held to the plot's range.
  long long GenerationAt(double x) const;

  double Left, Top, Right, Bottom;  // the plot's area; the labels lie outside it
  long long LastGeneration;         // at Right; the first generation is at Left
  long long TopScore;               // at Top; 1 lies just above Bottom, and 0 at Bottom

 private:
  // A score of 1 stands a label's height above 0, which the logarithmic axis cannot reach.
  double OneY() const { return Bottom - 12; }
  double FTopLog;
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
};

struct TCourseFigure {
  QSize Size;
  std::vector<TPlotArea> Areas;  // drawn first, in order
  std::vector<TPlotLine> Lines;  // in the order they are drawn
  std::vector<TPlotText> Texts;
  std::optional<QRectF> Legend;  // a black box under the legend's texts
  std::optional<QPointF> Mark;   // the chosen improvement
};

// The selected improvement of the newest course is marked, where given.
// The legend marks the chosen run's line, where given.
TCourseFigure CourseFigure(const THistory& history, QSize size,
                           std::optional<TImprovement> selected = std::nullopt,
                           const TCourse* chosenRun = nullptr);

// A run's settings and best score as the legend shows them.
QString SettingsText(const TCourse& course);

// A number as German text shows it: 1.234.567.
QString GermanNumber(long long number);
