#include "window/idle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TApplicationEvents::TApplicationEvents(QObject* parent) : QObject(parent) {
  Timer.setInterval(0);
  Timer.setTimerType(Qt::PreciseTimer);
  connect(&Timer, &QTimer::timeout, this, &TApplicationEvents::Idle);
  QCoreApplication::instance()->installEventFilter(this);
  Wake();
}

void TApplicationEvents::Wake() {
  if (!Timer.isActive()) Timer.start();
}

void TApplicationEvents::SetPause(int milliseconds) {
  Timer.setInterval(milliseconds);  // restarts an active timer: the pause counts from now
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      Wake();
      break;
    case QEvent::Hide:
      // A dialog's end, however it came, may let a waiting handler go on.
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) Wake();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void TApplicationEvents::Idle() {
  // A handler that opens a nested event loop must not be entered again from it.
  if (InHandler || !OnIdle) return;
  InHandler = true;
  bool done = true;
  OnIdle(this, done);
  InHandler = false;
  if (done) Timer.stop();
}
