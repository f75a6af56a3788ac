/*
 * Keeps the figure last given to Show and paints it on black from the top left corner, shrunk
 * where the widget is smaller; the size hints come from the same figure.
 */
#include "window/figure_view.h"

#include <QPainter>
#include <algorithm>

#include "output/plot/drawing.h"

TFigureView::TFigureView(QWidget* parent) : QWidget(parent) {
  // Qt then no longer clears the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setFocusPolicy(Qt::TabFocus);
}

void TFigureView::Show(TFigure figure, const QString& sentence) {
  // Compared before the move below overwrites the old size.
  const bool resized = figure.Size != FFigure.Size;
  FFigure = std::move(figure);
  setAccessibleDescription(sentence);
  if (resized) updateGeometry();
  update();
}

QSize TFigureView::sizeHint() const {
  return FFigure.Size.isValid() ? FFigure.Size : QSize(640, 400);
}

int TFigureView::heightForWidth(int width) const {
  const QSize size = sizeHint();
  // For a 640 by 400 figure, width 320 gives 200, and width 1280 stays at 400.
  return std::min(size.height(), size.height() * width / std::max(1, size.width()));
}

void TFigureView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!FFigure.Size.isValid()) return;
  const double scale = std::min({1.0, static_cast<double>(width()) / FFigure.Size.width(),
                                 static_cast<double>(height()) / FFigure.Size.height()});
  painter.scale(scale, scale);
  PaintFigure(painter, FFigure);
  if (hasFocus()) {
    // The focus frame follows the widget's edge, not the scaled figure.
    painter.resetTransform();
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
