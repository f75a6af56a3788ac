#pragma once

#include <QImage>
#include <QWidget>

#include "platform/canvas.h"
#include "platform/frame_pacer.h"

// A picture control: shows the last bitmap copied onto it and repaints itself from that copy.
// Until the first copy it shows nothing, so its parent's background shows through.
//
// A bitmap may be copied onto it far more often than a display shows frames, so the copy is
// taken when the picture is next needed, and the picture is repainted at most once a frame.
// The bitmap must stay alive and unchanged until it is copied again or replaced.
class TImage : public QWidget {
 public:
  TImage(int width, int height, QWidget* parent);

  // Shows all of bitmap at (0, 0), clipped.
  void Draw(const TBitmap& bitmap);

  // The picture as shown.
  const QImage& Picture() const;
  bool Empty() const { return FSource == nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TBitmap* FSource = nullptr;
  mutable QImage FPicture;
  mutable bool FStale = false;
  TFramePacer FPacer{this};
};
