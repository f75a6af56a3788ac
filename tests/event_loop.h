#pragma once

#include <QApplication>
#include <QElapsedTimer>

// Lets the event loop run until done() says yes, for up to two minutes; false if it never did.
// QTest::qWaitFor would sleep 10 ms between passes, and so slow the idle loop down to a hundred
// generations a second.
template <typename TCondition>
bool RunUntil(TCondition done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 120'000) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}
