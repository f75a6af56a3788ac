#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "engine/course.h"
#include "output/plot/figure.h"

// The parts every plot of the program is made of, added to a figure: the frame of the plot's
// area, the marks and labels along its axes, its titles, the line where a run ends, the least
// score a run can reach, and the legend's samples.

// The plot's area within the figure; the axes' labels, the titles and the legend lie outside.
struct TPlotFrame {
  double Left, Top, Right, Bottom;
};

// Every plot of the program has one look: the data's lines PlotLineWidth wide, the generations
// marked by grid lines up the plot and labelled below it, the value axis's title above the
// plot at its left, the generations' title centred under their labels.

// A value marked on an axis: where it lies and its label.
struct TTick {
  double At;
  QString Label;
};

// The line along the value axis and the generations' axis.
void AddFrame(TFigure& figure, const TPlotFrame& frame);
// Values marked by grid lines across the plot, labelled left of it.
void AddValueTicks(TFigure& figure, const TPlotFrame& frame, const std::vector<TTick>& ticks);
// A label left of the plot without a grid line: 0 at the foot of a logarithmic axis.
void AddValueLabel(TFigure& figure, const TPlotFrame& frame, const TTick& tick);
// Generations marked by grid lines up the plot, labelled below it.
void AddGenerationTicks(TFigure& figure, const TPlotFrame& frame, const std::vector<TTick>& ticks);
// The value axis's title, above the plot.
void AddValueTitle(TFigure& figure, const TPlotFrame& frame, const QString& title);
// The generations' title, as the axis's kind makes it, centred under their labels.
void AddGenerationTitle(TFigure& figure, const TPlotFrame& frame, bool logGenerations);
// Below the plot's foot: the generations' labels, then their title.
inline constexpr double GenerationLabelsDrop = 14, GenerationTitleDrop = 27;
// The line at y where a run ends; its caption (StopCaption) goes in the legend, so that it
// never covers a course.
void AddStopLine(TFigure& figure, const TPlotFrame& frame, double y);
// "Ende bei 100", in the stop line's text colour beside its sample in a legend.
QString StopCaption(int stopScore);
// The least score a run can reach, dashed, as bounds: the pixel column each bound holds from
// and its height. The first holds from the plot's left edge, the last to its right edge, or to
// endX where given.
void AddLeastLine(TFigure& figure, const TPlotFrame& frame,
                  const std::vector<std::pair<double, double>>& bounds, const QColor& color,
                  std::optional<double> endX = std::nullopt);
// A legend's sample of a line, beside the text on baseline that starts at LegendTextLeft.
void AddLegendSample(TFigure& figure, const TPlotFrame& frame, double baseline, const QColor& color,
                     bool dashed);
double LegendTextLeft(const TPlotFrame& frame);

// Which of a setting's sliders a legend names.
struct TSliderParts {
  bool Count = true, Size = true, Variation = true, Mutation = true;

  bool Any() const { return Count || Size || Variation || Mutation; }
  TSliderParts Others() const { return {!Count, !Size, !Variation, !Mutation}; }
};
// A setting's sliders as a legend names them, with their units: "15 Rechtecke", "Größe 61 px",
// "Variation 1 px", "Mutation 1 %".
QStringList SlidersWithUnits(const TRunSettings& settings, const TSliderParts& parts = {});
// The sliders every one of several settings has alike, which a legend says once above them;
// none where there are fewer than two.
TSliderParts SharedSliders(const std::vector<TRunSettings>& settings);
