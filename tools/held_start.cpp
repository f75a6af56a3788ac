// lurdan-trace as it is started: holds the stop signals back, then becomes the trace itself.
// The trace takes its stop signals in order (ending after a whole line with 128 + N), but only
// once its main runs, and before that the system loads Qt and the libraries under it, which on
// a busy machine takes tens of milliseconds: a signal then would end it by itself. This
// program needs nothing but the C library, so it holds the signals back within a millisecond
// of the start; a held signal stays held across exec, and waits for the trace to take it.

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "stop_signals.h"

int main(int, char** argv) {
  // Held across exec too, as is a signal the caller ignores.
  HoldStopSignals();

  // The trace lies in the library folder of the installed package, or beside this program in
  // the build folder.
  // Plain C: the C++ library would take as long to load as the signals are held back for.
  char folder[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", folder, sizeof folder - 1);
  folder[length > 0 ? length : 0] = '\0';
  if (char* slash = std::strrchr(folder, '/')) *slash = '\0';
  for (const char* place : {"/../" LURDAN_TRACE_INSTALLED, "/" LURDAN_TRACE_BUILT}) {
    char program[PATH_MAX + 64];
    std::snprintf(program, sizeof program, "%s%s", folder, place);
    execv(program, argv);
  }
  std::fprintf(stderr, "lurdan-trace: the trace program (%s) cannot be started: %s\n",
               LURDAN_TRACE_INSTALLED, std::strerror(errno));
  return 1;
}
