#include "platform/image.h"

#include <QPaintEvent>
#include <QPainter>
#include "platform/bitmap_image.h"

TImage::TImage(int width, int height, QWidget* parent)
    : QWidget(parent), FPicture(width, height, BitmapImageFormat) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImage::Draw(const TBitmap& bitmap) {
  CopyToImage(bitmap, FPicture);
  FEmpty = false;
  update();
}

void TImage::paintEvent(QPaintEvent* event) {
  if (FEmpty) return;
  QPainter painter(this);
  painter.drawImage(event->rect(), FPicture, event->rect());
}
