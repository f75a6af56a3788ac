#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

// Lets a widget whose content changes far more often than a display shows frames repaint at
// most once a frame: the first change repaints at once, later ones within the same frame are
// held back and shown together when the frame is over. The content itself changes at once.
//
// When beforeRepaint runs: at once, inside the first Change of a frame (after the change
// itself); and when that frame of 16 ms is over, only if a later Change came within it. So it
// sees the last change of a burst, but not every change: work that must follow every change
// belongs in the change itself.
class TFramePacer {
 public:
  // beforeRepaint, if given, runs just before each repaint: work that only the shown content
  // needs, such as fitting the widget's size to it.
  explicit TFramePacer(QWidget* widget, std::function<void()> beforeRepaint = {});

  // Runs change, which alters what the widget shows, and repaints the widget when it may.
  void Change(const std::function<void()>& change);

  // A display frame at about 60 frames a second.
  static constexpr int FrameMilliseconds = 16;

 private:
  void FrameOver();

  void PrepareRepaint();

  QWidget* Widget;
  std::function<void()> BeforeRepaint;
  QTimer Frame;  // runs while the last repaint is less than a frame old
  bool Owed = false;
};
