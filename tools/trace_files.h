#pragma once

// The files lurdan-trace writes at the end of its run: checked before the run, and written all
// whole or none.

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A file asked for: the option that names it, its path, and what goes into it at the end.
struct TOutput {
  const char* Option;
  std::string Path;
  std::function<std::string()> Bytes;
  std::string Named() const { return std::string(Option) + " '" + Path + "'"; }
};

// Refuses, before any work, a file named twice in whatever spelling (the run file read, where
// given, counting among them, since written over it would be lost), a file where standard output
// goes, and one that could not be written.
void CheckOutputs(const std::vector<TOutput>& files, const std::optional<std::string>& runFile);

// Writes every file beside its place, and only once all are whole renames them over the old
// ones: after any stop, all are new or all are old. The exit status: 0, or 128 + a stop signal
// that came meanwhile; fails on a write that fails.
int WriteOutputs(const std::vector<TOutput>& files);
