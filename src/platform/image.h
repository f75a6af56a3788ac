#pragma once

#include <QImage>
#include <QWidget>

#include "platform/canvas.h"

// A picture control: shows the last bitmap copied onto it and repaints itself from that copy.
// Until the first copy it shows nothing, so its parent's background shows through.
class TImage : public QWidget {
 public:
  TImage(int width, int height, QWidget* parent);

  // Copies all of bitmap onto the picture at (0, 0), clipped, and asks for a repaint.
  void Draw(const TBitmap& bitmap);

  const QImage& Picture() const { return FPicture; }
  bool Empty() const { return FEmpty; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage FPicture;
  bool FEmpty = true;
};
