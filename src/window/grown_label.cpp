/*
 * Text is drawn at scale 1 into an image, enlarged in whole blocks, then painted down to the
 * screen's scale.
 */
#include "window/grown_label.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <cmath>

void TGrownLabel::paintEvent(QPaintEvent* event) {
  const qreal scale = devicePixelRatioF();
  if (scale == 1) {
    QLabel::paintEvent(event);
    return;
  }
  // The plain text as a label draws it, into a picture at scale 1.
  QImage atScaleOne(size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage starts with uninitialised pixels.
  atScaleOne.fill(Qt::transparent);
  {
    QPainter painter(&atScaleOne);
    painter.setFont(font());
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), text(), foregroundRole());
  }
  // Scale 1.5 gives 2 blocks: a 100 by 20 label grows to 200 by 40 and lands on 150 by 30 device
  // pixels.
  const int blocks = static_cast<int>(std::ceil(scale));
  QImage grown = atScaleOne.scaled(size() * blocks, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  grown.setDevicePixelRatio(blocks);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QPoint(0, 0), grown);
}
