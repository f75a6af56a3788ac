#include "output/course_plot.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "output/fonts.h"

namespace {

const QColor ScoreRed = Qt::red;
// The runs before the newest, newest first: the older, the darker.
const QColor EarlierGreys[THistory::EarlierRuns] = {
    QColor(0xC0, 0xC0, 0xC0), QColor(0x98, 0x98, 0x98), QColor(0x70, 0x70, 0x70),
    QColor(0x50, 0x50, 0x50)};
const QColor LeastColor = Qt::white;
constexpr int LineHeight = 12;

// The courses as they are drawn, from the oldest to the newest, so that the newest lies on top;
// the newest, current or not, is red.
struct TShownCourse {
  const TCourse* Course;
  QColor Color;
};
std::vector<TShownCourse> ShownCourses(const THistory& history) {
  std::vector<TShownCourse> shown;
  const TCourse* newest = history.Newest();
  const auto& earlier = history.Earlier();
  for (std::size_t i = earlier.size(); i-- > 0;) {
    if (&earlier[i] != newest) shown.push_back({&earlier[i], EarlierGreys[i]});
  }
  if (newest != nullptr) shown.push_back({newest, ScoreRed});
  // A run is shown from its first generation on.
  std::erase_if(shown, [](const TShownCourse& c) { return c.Course->Improvements().empty(); });
  return shown;
}

// The step line of a course: flat while the best score holds, straight down where it falls.
// Where many improvements fall within one pixel column only the lowest counts, so a line has
// at most two points a column, however long the run; the improvements of a column are passed
// over without reading each, as their generations are in order.
TPlotLine StepLine(const TCourse& course, const TPlotScales& scales, const QColor& color) {
  TPlotLine line{{}, color};
  const auto& improvements = course.Improvements();
  const auto point = [&](double x, long long score) {
    line.Points.emplace_back(x, scales.Y(score));
  };
  long long score = improvements.front().Score;
  for (auto step = improvements.begin(); step != improvements.end();) {
    const double x = scales.X(step->Generation);
    const double column = std::floor(x);
    const auto inColumn = [&](const TImprovement& i) {
      return std::floor(scales.X(i.Generation)) <= column;
    };
    // Galloping from the step, then halving: a column holds few improvements near each other.
    std::ptrdiff_t reach = 1;
    while (reach < improvements.end() - step && inColumn(step[reach])) reach *= 2;
    const auto next = std::partition_point(
        step + reach / 2, step + std::min(reach, improvements.end() - step), inColumn);
    point(x, score);
    score = (next - 1)->Score;
    point(x, score);
    step = next;
  }
  point(scales.X(course.LastGeneration()), score);
  return line;
}

// A step of 1, 2 or 5 times a power of ten that puts ticks at least minGap apart.
long long TickStep(long long range, double width, double minGap) {
  long long step = 1;
  for (long long power = 1;; power *= 10) {
    for (const int factor : {1, 2, 5}) {
      step = factor * power;
      if (width * static_cast<double>(step) / static_cast<double>(std::max(range, 1LL)) >= minGap)
        return step;
    }
  }
}

void AddAxes(TCourseFigure& figure, const TPlotScales& s) {
  // Score ticks at the powers of ten, and 0 at the bottom.
  for (long long score = 1; score <= s.TopScore; score *= 10) {
    const double y = s.Y(score);
    figure.Lines.push_back({{{s.Left, y}, {s.Right, y}}, TPlotColors::Grid});
    figure.Texts.push_back(
        {{s.Left - 4, y + 4}, TPlotText::End, GermanNumber(score), TPlotColors::Text});
    if (score > s.TopScore / 10) break;
  }
  figure.Texts.push_back({{s.Left - 4, s.Bottom + 4}, TPlotText::End, "0", TPlotColors::Text});
  // Generation ticks at round numbers, starting from the first generation.
  const long long step = TickStep(s.LastGeneration - 1, s.Right - s.Left, 70);
  for (long long g = step; g <= s.LastGeneration; g += step) {
    const double x = s.X(g);
    figure.Lines.push_back({{{x, s.Bottom}, {x, s.Bottom + 3}}, TPlotColors::Axis});
    figure.Texts.push_back(
        {{x, s.Bottom + 14}, TPlotText::Middle, GermanNumber(g), TPlotColors::Text});
  }
  figure.Lines.push_back(
      {{{s.Left, s.Top}, {s.Left, s.Bottom}, {s.Right, s.Bottom}}, TPlotColors::Axis});
  figure.Texts.push_back({{s.Left, s.Top - 4},
                          TPlotText::Start,
                          "min. Überlagerungsfläche je Generation",
                          TPlotColors::Text});
}

}  // namespace

namespace {

// Room around the plot's area: left for the score axis's labels, above for its caption, below
// for the generations' labels, and a little on the right.
constexpr double ScoreLabelsWidth = 64;
constexpr double CaptionHeight = 16;
constexpr double RightMargin = 12;
constexpr double GenerationLabelsHeight = 18;

// The sliders a run's breeding read differently from the time before, a line a change, the
// newest few: "Größe 61 → 55 ab Generation 4.012".
constexpr std::size_t ChangesShown = 3;
std::vector<QString> ChangeTexts(const TCourse& course) {
  std::vector<QString> texts;
  const auto& changes = course.Changes();
  const std::size_t first = changes.size() > ChangesShown ? changes.size() - ChangesShown : 0;
  if (first > 0) texts.push_back(QString("%1 frühere Änderungen …").arg(first));
  for (std::size_t k = first; k < changes.size(); ++k) {
    const TRunSettings& before = k == 0 ? course.Settings() : changes[k - 1].Settings;
    const TRunSettings& after = changes[k].Settings;
    QStringList moved;
    const auto add = [&](const char* name, int from, int to) {
      if (from != to) moved << QString("%1 %2 → %3").arg(name).arg(from).arg(to);
    };
    add("Größe", before.Size, after.Size);
    add("Variation", before.Variation, after.Variation);
    add("Mutation", before.Mutation, after.Mutation);
    texts.push_back(moved.join(", ") + " ab Generation " + GermanNumber(changes[k].Generation));
  }
  return texts;
}

}  // namespace

TPlotScales::TPlotScales(const THistory& history, QSize size)
    : Left(ScoreLabelsWidth),
      Top(CaptionHeight),
      Right(size.width() - RightMargin),
      Bottom(size.height() - GenerationLabelsHeight) {
  LastGeneration = 2;  // a run of one generation still spans the axis
  TopScore = 10;
  for (const TShownCourse& shown : ShownCourses(history)) {
    LastGeneration = std::max(LastGeneration, shown.Course->LastGeneration());
    TopScore = std::max<long long>(TopScore, shown.Course->Improvements().front().Score);
  }
  FTopLog = std::log10(static_cast<double>(TopScore));
}

double TPlotScales::X(long long generation) const {
  return Left + (Right - Left) * static_cast<double>(generation - 1) /
                    static_cast<double>(LastGeneration - 1);
}

double TPlotScales::Y(long long score) const {
  if (score <= 0) return Bottom;
  return OneY() - (OneY() - Top) * std::log10(static_cast<double>(score)) / FTopLog;
}

long long TPlotScales::GenerationAt(double x) const {
  const double g = 1 + (x - Left) / (Right - Left) * static_cast<double>(LastGeneration - 1);
  return std::clamp(std::llround(g), 1LL, LastGeneration);
}

TCourseFigure CourseFigure(const THistory& history, QSize size,
                           std::optional<TImprovement> selected, const TCourse* chosenRun) {
  TCourseFigure figure{size, {}, {}, {}, {}, {}};
  const TPlotScales s(history, size);
  AddAxes(figure, s);
  const std::vector<TShownCourse> shown = ShownCourses(history);

  // The stop line, and the least score the newest run can reach where it is above 0.
  figure.Lines.push_back(
      {{{s.Left, s.Y(StopScore)}, {s.Right, s.Y(StopScore)}}, TPlotColors::Stop});
  figure.Texts.push_back(
      {{s.Left + 4, s.Y(StopScore) + 11}, TPlotText::Start, "Ende bei 100", TPlotColors::Stop});
  const TCourse* newest = history.Newest();
  if (newest != nullptr && newest->LeastScores().front().Score > 0) {
    // A step down wherever a smaller size read lowered the bound.
    const auto& bounds = newest->LeastScores();
    TPlotLine least{{{s.Left, s.Y(bounds.front().Score)}}, LeastColor, true};
    for (std::size_t k = 1; k < bounds.size(); ++k) {
      const double x = s.X(std::min(bounds[k].Generation, s.LastGeneration));
      least.Points.emplace_back(x, s.Y(bounds[k - 1].Score));
      least.Points.emplace_back(x, s.Y(bounds[k].Score));
    }
    least.Points.emplace_back(s.Right, s.Y(bounds.back().Score));
    figure.Lines.push_back(std::move(least));
    const double y = s.Y(bounds.front().Score);
    figure.Texts.push_back({{s.Left + 4, y - 3}, TPlotText::Start, "kleinstmöglich", LeastColor});
    if (newest->LeastScore() > StopScore) {
      figure.Texts.push_back({{s.Left + 4, s.Y(newest->LeastScore()) + 12},
                              TPlotText::Start,
                              "Dieser Lauf kann nicht von selbst enden: kleinstmöglich " +
                                  GermanNumber(newest->LeastScore()),
                              LeastColor});
    }
  }

  // The courses, and a legend line each, the newest on top, on a box of its own that hides the
  // lines under it.
  double legendY = s.Top + LineHeight;
  double legendWidth = 0;
  const QFontMetricsF metrics(TahomaOfHeight(PlotFontPixels));
  for (std::size_t i = shown.size(); i-- > 0;) {
    figure.Lines.push_back(StepLine(*shown[i].Course, s, shown[i].Color));
    const QString mark = shown[i].Course == chosenRun ? "» " : "";
    std::vector<QString> lines{mark + SettingsText(*shown[i].Course)};
    for (const QString& change : ChangeTexts(*shown[i].Course)) lines.push_back(change);
    for (const QString& text : lines) {
      legendWidth = std::max(legendWidth, metrics.horizontalAdvance(text));
      figure.Texts.push_back({{s.Right - 4, legendY}, TPlotText::End, text, shown[i].Color});
      legendY += LineHeight;
    }
  }
  if (!shown.empty()) {
    figure.Legend = QRectF(QPointF(s.Right - legendWidth - 8, s.Top + 1),
                           QPointF(s.Right - 1, legendY - LineHeight + 4));
  }
  // Drawn oldest first, so that the newest lies on top.
  std::reverse(figure.Lines.end() - static_cast<std::ptrdiff_t>(shown.size()), figure.Lines.end());

  if (selected) figure.Mark = QPointF(s.X(selected->Generation), s.Y(selected->Score));
  return figure;
}

QString SettingsText(const TCourse& course) {
  const TRunSettings& r = course.Settings();
  return QString("%1 Rechtecke, Größe %2, Variation %3, Mutation %4, Start %5: beste %6")
      .arg(r.Count)
      .arg(r.Size)
      .arg(r.Variation)
      .arg(r.Mutation)
      .arg(course.StartState())
      .arg(GermanNumber(course.BestScore()));
}

QString GermanNumber(long long number) {
  static const QLocale german(QLocale::German, QLocale::Germany);
  return german.toString(number);
}
