#pragma once

#include <QScrollBar>
#include <algorithm>

// A horizontal scroll bar that behaves like the desktop's own: positions Min to Max, a line step
// of 1, a page step of LargeChange and a thumb PageSize positions wide, drawn that long. Steps
// and jumps stop at Min and Max, while placing the thumb (dragging it, or "scroll here" from its
// menu) stops where the thumb's far end reaches Max, at Max - PageSize + 1. It takes the
// keyboard focus and shows it on the thumb: Left and Right step, Page Up and Page Down page,
// Home and End jump to either end. One notch of a mouse wheel is one line step. A screen reader
// is told of it as a slider.
class TScrollBar : public QScrollBar {
 public:
  static constexpr int LargeChange = 5;
  static constexpr int PageSize = 3;

  TScrollBar(int min, int max, int position, QWidget* parent);

  int Position() const { return value(); }
  int LargestTrackPosition() const { return std::max(minimum(), maximum() - PageSize + 1); }

  // Where the thumb lies, in the bar's own coordinates.
  QRect ThumbRect() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PlaceThumbAt(int x);

  int FWheelAngle = 0;  // turned but not yet stepped, in eighths of a degree
};
