#pragma once

#include <QScrollBar>
#include <algorithm>

// A horizontal scroll bar that behaves like the desktop's own: positions Min to Max, a line step
// of 1, a page step of LargeChange and a thumb PageSize positions wide. Steps and jumps stop at
// Min and Max, while dragging the thumb stops where the thumb's far end reaches Max, at
// Max - PageSize + 1. It takes the keyboard focus: Left and Right step, Page Up and Page Down
// page, Home and End jump to either end.
class TScrollBar : public QScrollBar {
 public:
  static constexpr int LargeChange = 5;
  static constexpr int PageSize = 3;

  TScrollBar(int min, int max, int position, QWidget* parent);

  int Position() const { return value(); }
  int LargestTrackPosition() const { return std::max(minimum(), maximum() - PageSize + 1); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
