#include "window/image.h"

#include <QPaintEvent>
#include <QPainter>

#include "output/bitmap_image.h"
#include "window/accessible.h"

namespace {

// A screen reader takes the picture for a picture, not for an empty part of the window, and is
// told what it shows when it asks.
class TAccessiblePicture : public QAccessibleWidget {
 public:
  explicit TAccessiblePicture(TImage* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

  QString text(QAccessible::Text type) const override {
    const auto* image = static_cast<const TImage*>(widget());
    if (type == QAccessible::Description && image->Describe) {
      const QString said = image->Describe();
      if (!said.isEmpty()) return said;
    }
    return QAccessibleWidget::text(type);
  }
};

}  // namespace

TImage::TImage(int width, int height, QWidget* parent) : QWidget(parent) {
  UseAccessibleInterface<TImage, TAccessiblePicture>();
  setFixedSize(width, height);
}

void TImage::Draw(const TBitmap& bitmap) {
  FPacer.Change([&] { FSource = &bitmap; });
}

void TImage::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  parentWidget()->update(geometry().adjusted(-2, -2, 2, 2));
}

void TImage::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  parentWidget()->update(geometry().adjusted(-2, -2, 2, 2));
}

QImage TImage::Picture() const { return Empty() ? QImage() : ImageOf(*FSource); }

void TImage::paintEvent(QPaintEvent* event) {
  if (Empty()) return;
  QPainter painter(this);
  painter.drawImage(event->rect(), Picture(), event->rect());
}
