#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "engine/course.h"
#include "output/german_number.h"
#include "output/plot/elements.h"
#include "output/plot/figure.h"
#include "output/plot/scales.h"

// The plot of the runs' courses: the best score over the generations, the newest run in the
// score's red and the runs before it in colours that stay apart for colour-blind readers, on a
// logarithmic score axis and, unless asked otherwise, logarithmic generations; a legend below
// names each run. A figure of the plot layer (output/plot/), which draws it.

// A line of the legend below the plot: what all runs share, a run's own settings and end, the
// sliders moved during a run, or the plot's two lines that are no run's: where a run ends and
// the least score the newest can reach.
struct TLegendLine {
  enum TKind { Shared, Run, Changes, Bounds };
  TKind Kind;
  const TCourse* Course;  // the run of a Run or Changes line
  QColor Color;           // its line's
};

// Where a generation and a score lie in the plot, for a plot of the given size and courses.
class TPlotScales : public TPlotFrame {
 public:
  // spreadOf, where given and it has a spread recorded, gets a panel of its own under the scores.
  TPlotScales(const THistory& history, QSize size, bool logGenerations = true,
              const TCourse* spreadOf = nullptr);

  double X(long long generation) const;
  double Y(long long score) const;
  // The generation at x, held to the plot's range.
  long long GenerationAt(double x) const;
  // The run whose line in the legend is at y, or null.
  const TCourse* LegendRunAt(double y) const;
  // The legend's lines, from the top: what all share, then the newest run first.
  const std::vector<TLegendLine>& Legend() const { return FLegend; }
  // Whether the plot draws the line where a run ends, and the least score the newest can reach.
  bool StopShown = false, LeastShown = false;

  long long LastGeneration;  // at Right; the first generation is at Left
  bool LogGenerations;
  // The scores at Top and at Bottom: a little beyond the highest first score and the lowest
  // score or bound shown, which the courses then fill. Where that is 0, which a logarithmic axis
  // cannot reach, 0 lies at Bottom and 1 a label's height above it.
  long long TopScore, BottomScore;
  // Where the generations' labels stand: under the spread's panel where there is one (from
  // SpreadTop down, 0 to SpreadTopValue), else under the scores.
  double AxisBottom = 0;
  double SpreadTop = 0;
  double SpreadTopValue = 1;

 private:
  std::vector<TLegendLine> FLegend;
  TLogScale FScores{0, 1, 0, 1, 0};
  TLogScale FLogGenerations{0, 1, 0, 1, 0};
  TLinearScale FLinearGenerations{0, 1, 0, 1};
};

// The selected improvement of the newest course is marked, where given.
// The legend marks the chosen run's line, where given.
TFigure CourseFigure(const THistory& history, QSize size,
                     std::optional<TImprovement> selected = std::nullopt,
                     const TCourse* chosenRun = nullptr, bool logGenerations = true);

// The runs the legend names, the newest first.
std::vector<const TCourse*> LegendRuns(const THistory& history);

// The sliders a run's breeding read differently from the time before, the newest few, after the
// count of those before them: "Größe 61 → 55 ab Generation 4.012", each slider as moved writes
// it (its name, from, to), the numbers as number writes them.
QStringList ChangeTexts(const TCourse& course, std::size_t newest, const char* moved = "%1 %2 → %3",
                        QString (*number)(long long) = GermanNumber);

// How far a run came: "Ende nach 65.432 Generationen", "nach 100.000 Generationen nicht beendet",
// or for the current run, still going, "bisher 1.234 Generationen".
QString EndText(const TCourse& course, bool current, QString (*number)(long long) = GermanNumber);
// A run's settings and best score as the legend shows them, its numbers written by number.
QString SettingsText(const TCourse& course, QString (*number)(long long) = GermanNumber);
