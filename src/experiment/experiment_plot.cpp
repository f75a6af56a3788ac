#include "experiment/experiment_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include <QFontMetricsF>

#include "output/fonts.h"
#include "output/german_number.h"
#include "output/plot/elements.h"
#include "output/plot/scales.h"

namespace {

constexpr int Width = 640;
constexpr int PlotHeight = 360;  // the plot with its axes' labels; the legend goes below
constexpr double LineHeight = PlotLineHeight;
constexpr TPlotFrame Frame{64, 20, Width - 28, PlotHeight - 30};

// Past the eight distinct colours they come round again, dashed.
constexpr std::size_t ColorCount = std::size(TPlotColors::Distinct);

QColor ColorOf(std::size_t setting) { return TPlotColors::Distinct[setting % ColorCount]; }
bool DashedOf(std::size_t setting) { return setting / ColorCount % 2 == 1; }

long long LastGeneration(const TExperimentRuns& runs) {
  long long last = 10;
  for (const auto& [key, course] : runs.Courses) last = std::max(last, course.LastGeneration);
  return last;
}

// The generations from first (1, or a decade) to the last on a logarithmic axis across the plot.
TLogScale GenerationScale(long long last, long long first = 1) {
  return TLogScale(std::log10(static_cast<double>(first)), std::log10(static_cast<double>(last)),
                   Frame.Left, Frame.Right, Frame.Left);
}

// The generations marked at round numbers, 2 and 5 between the decades where there is room,
// and the axis's title.
void AddGenerationAxis(TFigure& figure, const TLogScale& axis, long long last,
                       long long first = 1) {
  const double decade =
      axis.Pixel(static_cast<double>(first) * 10) - axis.Pixel(static_cast<double>(first));
  std::vector<TTick> ticks;
  for (const long long g : LogTickValues(first, last, LogTicks(decade, 48))) {
    ticks.push_back({axis.Pixel(static_cast<double>(g)), GermanNumber(g)});
  }
  AddGenerationTicks(figure, Frame, ticks);
  AddGenerationTitle(figure, Frame, true);
}

// The sliders every setting has alike, where there are several.
TSliderParts SharedSliders(const TExperimentRuns& runs) {
  std::vector<TRunSettings> settings;
  for (const TSettingSummary& m : runs.Summaries) settings.push_back(m.Settings);
  return SharedSliders(settings);
}

// The legend's line of what all settings share, where they share any: "Alle: 15 Rechtecke, ...".
std::vector<QString> SharedLegend(const TExperimentRuns& runs) {
  const TSliderParts shared = SharedSliders(runs);
  if (!shared.Any()) return {};
  return {"Alle: " + SlidersWithUnits(runs.Summaries.front().Settings, shared).join(", ")};
}

// A setting as the legend names it: what is its own, how many of its runs ended, and its least
// score where above 0.
QString SettingLegend(const TExperimentRuns& runs, std::size_t setting) {
  const TSettingSummary& m = runs.Summaries[setting];
  const QStringList sliders = SlidersWithUnits(m.Settings, SharedSliders(runs).Others());
  QString text =
      sliders.join(", ") + (sliders.isEmpty() ? "" : ": ") +
      (m.Ended == 0 && m.Runs > 0 ? QString("keiner von %1 beendet").arg(m.Runs)
                                  : QString("%1 von %2 beendet").arg(m.Ended).arg(m.Runs));
  if (m.LeastScore > 0) text += ", kleinstmöglich " + GermanNumber(m.LeastScore) + " px²";
  return text;
}

// The legend's line of the stop line on baseline y: its sample and its caption.
void AddStopLegend(TFigure& figure, double y, int stopScore) {
  AddLegendSample(figure, Frame, y, TPlotColors::Stop, false);
  figure.Texts.push_back({{LegendTextLeft(Frame), y},
                          TPlotText::Start,
                          StopCaption(stopScore),
                          TPlotColors::StopText});
}

// A figure with its legend below the plot: what all settings share, said once where there are
// several; a line in each setting's colour with what is its own and how many of its runs ended;
// and where given, the stop line's caption beside its sample.
TFigure FigureWithLegend(const TExperimentRuns& runs, const QString& caption,
                         std::optional<int> stopLine = std::nullopt) {
  TFigure figure;
  const auto settings = runs.Summaries.size();
  const std::vector<QString> shared = SharedLegend(runs);
  const std::size_t lines = settings + shared.size() + (stopLine ? 1 : 0);
  figure.Size = QSize(Width, PlotHeight + static_cast<int>(LineHeight * lines) + 8);
  AddValueTitle(figure, Frame, caption);
  double y = PlotHeight + LineHeight;
  for (const QString& line : shared) {
    figure.Texts.push_back({{LegendTextLeft(Frame), y}, TPlotText::Start, line, TPlotColors::Text});
    y += LineHeight;
  }
  for (std::size_t s = 0; s < settings; ++s, y += LineHeight) {
    AddLegendSample(figure, Frame, y, ColorOf(s), DashedOf(s));
    figure.Texts.push_back(
        {{LegendTextLeft(Frame), y}, TPlotText::Start, SettingLegend(runs, s), TPlotColors::Text});
  }
  if (stopLine) AddStopLegend(figure, y, *stopLine);
  return figure;
}

// Each pixel column's generation, once each, from the first to the last.
std::vector<long long> ColumnGenerations(const TLogScale& axis, long long last) {
  std::vector<long long> generations;
  for (double x = Frame.Left; x <= Frame.Right; x += 1) {
    const long long g = std::clamp(std::llround(axis.ValueAt(x)), 1LL, last);
    if (generations.empty() || g > generations.back()) generations.push_back(g);
  }
  return generations;
}

}  // namespace

namespace {

// More settings than this and their lines no longer stay apart in one plot: each gets a small
// panel of its own, on the same axes.
constexpr std::size_t SettingsInOnePlot = 5;
constexpr int PanelColumns = 3;
constexpr double PanelHeight = 84, PanelGap = 10;

// The scores from the decade below the lowest shown (a quartile or a least score) to the highest
// first score, as logarithms.
std::pair<double, double> ScoreRange(const TExperimentRuns& runs,
                                     const std::vector<TQuartiles>& quartiles) {
  double lowest = runs.Target, highest = 10;
  for (std::size_t s = 0; s < runs.Summaries.size(); ++s) {
    if (quartiles[s].Median.empty()) continue;
    highest = std::max(highest, quartiles[s].High.front());
    lowest = std::min(lowest, quartiles[s].Low.back());
    if (runs.Summaries[s].LeastScore > 0) {
      lowest = std::min(lowest, static_cast<double>(runs.Summaries[s].LeastScore));
    }
  }
  const double bottomLog = std::floor(std::log10(std::max(1.0, lowest)));
  return {bottomLog, std::max(bottomLog + 1, std::log10(highest))};
}

// One plot's axes, a setting's courses in it, or every setting's: its round scores and
// generations marked (labelled where asked), the stop line, each setting's median with its
// quartiles as thin lines of its colour (bands of several settings would blend into one mass
// where they overlap, lines stay apart), and its least score where above 0.
void AddCoursePlot(TFigure& figure, const TPlotFrame& frame, const TExperimentRuns& runs,
                   const TQuartileSeries& series, std::pair<double, double> range,
                   const std::vector<std::size_t>& settings, bool scoreLabels,
                   bool generationLabels) {
  const long long last = LastGeneration(runs);
  const TLogScale axis(0, std::log10(static_cast<double>(last)), frame.Left, frame.Right,
                       frame.Left);
  const auto [bottomLog, topLog] = range;
  // 0 lies at the bottom, a label's height under the lowest decade.
  const TLogScale scores(bottomLog, topLog, frame.Bottom - 12, frame.Top, frame.Bottom);
  const auto y = [&](double score) { return scores.Pixel(score); };
  const auto topScore = static_cast<long long>(std::floor(std::pow(10.0, topLog + 1e-9)));
  const auto bottomScore = std::llround(std::pow(10.0, bottomLog));
  const double decade = y(static_cast<double>(bottomScore)) - y(10.0 * bottomScore);
  std::vector<TTick> marked;
  for (const long long score :
       LogTickValues(bottomScore, topScore, LogTicks(decade, LineHeight + 2))) {
    marked.push_back({y(static_cast<double>(score)), GermanNumber(score)});
  }
  const double generationDecade = axis.Pixel(10) - axis.Pixel(1);
  std::vector<TTick> generations;
  for (const long long g : LogTickValues(1, last, LogTicks(generationDecade, 48))) {
    generations.push_back({axis.Pixel(static_cast<double>(g)), GermanNumber(g)});
  }
  if (scoreLabels) {
    AddValueTicks(figure, frame, marked);
    AddValueLabel(figure, frame, {frame.Bottom, "0"});
  } else {
    for (const TTick& tick : marked) {
      figure.Lines.push_back({{{frame.Left, tick.At}, {frame.Right, tick.At}}, TPlotColors::Grid});
    }
  }
  if (generationLabels) {
    AddGenerationTicks(figure, frame, generations);
  } else {
    for (const TTick& tick : generations) {
      figure.Lines.push_back({{{tick.At, frame.Top}, {tick.At, frame.Bottom}}, TPlotColors::Grid});
    }
  }
  AddStopLine(figure, frame, y(runs.Target));
  const std::vector<long long>& columns = series.Generations;
  for (const std::size_t s : settings) {
    const TQuartiles& q = series.Settings[s];
    if (q.Median.empty()) continue;
    TPlotLine low{{}, ColorOf(s), DashedOf(s), 1}, high{{}, ColorOf(s), DashedOf(s), 1};
    TPlotLine median{{}, ColorOf(s), DashedOf(s), PlotLineWidth};
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const double x = axis.Pixel(static_cast<double>(columns[c]));
      low.Points.emplace_back(x, y(q.Low[c]));
      high.Points.emplace_back(x, y(q.High[c]));
      median.Points.emplace_back(x, y(q.Median[c]));
    }
    figure.Lines.push_back(std::move(low));
    figure.Lines.push_back(std::move(high));
    figure.Lines.push_back(std::move(median));
    if (runs.Summaries[s].LeastScore > 0) {
      const double least = y(static_cast<double>(runs.Summaries[s].LeastScore));
      AddLeastLine(figure, frame, {{frame.Left, least}}, ColorOf(s));
    }
  }
  AddFrame(figure, frame);
}

constexpr const char* MedianCaption =
    "min. Überlagerungsfläche je Generation (px²): Median und 25–75 % der Läufe";

// A panel a setting, three abreast, each headed by what is its own and how many of its runs
// ended, of all ("9/10"); the scores labelled in the first column and the generations under the
// last row; the legend below says what all share, what the heads count, and where a run ends.
TFigure MedianPanelsFigure(const TExperimentRuns& runs, const TQuartileSeries& series) {
  const std::size_t settings = runs.Summaries.size();
  const auto rows = static_cast<int>((settings + PanelColumns - 1) / PanelColumns);
  const double panelWidth =
      (Frame.Right - Frame.Left - PanelGap * (PanelColumns - 1)) / PanelColumns;
  const double rowHeight = LineHeight + 2 + PanelHeight + PanelGap;
  const double plotsBottom = Frame.Top + rows * rowHeight - PanelGap;
  TFigure figure;
  std::vector<QString> legend = SharedLegend(runs);
  legend.push_back("Rechts über jedem Feld: beendete Läufe/alle Läufe der Einstellung");
  const double legendTop = plotsBottom + 30;
  figure.Size = QSize(Width, static_cast<int>(legendTop + LineHeight * (legend.size() + 1) + 8));
  AddValueTitle(figure, Frame, MedianCaption);
  const auto range = ScoreRange(runs, series.Settings);
  const QFontMetricsF metrics(TahomaOfHeight(PlotFontPixels));
  for (std::size_t s = 0; s < settings; ++s) {
    const int row = static_cast<int>(s) / PanelColumns, column = static_cast<int>(s) % PanelColumns;
    const double left = Frame.Left + column * (panelWidth + PanelGap);
    const double top = Frame.Top + row * rowHeight + LineHeight + 2;
    const TPlotFrame panel{left, top, left + panelWidth, top + PanelHeight};
    const bool lastRow = s + PanelColumns >= settings;
    AddCoursePlot(figure, panel, runs, series, range, {s}, column == 0, lastRow);
    // Headed by its own sliders at the left and its runs ended at the right.
    const TSettingSummary& m = runs.Summaries[s];
    const QString ended = QString("%1/%2").arg(m.Ended).arg(m.Runs);
    const double endedWidth = metrics.horizontalAdvance(ended);
    const QString own = SlidersWithUnits(m.Settings, SharedSliders(runs).Others()).join(", ");
    figure.Texts.push_back({{left, top - 4},
                            TPlotText::Start,
                            metrics.elidedText(own, Qt::ElideRight, panelWidth - endedWidth - 8),
                            ReadableOnBlack(ColorOf(s))});
    figure.Texts.push_back(
        {{panel.Right, top - 4}, TPlotText::End, ended, ReadableOnBlack(ColorOf(s))});
  }
  AddGenerationTitle(figure, TPlotFrame{Frame.Left, Frame.Top, Frame.Right, plotsBottom}, true);
  double y = legendTop + LineHeight;
  for (const QString& line : legend) {
    figure.Texts.push_back({{LegendTextLeft(Frame), y}, TPlotText::Start, line, TPlotColors::Text});
    y += LineHeight;
  }
  AddStopLegend(figure, y, runs.Target);
  return figure;
}

}  // namespace

TFigure MedianCourseFigure(const TExperimentRuns& runs, const TQuartileSeries& series) {
  if (runs.Summaries.size() > SettingsInOnePlot) return MedianPanelsFigure(runs, series);
  TFigure figure = FigureWithLegend(runs, MedianCaption, runs.Target);
  std::vector<std::size_t> all(runs.Summaries.size());
  std::iota(all.begin(), all.end(), 0);
  AddCoursePlot(figure, Frame, runs, series, ScoreRange(runs, series.Settings), all, true, true);
  AddGenerationTitle(figure, Frame, true);
  return figure;
}

// A setting's line ends in a mark: a dot where all its runs ended, a cross at the budget where
// some did not.
void AddEndMark(TFigure& figure, QPointF at, bool budgetRanOut, const QColor& color) {
  constexpr double R = 3.5;
  if (budgetRanOut) {
    figure.Lines.push_back({{at + QPointF(-R, -R), at + QPointF(R, R)}, color, false, 2});
    figure.Lines.push_back({{at + QPointF(-R, R), at + QPointF(R, -R)}, color, false, 2});
  } else {
    figure.Areas.push_back(
        {{at + QPointF(-R, -R), at + QPointF(R, -R), at + QPointF(R, R), at + QPointF(-R, R)},
         color});
  }
}

TFigure EndedShareFigure(const TExperimentRuns& runs, const TEndedSeries& series) {
  TFigure figure = FigureWithLegend(runs, "Anteil der Läufe, die bis zur Generation beendet waren");
  const long long last = LastGeneration(runs);
  // The axis begins at the decade of the first run's end, where there is one: before it every
  // line lies on 0 %. It spans a decade at least.
  long long firstEnd = 0;
  for (const std::vector<TEndedStep>& steps : series.Settings) {
    if (!steps.empty() && (firstEnd == 0 || steps.front().Generation < firstEnd)) {
      firstEnd = steps.front().Generation;
    }
  }
  const long long first =
      firstEnd == 0 ? 1
                    : std::min(std::max(1LL, last / 10),
                               std::llround(std::pow(
                                   10.0, std::floor(std::log10(static_cast<double>(firstEnd))))));
  const TLogScale axis = GenerationScale(last, first);
  const TLinearScale shares(0, 1, Frame.Bottom, Frame.Top);
  const auto y = [&](double share) { return shares.Pixel(share); };
  std::vector<TTick> ticks;
  for (int percent = 0; percent <= 100; percent += 20) {
    ticks.push_back({y(percent / 100.0), QString("%1 %").arg(percent)});
  }
  AddValueTicks(figure, Frame, ticks);
  AddGenerationAxis(figure, axis, last, first);
  for (std::size_t s = 0; s < runs.Summaries.size(); ++s) {
    // A setting of which no run ended has no line on the axis, where it would hide the axis and
    // the others: its legend line says so.
    if (series.Runs[s] == 0 || series.Settings[s].empty()) continue;
    TPlotLine line{{{Frame.Left, y(0)}}, ColorOf(s), DashedOf(s), PlotLineWidth};
    double share = 0;
    for (const TEndedStep& step : series.Settings[s]) {
      const double x = axis.Pixel(static_cast<double>(step.Generation));
      line.Points.emplace_back(x, y(share));
      share = static_cast<double>(step.Ended) / series.Runs[s];
      line.Points.emplace_back(x, y(share));
    }
    // Where every run ended the line ends with the last; else it holds to the budget.
    const bool budgetRanOut = series.Settings[s].back().Ended < series.Runs[s];
    if (budgetRanOut) line.Points.emplace_back(Frame.Right, y(share));
    const QPointF end = line.Points.back();
    figure.Lines.push_back(std::move(line));
    AddEndMark(figure, end, budgetRanOut, ColorOf(s));
  }
  AddFrame(figure, Frame);
  return figure;
}

TQuartileSeries MedianSeries(const TExperimentRuns& runs) {
  const long long last = LastGeneration(runs);
  TQuartileSeries series{ColumnGenerations(GenerationScale(last), last),
                         std::vector<TQuartiles>(runs.Summaries.size())};
  for (std::size_t s = 0; s < runs.Summaries.size(); ++s) {
    std::vector<const std::vector<TImprovement>*> courses;
    for (const auto& [key, course] : runs.Courses) {
      if (key.Setting == static_cast<int>(s)) courses.push_back(&course.Improvements);
    }
    if (courses.empty()) continue;
    // From one column to the next the runs' best scores are found by walking on through their
    // improvements, and their order is mended where a few runs improved, not sorted anew: a
    // comparison redraws this while its runs come in.
    const std::size_t n = courses.size();
    std::vector<std::size_t> passed(n, 0);  // each run's improvements up to the generation
    std::vector<int> best(n);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> scores(n);
    const auto byBest = [&](std::size_t a, std::size_t b) { return best[a] < best[b]; };
    for (const long long g : series.Generations) {
      std::size_t improved = 0;
      for (std::size_t r = 0; r < n; ++r) {
        const std::vector<TImprovement>& improvements = *courses[r];
        const std::size_t before = passed[r];
        while (passed[r] < improvements.size() && improvements[passed[r]].Generation <= g) {
          ++passed[r];
        }
        improved += passed[r] != before;
        best[r] = passed[r] == 0 ? improvements.front().Score : improvements[passed[r] - 1].Score;
      }
      // Where more than a few runs improved (in the first generations all do), each of them may
      // pass the others: sorting anew is then quicker.
      if (improved > 8) {
        std::sort(order.begin(), order.end(), byBest);
      } else if (improved > 0) {
        for (std::size_t i = 1; i < n; ++i) {
          for (std::size_t j = i; j > 0 && byBest(order[j], order[j - 1]); --j) {
            std::swap(order[j - 1], order[j]);
          }
        }
      }
      for (std::size_t k = 0; k < n; ++k) scores[k] = best[order[k]];
      series.Settings[s].Low.push_back(Quantile(scores, 0.25));
      series.Settings[s].Median.push_back(Quantile(scores, 0.5));
      series.Settings[s].High.push_back(Quantile(scores, 0.75));
    }
  }
  return series;
}

TEndedSeries EndedSeries(const TExperimentRuns& runs) {
  TEndedSeries series{std::vector<std::vector<TEndedStep>>(runs.Summaries.size()),
                      std::vector<int>(runs.Summaries.size(), 0)};
  for (std::size_t s = 0; s < runs.Summaries.size(); ++s) {
    std::vector<long long> ended;
    for (const TRunRecord& run : runs.Records) {
      if (run.Key.Setting != static_cast<int>(s)) continue;
      ++series.Runs[s];
      if (run.Ended) ended.push_back(run.Generations);
    }
    std::sort(ended.begin(), ended.end());
    for (std::size_t k = 0; k < ended.size(); ++k) {
      if (k + 1 < ended.size() && ended[k + 1] == ended[k]) continue;
      series.Settings[s].push_back({ended[k], static_cast<int>(k + 1)});
    }
  }
  return series;
}

namespace {

// A number as the CSV files write it: whole numbers without a point, others with what they need.
std::string CsvNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// The experiment's size in words, which ends each picture's sentence: "6 Einstellungen zu je 5
// Läufen, Generationen 1 bis 3.000".
std::string SizeInWords(const TExperimentRuns& runs) {
  int most = 0;
  for (const TSettingSummary& s : runs.Summaries) most = std::max(most, s.Runs);
  return std::to_string(runs.Summaries.size()) +
         (runs.Summaries.size() == 1 ? " Einstellung" : " Einstellungen") + " zu je " +
         std::to_string(most) + (most == 1 ? " Lauf" : " Läufen") + ", Generationen 1 bis " +
         GermanNumber(LastGeneration(runs)).toStdString();
}

}  // namespace

std::string MedianCourseCsv(const TQuartileSeries& series) {
  std::string csv = "setting,generation,q1,median,q3\n";
  for (std::size_t s = 0; s < series.Settings.size(); ++s) {
    const TQuartiles& q = series.Settings[s];
    for (std::size_t c = 0; c < q.Median.size(); ++c) {
      csv += std::to_string(s + 1) + "," + std::to_string(series.Generations[c]) + "," +
             CsvNumber(q.Low[c]) + "," + CsvNumber(q.Median[c]) + "," + CsvNumber(q.High[c]) + "\n";
    }
  }
  return csv;
}

std::string EndedShareCsv(const TEndedSeries& series) {
  std::string csv = "setting,generation,ended,runs,share\n";
  for (std::size_t s = 0; s < series.Settings.size(); ++s) {
    for (const TEndedStep& step : series.Settings[s]) {
      csv += std::to_string(s + 1) + "," + std::to_string(step.Generation) + "," +
             std::to_string(step.Ended) + "," + std::to_string(series.Runs[s]) + "," +
             CsvNumber(static_cast<double>(step.Ended) / series.Runs[s]) + "\n";
    }
  }
  return csv;
}

std::string MedianCourseSentence(const TExperimentRuns& runs) {
  return "Die kleinste Überlagerungsfläche über den Generationen, logarithmisch: je Einstellung "
         "der Median der Läufe als Linie und ihr erstes bis drittes Quartil als Band, die "
         "Linie bei 100 das Ende; " +
         SizeInWords(runs);
}

std::string EndedShareSentence(const TExperimentRuns& runs) {
  return "Der Anteil der Läufe, die bis zur Generation beendet waren, je Einstellung eine "
         "Stufenlinie von 0 bis 100 %; " +
         SizeInWords(runs);
}
