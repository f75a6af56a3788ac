#include "output/plot/drawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "output/fonts.h"
#include "output/png.h"
#include "output/svg.h"

namespace {

// Where a text begins on its baseline, by its anchor.
QPointF TextStart(const TPlotText& text, const QFontMetricsF& metrics) {
  const double width = metrics.horizontalAdvance(text.Text);
  const double shift = text.Anchor == TPlotText::Start    ? 0
                       : text.Anchor == TPlotText::Middle ? width / 2
                                                          : width;
  return text.Baseline - QPointF(shift, 0);
}

// The black box a backed text stands on, a pixel or two wider than the text all round.
QRectF BackingOf(const TPlotText& text, const QFontMetricsF& metrics) {
  const QPointF start = TextStart(text, metrics);
  return QRectF(start.x() - 2, start.y() - metrics.ascent() - 1,
                metrics.horizontalAdvance(text.Text) + 4, metrics.ascent() + metrics.descent() + 2);
}

}  // namespace

void PaintFigure(QPainter& painter, const TFigure& figure) {
  painter.fillRect(QRect(QPoint(0, 0), figure.Size), Qt::black);
  painter.setPen(Qt::NoPen);
  for (const TPlotArea& area : figure.Areas) {
    painter.setBrush(area.Color);
    painter.drawPolygon(area.Points.data(), static_cast<int>(area.Points.size()));
  }
  painter.setBrush(Qt::NoBrush);
  for (const TPlotLine& line : figure.Lines) {
    QPen pen(line.Color, line.Width);
    if (line.Dashed) pen.setDashPattern({4, 3});
    painter.setPen(pen);
    painter.drawPolyline(line.Points.data(), static_cast<int>(line.Points.size()));
  }
  if (figure.Mark) {
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(*figure.Mark, 4, 4);
  }
  painter.setFont(TahomaOfHeight(PlotFontPixels));
  const QFontMetricsF metrics(painter.font());
  for (const TPlotText& text : figure.Texts) {
    if (text.Backed) painter.fillRect(BackingOf(text, metrics), Qt::black);
    painter.setPen(text.Color);
    painter.drawText(TextStart(text, metrics), text.Text);
  }
}

std::string FigurePng(const TFigure& figure, const TFileNotes& notes, int scale) {
  QImage image(figure.Size * scale, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    painter.scale(scale, scale);
    PaintFigure(painter, figure);
  }
  return PngOf(image, notes);
}

namespace {

std::uint32_t RgbOf(const QColor& color) { return color.rgb() & 0xFFFFFFu; }

// A painter path in SVG's path syntax, at a hundredth of a pixel.
std::string PathData(const QPainterPath& path) {
  std::string data;
  char step[64];
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.type == QPainterPath::CurveToElement) {
      const QPainterPath::Element c2 = path.elementAt(i + 1);
      const QPainterPath::Element end = path.elementAt(i + 2);
      std::snprintf(step, sizeof step, "C%.2f %.2f %.2f %.2f %.2f %.2f", e.x, e.y, c2.x, c2.y,
                    end.x, end.y);
      i += 2;
    } else {
      std::snprintf(step, sizeof step, "%c%.2f %.2f",
                    e.type == QPainterPath::MoveToElement ? 'M' : 'L', e.x, e.y);
    }
    data += step;
  }
  return data;
}

}  // namespace

std::string FigureSvg(const TFigure& figure, const TFileNotes& notes) {
  TSvgWriter svg(figure.Size.width(), figure.Size.height(), {}, notes);
  svg.Rect(0, 0, figure.Size.width(), figure.Size.height(), RgbOf(Qt::black));
  for (const TPlotArea& area : figure.Areas) {
    std::vector<TSvgWriter::TPoint> points;
    for (const QPointF& p : area.Points) points.emplace_back(p.x(), p.y());
    svg.Polygon(points, RgbOf(area.Color), area.Color.alphaF());
  }
  for (const TPlotLine& line : figure.Lines) {
    std::vector<TSvgWriter::TPoint> points;
    for (const QPointF& p : line.Points) points.emplace_back(p.x(), p.y());
    svg.Polyline(points, RgbOf(line.Color), line.Dashed ? "4 3" : "", line.Width);
  }
  if (figure.Mark) svg.Circle(figure.Mark->x(), figure.Mark->y(), 4, RgbOf(Qt::white));
  // The texts as Tahoma's outlines, where the PNG sets them: a viewer without Tahoma (it lies
  // outside fontconfig's folders on Debian) would set a wider font, out of its place, and
  // renderers differ in whether they squeeze a text into a width asked for.
  // Unhinted: hinting follows the screen and the font's earlier use in the process, and the same
  // picture must be the same file from whichever program writes it.
  QFont font = TahomaOfHeight(PlotFontPixels);
  font.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF metrics(font);
  for (const TPlotText& text : figure.Texts) {
    if (text.Backed) {
      const QRectF box = BackingOf(text, metrics);
      svg.Rect(box.x(), box.y(), box.width(), box.height(), RgbOf(Qt::black));
    }
    QPainterPath outlines;
    outlines.addText(TextStart(text, metrics), font, text.Text);
    svg.OutlinedText(PathData(outlines), RgbOf(text.Color), text.Text.toStdString());
  }
  return svg.Finish();
}
