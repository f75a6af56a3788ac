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
  // It paints all of itself. So the window never paints its own ground there, also not while
  // the picture's repaints are held back for the next display frame: a repaint of the window
  // around it then left the field black until the frame was over.
  setAttribute(Qt::WA_OpaquePaintEvent);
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
  QPainter painter(this);
  if (Empty()) {
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    return;
  }
  const QImage picture = Picture();
  if (picture.size() == size()) {
    painter.drawImage(event->rect(), picture, event->rect());
    return;
  }
  // Made smaller: each pixel shown blends those it covers, so that the squares' outlines and
  // small overlaps stay in sight instead of falling between the pixels kept.
  const QImage smaller = picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  painter.drawImage(0, 0, smaller);
}
