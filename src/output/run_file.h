#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/saved_run.h"
#include "engine/search.h"

// A saved run as a file of text: versioned on its first line, a line a fact, written and read
// here alone; lurdan-run(5) describes it. The reader takes only what it fully understands and
// says, in English for the trace and in German for the window, where and why it stopped.

inline constexpr int RunFileVersion = 2;
// Longer files are not read: a run of a hundred squares with a course of a million
// improvements takes about 20 MB.
inline constexpr std::size_t RunFileMaxBytes = 64u << 20;

// The latest generation a run file holds.
inline constexpr long long RunFileMaxGeneration = 1'000'000'000'000'000LL;

std::string RunFile(const TSavedRun& run, std::string_view program);

struct TRunFileError {
  std::string English;  // "line 12: expected ..."
  std::string German;   // "Zeile 12: erwartet ..."
};

std::variant<TSavedRun, TRunFileError> ReadRunFile(std::string_view bytes);

// The run as a file, or why it has outgrown one: a run past the latest generation a file holds,
// or one whose file would be larger than a run file may be, is not written, since the reader
// would refuse it.
std::variant<std::string, TRunFileError> SavableRunFile(const TSavedRun& run,
                                                        std::string_view program);

// The run file at path, read only if it is a plain file of a run file's size, so that neither
// a pipe nor a device can keep the reader waiting.
std::variant<TSavedRun, TRunFileError> LoadRunFile(const std::string& path);

// Why a search refused a run read from a file; opened must not be TOpened::Opened.
TRunFileError RefusalOf(TSearch::TOpened opened);
