#include "platform/image.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

#include "platform/bitmap_image.h"

namespace {

// A screen reader takes the picture for a picture, not for an empty part of the window.
QAccessibleInterface* AccessiblePicture(const QString& /*className*/, QObject* object) {
  auto* image = dynamic_cast<TImage*>(object);
  return image != nullptr ? new QAccessibleWidget(image, QAccessible::Graphic) : nullptr;
}

}  // namespace

TImage::TImage(int width, int height, QWidget* parent) : QWidget(parent) {
  static const bool accessiblePicture = (QAccessible::installFactory(AccessiblePicture), true);
  (void)accessiblePicture;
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
