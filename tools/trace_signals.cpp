#include "trace_signals.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line.h"
#include "stop_signals.h"

namespace {

void OnStopSignal(int signal) { StopSignal = signal; }

}  // namespace

volatile std::sig_atomic_t StopSignal = 0;
sigset_t WaitMask;

void TakeHeldBackSignals() {
  const timespec now{0, 0};
  ppoll(nullptr, 0, &now, &WaitMask);
}

// Each line goes out at once in one write, checked, so that a full disk or a closed pipe stops
// the run at once instead of after it. The write waits for room first, where a stop signal
// ends the wait: false then, and the line is not out at all. Once there is room, a line this
// short goes into a pipe whole without waiting.
bool PrintScore(int score) {
  // ppoll takes a held-back signal only where it would sleep, and standard output mostly has
  // room: so first a look that never has a file to wait for.
  TakeHeldBackSignals();
  if (StopSignal != 0) return false;
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  if (ppoll(&output, 1, nullptr, &WaitMask) < 0 && StopSignal != 0) return false;
  char line[16];
  const int length = std::snprintf(line, sizeof line, "%d\n", score);
  if (write(STDOUT_FILENO, line, static_cast<std::size_t>(length)) == length) return true;
  Fail(WriteFailed, std::string("standard output: ") + std::strerror(errno));
}

// A signal the caller ignores (nohup, a shell's background job) stays ignored, and is not held
// back: it stays out of the program's way.
void CatchStopSignals() {
  sigprocmask(SIG_BLOCK, nullptr, &WaitMask);  // as the program came, its starter's held
  const sigset_t caught = HoldStopSignals();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (!sigismember(&caught, signal)) continue;
    sigaction(signal, &action, nullptr);
    sigdelset(&WaitMask, signal);
  }
  // Past a file size limit a write then fails with EFBIG instead of killing the program; a
  // reader that goes away (of standard output, or of a pipe a file goes to) is a failed write
  // with EPIPE, reported in a line, and no temporary file is left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}
