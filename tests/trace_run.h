#pragma once

// Runs lurdan-trace through the shell, as a user scripting it would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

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
    return TFolder{path};
  }();
  return folder.Path;
}

// Runs `before lurdan-trace arguments` with standard output to a file, or to stdoutTo (a shell
// redirection) where given, and the program at its place in the build or at program. Arguments
// are already quoted for the shell.
inline TRun RunTrace(const std::string& arguments, const std::string& before = "",
                     const std::string& stdoutTo = "", const std::string& program = LURDAN_TRACE) {
  const auto out = OwnFolder() / "trace.out";
  const auto err = OwnFolder() / "trace.err";
  std::filesystem::remove(out);
  const std::string command = before + " '" + program + "' " + arguments + " " +
                              (stdoutTo.empty() ? ">'" + out.string() + "'" : stdoutTo) + " 2>'" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

// Runs program with arguments, its standard output a pipe whose reader has gone before it
// starts, as `program | head -1` once head has its line: every write fails.
inline TRun RunIntoClosedPipe(const std::string& program, std::vector<std::string> arguments) {
  int ends[2];
  if (pipe(ends) != 0) std::abort();
  close(ends[0]);
  const auto err = OwnFolder() / "closed-pipe.err";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  close(ends[1]);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return {-1, "", "could not start " + program};
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", Slurp(err)};
}
