#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// The application's idle hook. Whenever the event queue is empty, OnIdle runs with Done preset
// to true. A handler that sets Done to false is run again as soon as the queue is empty again;
// one that leaves it true is not run until the next user input (or Wake), so the process sleeps
// without timers or polling; a window hidden wakes it too. Input is handled between any two runs
// of the handler.
class TApplicationEvents : public QObject {
 public:
  using TIdleEvent = std::function<void(QObject* sender, bool& done)>;

  explicit TApplicationEvents(QObject* parent);

  TIdleEvent OnIdle;

  // Runs the handler once the queue is empty, also while it sleeps.
  void Wake();
  bool Awake() const { return Timer.isActive(); }

  // A handler that asks to run again runs at once (0), or at the earliest that many
  // milliseconds after its last run, the process sleeping in between.
  void SetPause(int milliseconds);
  int Pause() const { return Timer.interval(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Idle();

  // A zero-interval timer fires only once every pending event has been handled: Qt's own way to
  // do work when idle.
  QTimer Timer;
  bool InHandler = false;
};
