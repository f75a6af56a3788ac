#include "platform/image.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/bitmap_image.h"

TImage::TImage(int width, int height, QWidget* parent)
    : QWidget(parent), FPicture(width, height, BitmapImageFormat) {
  setFixedSize(width, height);
}

void TImage::Draw(const TBitmap& bitmap) {
  FPacer.Change([&] {
    FSource = &bitmap;
    FStale = true;
  });
}

const QImage& TImage::Picture() const {
  if (FStale) {
    CopyToImage(*FSource, FPicture);
    FStale = false;
  }
  return FPicture;
}

void TImage::paintEvent(QPaintEvent* event) {
  if (Empty()) return;
  QPainter painter(this);
  painter.drawImage(event->rect(), Picture(), event->rect());
}
