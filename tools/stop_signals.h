#pragma once

#include <signal.h>

#include <initializer_list>

// The signals that stop the command-line programs in order (Ctrl+C, kill, a closed terminal):
// blocked, so that each comes when the program asks for it. One the caller ignores (nohup, a
// shell's background job) stays ignored and is left out. Returns those held back. C library
// calls only, for the trace's starter, which loads nothing else.
inline sigset_t HoldStopSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction inherited {};
    sigaction(signal, nullptr, &inherited);
    if (inherited.sa_handler != SIG_IGN) sigaddset(&held, signal);
  }
  sigprocmask(SIG_BLOCK, &held, nullptr);
  return held;
}
