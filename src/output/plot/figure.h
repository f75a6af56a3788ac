#pragma once

#include <QColor>
#include <QPointF>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

// A plot as the program draws it: lines, filled areas and texts on a black ground, in the order
// they are drawn, and an optional mark. Every plot of the program is worked out as one of these
// (the history's courses, the experiment's pictures); drawing.h paints it on the screen or into
// a PNG, or writes it as SVG.

// The plot's texts are set in Tahoma of this many pixels, a line of them this high.
inline constexpr int PlotFontPixels = 10;
inline constexpr double PlotLineHeight = 12;
// The data's lines, in every plot, and the legends' samples of them.
inline constexpr double PlotLineWidth = 2;

// The colours every plot of the program shares, on its black ground.
struct TPlotColors {
  static inline const QColor Axis{0xC0, 0xC0, 0xC0};
  static inline const QColor Grid{0x30, 0x30, 0x30};
  // Where a run ends: a grey of its own, which no run or setting takes, and its caption's.
  static inline const QColor Stop{0x90, 0x90, 0x90};
  static inline const QColor StopText{0xB0, 0xB0, 0xB0};
  static inline const QColor Text{0xFF, 0xFF, 0xFF};
  // Okabe and Ito's colours, which stay apart for colour-blind readers, the most distinct
  // first; each stands out from black at more than 4.5 : 1 but the blue, which comes last.
  static inline const QColor Distinct[] = {QColor(0xE6, 0x9F, 0x00), QColor(0x56, 0xB4, 0xE9),
                                           QColor(0x00, 0x9E, 0x73), QColor(0xF0, 0xE4, 0x42),
                                           QColor(0xCC, 0x79, 0xA7), QColor(0xD5, 0x5E, 0x00),
                                           QColor(0x00, 0x72, 0xB2), QColor(0xFF, 0xFF, 0xFF)};
};

// How a text's colour stands out from the black ground: the contrast ratio of the web's
// accessibility guidelines, 1 for black to 21 for white.
double ContrastOnBlack(const QColor& color);
// The colour itself where it stands out from black at 4.5 : 1 or more; else it lightened
// towards white until it does, so that a text in a line's colour stays readable.
QColor ReadableOnBlack(const QColor& color);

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

struct TFigure {
  QSize Size;
  std::vector<TPlotArea> Areas;  // drawn first, in order
  std::vector<TPlotLine> Lines;  // in the order they are drawn
  std::vector<TPlotText> Texts;
  std::optional<QPointF> Mark;  // a chosen point, drawn under the texts
};
