#include "trace_files.h"

#include <unistd.h>

#include "command_line.h"
#include "output/replace_file.h"
#include "trace_signals.h"

namespace {

// Refuses, before any work, a file that could not be written or would land in the scores.
void CheckOutput(const char* optionName, const std::string& path) {
  const std::string option = std::string(optionName) + " '" + path + "'";
  if (IsSameFile(path, STDOUT_FILENO)) {
    Fail(WrongInvocation, option + ": is where standard output goes, with the scores");
  }
  const std::string reason = CheckReplaceable(path);
  if (!reason.empty()) Fail(WriteFailed, option + ": " + reason);
}

}  // namespace

void CheckOutputs(const std::vector<TOutput>& files, const std::optional<std::string>& runFile) {
  std::vector<TOutput> named = files;
  if (runFile) named.insert(named.begin(), {"--run", *runFile, nullptr});
  for (std::size_t f = 0; f < named.size(); ++f) {
    for (std::size_t other = 0; other < f; ++other) {
      if (SameTarget(named[other].Path, named[f].Path)) {
        Fail(WrongInvocation,
             named[other].Named() + " and " + named[f].Named() + ": are the same file");
      }
    }
  }
  for (const TOutput& file : files) CheckOutput(file.Option, file.Path);
}

int WriteOutputs(const std::vector<TOutput>& files) {
  // The stop signals are held back meanwhile; a pipe or a device, written to directly, takes
  // its bytes when they come.
  std::vector<TPrepared> prepared(files.size());
  const auto abandonAll = [&] {
    for (TPrepared& one : prepared) Abandon(one);
  };
  for (std::size_t f = 0; f < files.size(); ++f) {
    const std::string reason =
        Prepare(files[f].Path, files[f].Bytes(), TWaits{&WaitMask}, prepared[f]);
    if (reason.empty()) continue;
    abandonAll();
    // Interrupted while it waited for a reader of a pipe, say: stopped, and nothing replaced.
    if (StopSignal != 0) return 128 + StopSignal;
    Fail(WriteFailed, files[f].Named() + ": " + reason);
  }
  // A signal that came while the files were written, or while a write waited.
  TakeHeldBackSignals();
  if (StopSignal != 0) {
    abandonAll();
    return 128 + StopSignal;
  }
  for (std::size_t f = 0; f < files.size(); ++f) {
    const std::string reason = Commit(prepared[f]);
    if (!reason.empty()) {
      abandonAll();
      Fail(WriteFailed, files[f].Named() + ": " + reason);
    }
  }
  return Success;
}
