#pragma once

// lurdan-trace's stop signals (SIGINT, SIGTERM, SIGHUP): held back all the time but while the
// program waits, in ppoll with WaitMask, so that a signal that comes at any instant is taken
// either before the wait, which it ends at once, or during it; never just before a call that
// would block and miss it.

#include <signal.h>

#include <csignal>

// The stop signal that came, or 0.
extern volatile std::sig_atomic_t StopSignal;
// The mask the program waits with: the stop signals let through.
extern sigset_t WaitMask;

// Catches the stop signals that the caller did not ignore (nohup, a shell's background job
// leave one ignored, and it stays so), and turns a reader that goes away and a file size limit
// into failed writes.
void CatchStopSignals();
// Takes a stop signal that came while it was held back, without waiting.
void TakeHeldBackSignals();
// Prints a score on a line of its own, waiting for room where a stop signal ends the wait:
// false then, and nothing printed. Fails with WriteFailed where the line cannot be written.
bool PrintScore(int score);
