#include "command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "output/standard_streams.h"
#include "output/terminal_text.h"

namespace {

const char* Program = "";

}  // namespace

void StartCommandLine(const char* program) {
  Program = program;
  const bool outputClosed = fcntl(STDOUT_FILENO, F_GETFD) == -1;
  OpenClosedStandardStreams();
  if (outputClosed) Fail(WriteFailed, std::string("standard output: ") + std::strerror(EBADF));
}

void Say(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", Program, Printable(message).c_str());
}

void Fail(TExitStatus status, const std::string& message) {
  Say(message);
  std::exit(status);
}

void PrintOrFail(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    Fail(WriteFailed, std::string("standard output: ") + std::strerror(errno));
  }
}

void PrintAndEnd(const std::string& text) {
  PrintOrFail(text);
  std::exit(Success);
}
