#include "platform/image.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/bitmap_image.h"

TImage::TImage(int width, int height, QWidget* parent) : QWidget(parent) {
  setFixedSize(width, height);
}

void TImage::Draw(const TBitmap& bitmap) {
  FPacer.Change([&] { FSource = &bitmap; });
}

QImage TImage::Picture() const { return Empty() ? QImage() : ImageOf(*FSource); }

void TImage::paintEvent(QPaintEvent* event) {
  if (Empty()) return;
  QPainter painter(this);
  painter.drawImage(event->rect(), Picture(), event->rect());
}
