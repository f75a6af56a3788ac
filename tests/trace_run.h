#pragma once

// Runs lurdan-trace through the shell, as a user scripting it would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"

struct TRun {
  int Status;  // the exit status, or -1 if the program did not exit by itself
  std::string Out;
  std::string Err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A folder of this test process's own, made at the first call and removed when the process
// ends: tests run in processes of their own, and two suites (the plain and the sanitizer build)
// may run the same test at the same time. Others may pass through it (a test drops to nobody).
inline const std::filesystem::path& OwnFolder() {
  struct TFolder {
    std::filesystem::path Path;
    ~TFolder() {
      std::error_code ignored;
      std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ignored);
      std::filesystem::remove_all(Path, ignored);
    }
  };
  static const TFolder folder = [] {
    std::string path = (std::filesystem::temp_directory_path() / "lurdan-test-XXXXXX").string();
    if (mkdtemp(path.data()) == nullptr) std::abort();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_exec);
    // Qt's runtime folder for the programs this process starts, where the environment gives
    // none: else Qt makes /tmp/runtime-USER, which every test process would share.
    const std::string runtime = path + "/runtime";
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && mkdir(runtime.c_str(), 0700) == 0) {
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    return TFolder{path};
  }();
  return folder.Path;
}

// Runs `before lurdan-trace arguments` with standard output to a file, or to stdoutTo (a shell
// redirection) where given, and the program at its place in the build or at program. Arguments
// are already quoted for the shell. The shell is ended with the test however the test ends, and
// the program with the shell (setpriv gives it the signal its parent's end sends).
inline TRun RunTrace(const std::string& arguments, const std::string& before = "",
                     const std::string& stdoutTo = "", const std::string& program = LURDAN_TRACE) {
  const auto out = OwnFolder() / "trace.out";
  const auto err = OwnFolder() / "trace.err";
  std::filesystem::remove(out);
  const std::string command = before + " setpriv --pdeathsig KILL '" + program + "' " + arguments +
                              " " + (stdoutTo.empty() ? ">'" + out.string() + "'" : stdoutTo) +
                              " 2>'" + err.string() + "'";
  TChild shell("/bin/sh", {"-c", command});
  const int status = shell.Wait();
  return {status < 0 ? -1 : status, Slurp(out), Slurp(err)};
}

// Runs program with arguments, its standard output a pipe whose reader has gone before it
// starts, as `program | head -1` once head has its line: every write fails.
inline TRun RunIntoClosedPipe(const std::string& program, std::vector<std::string> arguments) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) std::abort();
  close(ends[0]);
  const auto err = OwnFolder() / "closed-pipe.err";
  TChild child(program, std::move(arguments), ends[1], err.string());
  close(ends[1]);
  if (child.Pid <= 0) return {-1, "", "could not start " + program};
  const int status = child.ExitStatus();
  return {status < 0 ? -1 : status, "", Slurp(err)};
}

// Expects the manual page at manualPath to say of each option of usage (the lines that begin
// "  --", the help beside the name or on the line below a long one) what the usage says, and
// usage to have at least `options` of them.
inline void ExpectTheManualQuotesTheUsage(const std::string& manualPath, const std::string& usage,
                                          int options) {
  std::string manual;  // with roff's \- as the plain dash it prints
  for (const char c : Slurp(manualPath)) {
    if (c == '-' && manual.ends_with('\\')) manual.pop_back();
    manual += c;
  }
  std::istringstream lines(usage);
  int found = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  --")) continue;
    ++found;
    const std::string name = line.substr(2, line.find(' ', 2) - 2);
    // The help beside the name (after two spaces or more), or on the next line below a long one.
    std::size_t gap = line.find("  ", 2);
    if (gap == std::string::npos) {
      std::getline(lines, line);
      gap = 0;
    }
    const std::string help = line.substr(line.find_first_not_of(' ', gap));
    SCOPED_TRACE(name);
    EXPECT_NE(manual.find(name), std::string::npos);
    EXPECT_NE(manual.find(help), std::string::npos) << help;
  }
  EXPECT_GE(found, options);
}
