#include "experiment/experiment_plot.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int Width = 640;
constexpr int PlotHeight = 360;  // the plot with its axes' labels; the legend goes below
constexpr double LineHeight = 12;
constexpr double Left = 64, Top = 20, Right = Width - 28, Bottom = PlotHeight - 30;

// Past the eight distinct colours they come round again, dashed.
constexpr std::size_t ColorCount = std::size(TPlotColors::Distinct);

QColor ColorOf(std::size_t setting) { return TPlotColors::Distinct[setting % ColorCount]; }
bool DashedOf(std::size_t setting) { return setting / ColorCount % 2 == 1; }

// The generations from 1 to Last on a logarithmic axis between Left and Right.
class TGenerationAxis {
 public:
  explicit TGenerationAxis(long long last) : FLog(std::log10(std::max<double>(10, last))) {}
  double X(double g) const { return Left + (Right - Left) * std::log10(g) / FLog; }
  long long GenerationAt(double x) const {
    return std::llround(std::pow(10.0, (x - Left) / (Right - Left) * FLog));
  }
  void Draw(TCourseFigure& figure) const {
    for (long long g = 1; std::log10(static_cast<double>(g)) <= FLog + 1e-9; g *= 10) {
      const double x = X(static_cast<double>(g));
      figure.Lines.push_back({{{x, Top}, {x, Bottom}}, TPlotColors::Grid});
      figure.Texts.push_back(
          {{x, Bottom + 14}, TPlotText::Middle, GermanNumber(g), TPlotColors::Text});
    }
    figure.Texts.push_back(
        {{Right, Bottom + 27}, TPlotText::End, "Generation (logarithmisch)", TPlotColors::Text});
  }

 private:
  double FLog;
};

long long LastGeneration(const TExperimentRuns& runs) {
  long long last = 10;
  for (const auto& [key, course] : runs.Courses) last = std::max(last, course.LastGeneration);
  return last;
}

// A figure with its legend below the plot: a line in the setting's colour and its name.
TCourseFigure FigureWithLegend(const TExperimentRuns& runs, const QString& caption) {
  TCourseFigure figure;
  const auto settings = runs.Summaries.size();
  figure.Size = QSize(Width, PlotHeight + static_cast<int>(LineHeight * settings) + 8);
  figure.Texts.push_back({{Left, Top - 6}, TPlotText::Start, caption, TPlotColors::Text});
  for (std::size_t s = 0; s < settings; ++s) {
    const TSettingSummary& m = runs.Summaries[s];
    const double y = PlotHeight + LineHeight * static_cast<double>(s + 1);
    figure.Lines.push_back({{{Left, y - 4}, {Left + 24, y - 4}}, ColorOf(s), DashedOf(s), 2});
    QString text = QString("%1 Rechtecke, Größe %2, Variation %3, Mutation %4: %5 von %6 beendet")
                       .arg(m.Settings.Count)
                       .arg(m.Settings.Size)
                       .arg(m.Settings.Variation)
                       .arg(m.Settings.Mutation)
                       .arg(m.Ended)
                       .arg(m.Runs);
    if (m.LeastScore > 0) text += ", kleinstmöglich " + GermanNumber(m.LeastScore);
    figure.Texts.push_back({{Left + 30, y}, TPlotText::Start, text, TPlotColors::Text});
  }
  return figure;
}

void DrawFrame(TCourseFigure& figure) {
  figure.Lines.push_back({{{Left, Top}, {Left, Bottom}, {Right, Bottom}}, TPlotColors::Axis});
}

// Each pixel column's generation, once each, from the first to the last.
std::vector<long long> ColumnGenerations(const TGenerationAxis& axis, long long last) {
  std::vector<long long> generations;
  for (double x = Left; x <= Right; x += 1) {
    const long long g = std::clamp(axis.GenerationAt(x), 1LL, last);
    if (generations.empty() || g > generations.back()) generations.push_back(g);
  }
  return generations;
}

}  // namespace

TCourseFigure MedianCourseFigure(const TExperimentRuns& runs) {
  TCourseFigure figure = FigureWithLegend(
      runs, "Kleinste Überlagerungsfläche je Generation: Median und 25–75 % der Läufe");
  const long long last = LastGeneration(runs);
  const TGenerationAxis axis(last);
  const std::vector<long long> columns = ColumnGenerations(axis, last);

  // Per setting and column, the quartiles of the runs' best scores by then.
  struct TQuartiles {
    std::vector<double> Low, Median, High;
  };
  std::vector<TQuartiles> quartiles(runs.Summaries.size());
  double lowest = StopScore, highest = 10;
  for (std::size_t s = 0; s < runs.Summaries.size(); ++s) {
    std::vector<const TRunCourse*> courses;
    for (const auto& [key, course] : runs.Courses) {
      if (key.Setting == static_cast<int>(s)) courses.push_back(&course);
    }
    if (courses.empty()) continue;
    std::vector<double> scores(courses.size());
    for (const long long g : columns) {
      for (std::size_t r = 0; r < courses.size(); ++r) scores[r] = courses[r]->BestAt(g);
      std::sort(scores.begin(), scores.end());
      quartiles[s].Low.push_back(Quantile(scores, 0.25));
      quartiles[s].Median.push_back(Quantile(scores, 0.5));
      quartiles[s].High.push_back(Quantile(scores, 0.75));
    }
    highest = std::max(highest, quartiles[s].High.front());
    lowest = std::min(lowest, quartiles[s].Low.back());
    if (runs.Summaries[s].LeastScore > 0) {
      lowest = std::min(lowest, static_cast<double>(runs.Summaries[s].LeastScore));
    }
  }
  // The score axis from the decade below the lowest score shown to the highest first score;
  // 0 lies at the bottom, a label's height under the lowest decade.
  const double bottomLog = std::floor(std::log10(std::max(1.0, lowest)));
  const double topLog = std::max(bottomLog + 1, std::log10(highest));
  const double lowestY = Bottom - 12;
  const auto y = [&](double score) {
    if (score <= 0) return Bottom;
    const double at =
        lowestY - (lowestY - Top) * (std::log10(score) - bottomLog) / (topLog - bottomLog);
    return std::min(at, Bottom);
  };
  for (double decade = bottomLog; decade <= topLog + 1e-9; decade += 1) {
    const double score = std::pow(10.0, decade);
    figure.Lines.push_back({{{Left, y(score)}, {Right, y(score)}}, TPlotColors::Grid});
    figure.Texts.push_back({{Left - 4, y(score) + 4},
                            TPlotText::End,
                            GermanNumber(std::llround(score)),
                            TPlotColors::Text});
  }
  figure.Texts.push_back({{Left - 4, Bottom + 4}, TPlotText::End, "0", TPlotColors::Text});
  axis.Draw(figure);
  figure.Lines.push_back({{{Left, y(StopScore)}, {Right, y(StopScore)}}, TPlotColors::Stop});
  figure.Texts.push_back(
      {{Left + 4, y(StopScore) + 12}, TPlotText::Start, "Ende bei 100", TPlotColors::Stop});

  for (std::size_t s = 0; s < runs.Summaries.size(); ++s) {
    const TQuartiles& q = quartiles[s];
    if (q.Median.empty()) continue;
    QColor bandColor = ColorOf(s);
    bandColor.setAlpha(0x30);
    TPlotArea band{{}, bandColor};
    TPlotLine median{{}, ColorOf(s), DashedOf(s), 2};
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const double x = axis.X(static_cast<double>(columns[c]));
      band.Points.emplace_back(x, y(q.Low[c]));
      median.Points.emplace_back(x, y(q.Median[c]));
    }
    for (std::size_t c = columns.size(); c-- > 0;) {
      band.Points.emplace_back(axis.X(static_cast<double>(columns[c])), y(q.High[c]));
    }
    figure.Areas.push_back(std::move(band));
    figure.Lines.push_back(std::move(median));
    if (runs.Summaries[s].LeastScore > 0) {
      const double least = y(static_cast<double>(runs.Summaries[s].LeastScore));
      figure.Lines.push_back({{{Left, least}, {Right, least}}, ColorOf(s), true});
    }
  }
  DrawFrame(figure);
  return figure;
}

TCourseFigure EndedShareFigure(const TExperimentRuns& runs) {
  TCourseFigure figure =
      FigureWithLegend(runs, "Anteil der Läufe, die bis zur Generation beendet waren");
  const long long last = LastGeneration(runs);
  const TGenerationAxis axis(last);
  const auto y = [](double share) { return Bottom - (Bottom - Top) * share; };
  for (int percent = 0; percent <= 100; percent += 20) {
    const double at = y(percent / 100.0);
    figure.Lines.push_back({{{Left, at}, {Right, at}}, TPlotColors::Grid});
    figure.Texts.push_back(
        {{Left - 4, at + 4}, TPlotText::End, QString("%1 %").arg(percent), TPlotColors::Text});
  }
  axis.Draw(figure);
  for (std::size_t s = 0; s < runs.Summaries.size(); ++s) {
    std::vector<long long> ended;
    int count = 0;
    for (const TRunRecord& run : runs.Records) {
      if (run.Key.Setting != static_cast<int>(s)) continue;
      ++count;
      if (run.Ended) ended.push_back(run.Generations);
    }
    if (count == 0) continue;
    std::sort(ended.begin(), ended.end());
    TPlotLine line{{{Left, y(0)}}, ColorOf(s), DashedOf(s), 2};
    double share = 0;
    for (std::size_t k = 0; k < ended.size(); ++k) {
      if (k + 1 < ended.size() && ended[k + 1] == ended[k]) continue;
      const double x = axis.X(static_cast<double>(ended[k]));
      line.Points.emplace_back(x, y(share));
      share = static_cast<double>(k + 1) / count;
      line.Points.emplace_back(x, y(share));
    }
    line.Points.emplace_back(Right, y(share));
    figure.Lines.push_back(std::move(line));
  }
  DrawFrame(figure);
  return figure;
}
