#include "window/frame_pacer.h"

TFramePacer::TFramePacer(QWidget* widget, std::function<void()> beforeRepaint)
    : Widget(widget), BeforeRepaint(std::move(beforeRepaint)) {
  Frame.setSingleShot(true);
  Frame.setInterval(FrameMilliseconds);
  QObject::connect(&Frame, &QTimer::timeout, [this] { FrameOver(); });
}

void TFramePacer::Change(const std::function<void()>& change) {
  if (Frame.isActive()) {
    if (!Owed) Widget->setUpdatesEnabled(false);  // holds back the repaints the changes ask for
    change();
    Owed = true;
  } else {
    change();
    PrepareRepaint();
    Widget->update();
    Frame.start();
  }
}

void TFramePacer::FrameOver() {
  if (!Owed) return;  // nothing changed during the frame: the timer rests
  Owed = false;
  PrepareRepaint();
  Widget->setUpdatesEnabled(true);  // repaints what was held back
  Frame.start();
}

void TFramePacer::PrepareRepaint() {
  if (BeforeRepaint) BeforeRepaint();
}
