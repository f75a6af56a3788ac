#pragma once

#include <QTimer>
#include <functional>

// Runs an action at once when asked, and then at most once a period however often asked: the
// asks that come within a period are answered together when it is over. For what a person
// follows, not a display: a screen reader that is told of every change of a score falls
// behind, and the notices it should speak come too late or not at all.
class TThrottle {
 public:
  TThrottle(int periodMilliseconds, std::function<void()> action);

  void Ask();
  // Runs the action now, whatever the period: a change that must be heard as it stands.
  void Now();

 private:
  void PeriodOver();

  std::function<void()> FAction;
  QTimer FPeriod;  // runs while the last action is less than a period old
  bool FOwed = false;
};
