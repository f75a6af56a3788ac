#include "output/plot/elements.h"

#include <cmath>

#include "output/german_number.h"

namespace {

constexpr double LegendSampleLength = 24;
constexpr double LabelGap = 4;          // between the plot's frame and its labels
constexpr double ValueTitleRise = 6;    // the value axis's title's baseline above the plot
constexpr double LegendSampleRise = 4;  // a legend sample above its text's baseline

}  // namespace

// Where the history (first) and the experiment's pictures (second) still differ, side by side.
double ContrastOnBlack(const QColor& color) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
                           0.0722 * linear(color.blueF());
  return (luminance + 0.05) / 0.05;
}

QColor ReadableOnBlack(const QColor& color) {
  QColor readable = color;
  for (int step = 1; ContrastOnBlack(readable) < 4.5 && step <= 20; ++step) {
    const double toWhite = step / 20.0;
    readable = QColor::fromRgbF(color.redF() + (1 - color.redF()) * toWhite,
                                color.greenF() + (1 - color.greenF()) * toWhite,
                                color.blueF() + (1 - color.blueF()) * toWhite);
  }
  return readable;
}

void AddFrame(TFigure& figure, const TPlotFrame& f) {
  figure.Lines.push_back(
      {{{f.Left, f.Top}, {f.Left, f.Bottom}, {f.Right, f.Bottom}}, TPlotColors::Axis});
}

void AddValueTicks(TFigure& figure, const TPlotFrame& f, const std::vector<TTick>& ticks) {
  for (const TTick& tick : ticks) {
    figure.Lines.push_back({{{f.Left, tick.At}, {f.Right, tick.At}}, TPlotColors::Grid});
    AddValueLabel(figure, f, tick);
  }
}

void AddValueLabel(TFigure& figure, const TPlotFrame& f, const TTick& tick) {
  // The label's middle, near enough, level with its value.
  figure.Texts.push_back(
      {{f.Left - LabelGap, tick.At + 4}, TPlotText::End, tick.Label, TPlotColors::Text});
}

void AddGenerationTicks(TFigure& figure, const TPlotFrame& f, const std::vector<TTick>& ticks) {
  for (const TTick& tick : ticks) {
    figure.Lines.push_back({{{tick.At, f.Top}, {tick.At, f.Bottom}}, TPlotColors::Grid});
    figure.Texts.push_back({{tick.At, f.Bottom + GenerationLabelsDrop},
                            TPlotText::Middle,
                            tick.Label,
                            TPlotColors::Text});
  }
}

void AddValueTitle(TFigure& figure, const TPlotFrame& f, const QString& title) {
  figure.Texts.push_back(
      {{f.Left, f.Top - ValueTitleRise}, TPlotText::Start, title, TPlotColors::Text});
}

void AddGenerationTitle(TFigure& figure, const TPlotFrame& f, bool logGenerations) {
  figure.Texts.push_back({{(f.Left + f.Right) / 2, f.Bottom + GenerationTitleDrop},
                          TPlotText::Middle,
                          logGenerations ? "Generation (logarithmisch)" : "Generation",
                          TPlotColors::Text});
}

void AddStopLine(TFigure& figure, const TPlotFrame& f, double y) {
  figure.Lines.push_back({{{f.Left, y}, {f.Right, y}}, TPlotColors::Stop});
}

QString StopCaption(int stopScore) { return "Ende bei " + GermanNumber(stopScore) + " px²"; }

void AddLeastLine(TFigure& figure, const TPlotFrame& f,
                  const std::vector<std::pair<double, double>>& bounds, const QColor& color,
                  std::optional<double> endX) {
  // A step down wherever a bound gives way to a lower one.
  TPlotLine least{{{f.Left, bounds.front().second}}, color, true};
  for (std::size_t k = 1; k < bounds.size(); ++k) {
    least.Points.emplace_back(bounds[k].first, bounds[k - 1].second);
    least.Points.emplace_back(bounds[k].first, bounds[k].second);
  }
  least.Points.emplace_back(endX.value_or(f.Right), bounds.back().second);
  figure.Lines.push_back(std::move(least));
}

void AddLegendSample(TFigure& figure, const TPlotFrame& f, double baseline, const QColor& color,
                     bool dashed) {
  const double y = baseline - LegendSampleRise;
  figure.Lines.push_back(
      {{{f.Left, y}, {f.Left + LegendSampleLength, y}}, color, dashed, PlotLineWidth});
}

double LegendTextLeft(const TPlotFrame& f) { return f.Left + LegendSampleLength + 6; }

QStringList SlidersWithUnits(const TRunSettings& r, const TSliderParts& parts) {
  QStringList said;
  if (parts.Count) said << Counted(r.Count, "Rechteck", "Rechtecke");
  if (parts.Size) said << QString("Größe %1 px").arg(r.Size);
  if (parts.Variation) said << QString("Variation %1 px").arg(r.Variation);
  if (parts.Mutation) said << QString("Mutation %1 %").arg(r.Mutation);
  return said;
}

TSliderParts SharedSliders(const std::vector<TRunSettings>& settings) {
  if (settings.size() < 2) return {false, false, false, false};
  TSliderParts shared;
  for (const TRunSettings& s : settings) {
    const TRunSettings& a = settings.front();
    shared.Count &= s.Count == a.Count;
    shared.Size &= s.Size == a.Size;
    shared.Variation &= s.Variation == a.Variation;
    shared.Mutation &= s.Mutation == a.Mutation;
  }
  return shared;
}
