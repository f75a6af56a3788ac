#include "platform/image.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/bitmap_image.h"

TImage::TImage(int width, int height, QWidget* parent)
    : QWidget(parent), FPicture(width, height, BitmapImageFormat) {
  setFixedSize(width, height);
  FFrame.setSingleShot(true);
  FFrame.setInterval(FrameMilliseconds);
  connect(&FFrame, &QTimer::timeout, this, &TImage::FrameDue);
}

void TImage::Draw(const TBitmap& bitmap) {
  FSource = &bitmap;
  FStale = true;
  if (FFrame.isActive()) {
    FFrameOwed = true;
  } else {
    update();
    FFrame.start();
  }
}

const QImage& TImage::Picture() const {
  if (FStale) {
    CopyToImage(*FSource, FPicture);
    FStale = false;
  }
  return FPicture;
}

void TImage::FrameDue() {
  if (!FFrameOwed) return;  // nothing new since the last frame: the timer rests
  FFrameOwed = false;
  update();
  FFrame.start();
}

void TImage::paintEvent(QPaintEvent* event) {
  if (Empty()) return;
  QPainter painter(this);
  painter.drawImage(event->rect(), Picture(), event->rect());
}
