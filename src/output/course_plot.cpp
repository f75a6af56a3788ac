#include "output/course_plot.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "output/fonts.h"
#include "output/german_number.h"

namespace {

const QColor ScoreRed = Qt::red;
// An earlier run's colour by its mark, which it keeps as later runs come: Okabe and Ito's but
// the white of the least possible score.
const QColor EarlierColors[THistory::EarlierRuns] = {
    TPlotColors::Distinct[1], TPlotColors::Distinct[3], TPlotColors::Distinct[2],
    TPlotColors::Distinct[4], TPlotColors::Distinct[0], TPlotColors::Distinct[5],
    TPlotColors::Distinct[6]};
const QColor LeastColor = Qt::white;
// The legend's line of what all runs share: no run's colour.
const QColor SharedColor(0xD0, 0xD0, 0xD0);
// The slider moves the legend names of a run, the newest; the count of those before them first.
constexpr std::size_t LegendChanges = 3;
constexpr double LineHeight = PlotLineHeight;

// Room around the plot's area: left for the score axis's labels, above for its caption, below
// for the generations' labels and then the legend, a line a run, and a little on the right.
constexpr double ScoreLabelsWidth = 64;
constexpr double CaptionHeight = 16;
constexpr double RightMargin = 12;
constexpr double GenerationLabelsHeight = GenerationTitleDrop + 4;  // their labels and title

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
    if (&earlier[i] == newest) continue;
    const int mark = earlier[i].Mark();
    shown.push_back({&earlier[i], EarlierColors[mark >= 0 ? mark : static_cast<int>(i)]});
  }
  if (newest != nullptr) shown.push_back({newest, ScoreRed});
  // A run is shown from its first generation on.
  std::erase_if(shown, [](const TShownCourse& c) { return c.Course->Improvements().empty(); });
  return shown;
}

// The newest run's least possible scores are drawn where the first is above 0.
bool LeastShown(const THistory& history) {
  const TCourse* newest = history.Newest();
  return newest != nullptr && !newest->LeastScores().empty() &&
         newest->LeastScores().front().Score > 0;
}

// The step line of a course: flat while the best score holds, straight down where it falls,
// its corners on pixel centres, so that a drop of less than a pixel hangs no spur under it.
// Where many improvements fall within one pixel column only the lowest counts, so a line has
// at most two points a column, however long the run; the improvements of a column are passed
// over without reading each, as their generations are in order.
TPlotLine StepLine(const TCourse& course, const TPlotScales& scales, const QColor& color) {
  TPlotLine line{{}, color, false, PlotLineWidth};
  const auto& improvements = course.Improvements();
  const auto point = [&](double column, long long score) {
    const QPointF p(column + 0.5, std::round(scales.Y(score)) + 0.5);
    auto& points = line.Points;
    if (!points.empty() && points.back() == p) return;
    // Three points in a row on one line: the middle one goes.
    if (points.size() >= 2) {
      const QPointF& a = points[points.size() - 2];
      const QPointF& b = points.back();
      if ((a.x() == b.x() && b.x() == p.x()) || (a.y() == b.y() && b.y() == p.y())) {
        points.back() = p;
        return;
      }
    }
    points.push_back(p);
  };
  long long score = improvements.front().Score;
  for (auto step = improvements.begin(); step != improvements.end();) {
    const double column = std::floor(scales.X(step->Generation));
    const auto inColumn = [&](const TImprovement& i) {
      return std::floor(scales.X(i.Generation)) <= column;
    };
    // Galloping from the step, then halving: a column holds few improvements near each other.
    std::ptrdiff_t reach = 1;
    while (reach < improvements.end() - step && inColumn(step[reach])) reach *= 2;
    const auto next = std::partition_point(
        step + reach / 2, step + std::min(reach, improvements.end() - step), inColumn);
    point(column, score);
    score = (next - 1)->Score;
    point(column, score);
    step = next;
  }
  point(std::floor(scales.X(course.LastGeneration())), score);
  return line;
}

// The spread panel under the scores, on the same generations: the shown run's spread as a line
// in the run's colour over a linear axis from 0 to a little above its highest; its title at the
// right, clear of the stop line's caption at the left.
void AddSpreadPanel(TFigure& figure, const TPlotScales& s, const TCourse& run,
                    const QColor& color) {
  const TPlotFrame panel{s.Left, s.SpreadTop, s.Right, s.AxisBottom};
  AddFrame(figure, panel);
  const auto y = [&](double spread) {
    return panel.Bottom - (panel.Bottom - panel.Top) * spread / s.SpreadTopValue;
  };
  const auto decimal = [](double value) {
    return QString::number(value, 'f', 2).replace('.', ',');
  };
  AddValueTicks(figure, panel, {{y(0), "0"}, {y(s.SpreadTopValue), decimal(s.SpreadTopValue)}});
  figure.Texts.push_back({{s.Right, panel.Top - 5},
                          TPlotText::End,
                          "Streuung der Generation (Anteil der Felddiagonale)",
                          TPlotColors::Text});
  TPlotLine line{{}, color, false, PlotLineWidth};
  for (const TSpreadPoint& p : run.Spreads()) {
    if (p.Generation > s.LastGeneration) break;
    line.Points.emplace_back(s.X(p.Generation), y(p.Spread));
  }
  figure.Lines.push_back(std::move(line));
}

void AddAxes(TFigure& figure, const TPlotScales& s) {
  // Score ticks at round numbers, and 0 at the bottom where the axis reaches it.
  const double decadePixels = (s.Y(1) - s.Y(10));
  const long long firstScore = std::max(1LL, s.BottomScore);
  std::vector<long long> scores =
      LogTickValues(firstScore, s.TopScore, LogTicks(decadePixels, LineHeight + 1));
  // Scores close together may hold no round number: then the ends are marked.
  if (scores.size() < 2) scores = {firstScore, s.TopScore};
  std::vector<TTick> scoreTicks;
  for (const long long score : scores) scoreTicks.push_back({s.Y(score), GermanNumber(score)});
  AddValueTicks(figure, s, scoreTicks);
  if (s.BottomScore == 0) AddValueLabel(figure, s, {s.Bottom, "0"});
  // Generation ticks at round numbers, starting from the first generation.
  constexpr double LabelGap = 70;
  std::vector<long long> generations;
  if (s.LogGenerations) {
    const double decade = s.X(10) - s.X(1);
    generations = LogTickValues(1, s.LastGeneration, LogTicks(decade, LabelGap));
  } else {
    const long long step = LinearTickStep(s.LastGeneration - 1, s.Right - s.Left, LabelGap);
    for (long long g = step; g <= s.LastGeneration; g += step) generations.push_back(g);
  }
  std::vector<TTick> generationTicks;
  for (const long long g : generations) generationTicks.push_back({s.X(g), GermanNumber(g)});
  // The generations' grid up each panel, clear of the spread's title between them, and their
  // labels under the lowest.
  if (s.SpreadTop > 0) {
    for (const TTick& tick : generationTicks) {
      figure.Lines.push_back({{{tick.At, s.Top}, {tick.At, s.Bottom}}, TPlotColors::Grid});
    }
  }
  const TPlotFrame axis{s.Left, s.SpreadTop > 0 ? s.SpreadTop : s.Top, s.Right, s.AxisBottom};
  AddGenerationTicks(figure, axis, generationTicks);
  AddFrame(figure, s);
  AddValueTitle(figure, s, "min. Überlagerungsfläche je Generation (px²)");
  AddGenerationTitle(figure, axis, s.LogGenerations);
}

// What the legend says of a run: its sliders and its start state, but those every run shown
// shares, which it says once above them.
struct TSettingParts {
  TSliderParts Sliders;
  bool Start = true;

  bool Any() const { return Sliders.Any() || Start; }
  TSettingParts Others() const { return {Sliders.Others(), !Start}; }
};

QStringList SettingsWithUnits(const TCourse& run, const TSettingParts& parts) {
  QStringList said = SlidersWithUnits(run.Settings(), parts.Sliders);
  if (parts.Start) said << QString("Start %1").arg(run.StartState());
  return said;
}

// What every run of the legend has alike; nothing where it names one run, which is said whole.
TSettingParts SharedSettings(const std::vector<TLegendLine>& lines) {
  std::vector<TRunSettings> settings;
  std::set<std::uint32_t> starts;
  for (const TLegendLine& line : lines) {
    if (line.Kind != TLegendLine::Run) continue;
    settings.push_back(line.Course->Settings());
    starts.insert(line.Course->StartState());
  }
  return {SharedSliders(settings), settings.size() > 1 && starts.size() == 1};
}

// The caption of the least score the newest run can reach, as its legend line says it.
QString LeastCaption(const TCourse& newest) {
  QString caption = "kleinstmöglich " + GermanNumber(newest.LeastScore()) + " px²";
  for (const TLeastScore& bound : newest.LeastScores()) {
    if (bound.Score == 0) caption += " ab Generation " + GermanNumber(bound.Generation);
  }
  if (newest.LeastScore() > newest.StopScore()) {
    caption = "Dieser Lauf kann nicht von selbst enden: " + caption;
  }
  return caption;
}

// The legend below the plot, as the scales laid it out: what all runs share, then a run's line
// with what is its own and how it ended, and its sliders moved; last the lines that are no
// run's, each beside its sample, so that no caption stands over the data.
void AddLegend(TFigure& figure, const TPlotScales& s, const TCourse* chosenRun,
               const TCourse* current, const TCourse& newest) {
  const QFontMetricsF metrics(TahomaOfHeight(PlotFontPixels));
  const double textLeft = LegendTextLeft(s);
  const TSettingParts shared = SharedSettings(s.Legend());
  const TSettingParts own = shared.Others();
  double baseline = s.AxisBottom + GenerationLabelsHeight + LineHeight;
  // Setting a text costs: it is measured for its width only where something follows it.
  const auto add = [&](double left, QString text, const QColor& color) {
    text = metrics.elidedText(text, Qt::ElideRight, s.Right - left);
    figure.Texts.push_back({{left, baseline}, TPlotText::Start, text, ReadableOnBlack(color)});
  };
  for (const TLegendLine& line : s.Legend()) {
    switch (line.Kind) {
      case TLegendLine::Shared:
        add(textLeft, "Alle: " + SettingsWithUnits(newest, shared).join(", "), line.Color);
        break;
      case TLegendLine::Changes:
        add(textLeft, ChangeTexts(*line.Course, LegendChanges).join("; "), line.Color);
        break;
      case TLegendLine::Run: {
        AddLegendSample(figure, s, baseline, line.Color, false);
        const QStringList settings = SettingsWithUnits(*line.Course, own);
        add(textLeft,
            (line.Course == chosenRun ? "» " : "") + settings.join(", ") +
                (settings.isEmpty() ? "" : ": ") + "beste " +
                GermanNumber(line.Course->BestScore()) + " px², " +
                EndText(*line.Course, line.Course == current),
            line.Color);
        break;
      }
      case TLegendLine::Bounds: {
        // The stop's sample and caption, then the least score's beside them.
        double left = s.Left;
        if (s.StopShown) {
          AddLegendSample(figure, TPlotFrame{left, s.Top, s.Right, s.Bottom}, baseline,
                          TPlotColors::Stop, false);
          const QString stop = StopCaption(newest.StopScore());
          add(left + (textLeft - s.Left), stop, TPlotColors::StopText);
          left = textLeft + metrics.horizontalAdvance(stop) + 24;
        }
        if (s.LeastShown) {
          AddLegendSample(figure, TPlotFrame{left, s.Top, s.Right, s.Bottom}, baseline, LeastColor,
                          true);
          add(left + (textLeft - s.Left), LeastCaption(newest), LeastColor);
        }
        break;
      }
    }
    baseline += LineHeight;
  }
}

// The legend's lines: where more than one run is shown and they share a slider or their start,
// a line that says so once; then the newest run first, a line a run and a second for a run
// whose sliders were moved; then a line for where a run ends and the least score, where drawn.
std::vector<TLegendLine> LegendLines(const std::vector<TShownCourse>& shown, bool bounds) {
  std::vector<TLegendLine> lines;
  for (auto c = shown.rbegin(); c != shown.rend(); ++c) {
    lines.push_back({TLegendLine::Run, c->Course, c->Color});
    if (!c->Course->Changes().empty()) {
      lines.push_back({TLegendLine::Changes, c->Course, c->Color});
    }
  }
  if (SharedSettings(lines).Any()) {
    lines.insert(lines.begin(), {TLegendLine::Shared, nullptr, SharedColor});
  }
  if (bounds) lines.push_back({TLegendLine::Bounds, nullptr, TPlotColors::StopText});
  return lines;
}

// The room the legend's lines take below the generations' labels.
double LegendHeight(std::size_t lines) {
  return lines == 0 ? 0 : static_cast<double>(lines * LineHeight) + 4;
}

}  // namespace

TPlotScales::TPlotScales(const THistory& history, QSize size, bool logGenerations,
                         const TCourse* spreadOf)
    : TPlotFrame{ScoreLabelsWidth, CaptionHeight, size.width() - RightMargin, 0},
      LogGenerations(logGenerations) {
  const std::vector<TShownCourse> shown = ShownCourses(history);
  LastGeneration = 2;  // a run of one generation still spans the axis
  long long highest = 1;
  long long lowest = std::numeric_limits<long long>::max();
  for (const TShownCourse& c : shown) {
    LastGeneration = std::max(LastGeneration, c.Course->LastGeneration());
    highest = std::max<long long>(highest, c.Course->Improvements().front().Score);
    lowest = std::min<long long>(lowest, c.Course->BestScore());
  }
  // A bound of 0, which a size moved down can give, is said, not drawn: the axis stays where
  // the scores are.
  LeastShown = ::LeastShown(history);
  if (LeastShown) {
    for (const TLeastScore& bound : history.Newest()->LeastScores()) {
      if (bound.Score > 0) lowest = std::min<long long>(lowest, bound.Score);
    }
  }
  // A little room above the highest and below the lowest.
  TopScore = highest + highest / 10 + 1;
  BottomScore = lowest <= 1 ? 0 : std::max(1LL, lowest * 4 / 5);
  if (const TCourse* newest = history.Newest()) {
    StopShown = newest->StopScore() >= BottomScore && newest->StopScore() <= TopScore;
  }

  FLegend = LegendLines(shown, StopShown || LeastShown);
  Bottom = size.height() - GenerationLabelsHeight - LegendHeight(FLegend.size());
  AxisBottom = Bottom;
  // The spread's panel takes a quarter of the plot's height, below the scores.
  if (spreadOf != nullptr && spreadOf->Spreads().size() > 1) {
    float most = 0;
    for (const TSpreadPoint& p : spreadOf->Spreads()) most = std::max(most, p.Spread);
    SpreadTopValue = std::max(0.01, std::ceil(most * 1.1 * 100) / 100);
    SpreadTop = Bottom - std::max(40.0, (Bottom - Top) / 4);
    Bottom = SpreadTop - LineHeight - 4;  // room for the panel's title between them
  }
  // 0 lies at the bottom, 1 a label's height above it.
  const double lowestY = BottomScore == 0 ? Bottom - 12 : Bottom;
  FScores = TLogScale(std::log10(static_cast<double>(std::max(1LL, BottomScore))),
                      std::log10(static_cast<double>(TopScore)), lowestY, Top, Bottom);
  const double last = static_cast<double>(LastGeneration);
  FLogGenerations = TLogScale(0, std::log10(last), Left, Right, Left);
  FLinearGenerations = TLinearScale(1, last, Left, Right);
}

double TPlotScales::X(long long generation) const {
  const double g = static_cast<double>(generation);
  return LogGenerations ? FLogGenerations.Pixel(g) : FLinearGenerations.Pixel(g);
}

double TPlotScales::Y(long long score) const { return FScores.Pixel(static_cast<double>(score)); }

long long TPlotScales::GenerationAt(double x) const {
  const double g = LogGenerations ? FLogGenerations.ValueAt(x) : FLinearGenerations.ValueAt(x);
  return std::clamp(std::llround(g), 1LL, LastGeneration);
}

const TCourse* TPlotScales::LegendRunAt(double y) const {
  // A legend line's text stands on its baseline, LineHeight below the one before.
  const double row = std::floor((y - AxisBottom - GenerationLabelsHeight - 3) / LineHeight);
  if (row < 0 || row >= static_cast<double>(FLegend.size())) return nullptr;
  const TLegendLine& line = FLegend[static_cast<std::size_t>(row)];
  return line.Kind == TLegendLine::Run || line.Kind == TLegendLine::Changes ? line.Course : nullptr;
}

TFigure CourseFigure(const THistory& history, QSize size, std::optional<TImprovement> selected,
                     const TCourse* chosenRun, bool logGenerations) {
  TFigure figure{size, {}, {}, {}, {}};
  const std::vector<TShownCourse> shown = ShownCourses(history);
  // Before the first run there is nothing to scale an axis to.
  if (shown.empty()) return figure;
  const TCourse* spreadRun = chosenRun != nullptr ? chosenRun : history.Newest();
  const TPlotScales s(history, size, logGenerations, spreadRun);
  AddAxes(figure, s);

  // The stop line where it lies within the scores shown, and the least score the newest run can
  // reach where it is above 0; their captions in the legend.
  const TCourse* newest = history.Newest();
  if (s.StopShown) AddStopLine(figure, s, s.Y(newest->StopScore()));
  if (s.LeastShown) {
    // A step down wherever a smaller size read lowered the bound.
    std::vector<std::pair<double, double>> bounds;
    std::optional<long long> zeroFrom;  // where the bound fell to 0
    for (const TLeastScore& bound : newest->LeastScores()) {
      if (bound.Score == 0) {
        zeroFrom = bound.Generation;
        break;
      }
      bounds.emplace_back(s.X(std::min(bound.Generation, s.LastGeneration)), s.Y(bound.Score));
    }
    const std::optional<double> endX =
        zeroFrom ? std::optional(s.X(std::min(*zeroFrom, s.LastGeneration))) : std::nullopt;
    AddLeastLine(figure, s, bounds, LeastColor, endX);
  }

  // The courses, the newest on top.
  for (const TShownCourse& c : shown) figure.Lines.push_back(StepLine(*c.Course, s, c.Color));
  // The spread of the chosen run, in its panel under them.
  if (s.SpreadTop > 0) {
    const auto own = std::find_if(shown.begin(), shown.end(),
                                  [&](const TShownCourse& c) { return c.Course == spreadRun; });
    AddSpreadPanel(figure, s, *spreadRun, own != shown.end() ? own->Color : ScoreRed);
  }
  AddLegend(figure, s, chosenRun, history.Current(), *newest);

  if (selected) figure.Mark = QPointF(s.X(selected->Generation), s.Y(selected->Score));
  return figure;
}

std::vector<const TCourse*> LegendRuns(const THistory& history) {
  std::vector<const TCourse*> runs;
  const std::vector<TShownCourse> shown = ShownCourses(history);
  for (auto c = shown.rbegin(); c != shown.rend(); ++c) runs.push_back(c->Course);
  return runs;
}

QString SettingsText(const TCourse& course, QString (*number)(long long)) {
  const TRunSettings& r = course.Settings();
  return QString("%1, Größe %2, Variation %3, Mutation %4, Start %5: beste %6")
      .arg(Counted(r.Count, "Rechteck", "Rechtecke", number))
      .arg(r.Size)
      .arg(r.Variation)
      .arg(r.Mutation)
      .arg(course.StartState())
      .arg(number(course.BestScore()));
}

QString EndText(const TCourse& course, bool current, QString (*number)(long long)) {
  const QString generations =
      Counted(course.LastGeneration(), "Generation", "Generationen", number);
  if (course.BestScore() <= course.StopScore()) return "Ende nach " + generations;
  return (current ? "bisher " : "nach ") + generations + (current ? "" : " nicht beendet");
}

QStringList ChangeTexts(const TCourse& course, std::size_t newest, const char* moved,
                        QString (*number)(long long)) {
  QStringList texts;
  const auto& changes = course.Changes();
  const std::size_t first = changes.size() > newest ? changes.size() - newest : 0;
  if (first > 0) {
    texts << Counted(static_cast<long long>(first), "frühere Änderung", "frühere Änderungen",
                     number);
  }
  for (std::size_t k = first; k < changes.size(); ++k) {
    const TRunSettings& before = k == 0 ? course.Settings() : changes[k - 1].Settings;
    const TRunSettings& after = changes[k].Settings;
    QStringList sliders;
    const auto add = [&](const char* name, int from, int to) {
      if (from != to) sliders << QString(moved).arg(name).arg(from).arg(to);
    };
    add("Größe", before.Size, after.Size);
    add("Variation", before.Variation, after.Variation);
    add("Mutation", before.Mutation, after.Mutation);
    texts << sliders.join(", ") + " ab Generation " + number(changes[k].Generation);
  }
  return texts;
}
