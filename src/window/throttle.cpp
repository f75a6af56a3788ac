#include "window/throttle.h"

TThrottle::TThrottle(int periodMilliseconds, std::function<void()> action)
    : FAction(std::move(action)) {
  FPeriod.setSingleShot(true);
  FPeriod.setInterval(periodMilliseconds);
  QObject::connect(&FPeriod, &QTimer::timeout, [this] { PeriodOver(); });
}

void TThrottle::Ask() {
  if (FPeriod.isActive()) {
    FOwed = true;
    return;
  }
  FAction();
  FPeriod.start();
}

void TThrottle::Now() {
  FOwed = false;
  FAction();
  FPeriod.start();
}

void TThrottle::PeriodOver() {
  if (!FOwed) return;  // nothing asked during the period: the timer rests
  FOwed = false;
  FAction();
  FPeriod.start();
}
