#pragma once

// Runs lurdan-trace through the shell, as a user scripting it would.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// Runs `before lurdan-trace arguments` with standard output to a file, or to stdoutTo (a shell
// redirection) where given, and the program at its place in the build or at program. Arguments
// are already quoted for the shell.
inline TRun RunTrace(const std::string& arguments, const std::string& before = "",
                     const std::string& stdoutTo = "", const std::string& program = LURDAN_TRACE) {
  // Tests run in parallel processes, so each gets files of its own.
  const auto dir = std::filesystem::temp_directory_path();
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const auto out = dir / ("lurdan-trace-" + name + ".out");
  const auto err = dir / ("lurdan-trace-" + name + ".err");
  std::filesystem::remove(out);
  const std::string command = before + " '" + program + "' " + arguments + " " +
                              (stdoutTo.empty() ? ">'" + out.string() + "'" : stdoutTo) + " 2>'" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}
