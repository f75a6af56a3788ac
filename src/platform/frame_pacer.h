#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

// Lets a widget whose content changes far more often than a display shows frames repaint at
// most once a frame: the first change repaints at once, later ones within the same frame are
// held back and shown together when the frame is over. The content itself changes at once.
class TFramePacer {
 public:
  explicit TFramePacer(QWidget* widget);

  // Runs change, which alters what the widget shows, and repaints the widget when it may.
  void Change(const std::function<void()>& change);

 private:
  void FrameOver();

  static constexpr int FrameMilliseconds = 16;

  QWidget* Widget;
  QTimer Frame;  // runs while the last repaint is less than a frame old
  bool Owed = false;
};
