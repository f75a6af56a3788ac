#pragma once

#include <QLabel>

// A label of plain text that a scaled screen shows as it looks at scale 1, grown in whole blocks of
// device pixels, as the picture is. For a small bold face whose hand-drawn bitmaps (two-pixel
// strokes at 11 pixels) have no outline of the same weight to be drawn from at larger sizes: drawn
// from its outlines at twice the size, its strokes are no heavier than the plain face's. At a scale
// that is not a whole number, the blocks of the next whole number are smoothed down to it.
class TGrownLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
