#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "engine/canvas.h"
#include "window/frame_pacer.h"

// A picture control: shows the last bitmap copied onto it and repaints itself from that copy.
// Until the first copy it shows nothing, so its parent's background shows through.
//
// A bitmap may be copied onto it far more often than a display shows frames, so it shows the
// bitmap's own pixels when it paints, and repaints at most once a frame. The bitmap must stay
// alive, and change only to be shown again, until another one replaces it.
class TImage : public QWidget {
 public:
  TImage(int width, int height, QWidget* parent);

  // Shows all of bitmap at (0, 0), clipped, or where the picture was made smaller than the
  // bitmap, all of it at the picture's size.
  void Draw(const TBitmap& bitmap);

  // The bitmap shown, at its own size (a null image until the first copy).
  QImage Picture() const;
  bool Empty() const { return FSource == nullptr; }

  // What a screen reader is told the picture shows, worked out when it asks; the accessible
  // description where not set.
  std::function<QString()> Describe;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The window draws the focus mark around the picture.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  const TBitmap* FSource = nullptr;
  TFramePacer FPacer{this};
};
