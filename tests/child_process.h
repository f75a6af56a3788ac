#pragma once

// A program a test starts, ended and reaped on every path out of the test: the guard kills it
// when it goes out of scope (an assertion's early return included), and the kernel kills it if
// the test process dies first, so that no child outlives its test holding the test's output.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

class TChild {
 public:
  // Starts program with arguments (the program's name not among them), its standard output
  // into out where given and its standard error into the file errTo where given, with the
  // signal `ignored` ignored where given, as nohup or a shell's background job would leave it.
  // Returns once the program runs, the fork's copy of the test gone.
  TChild(const std::string& program, std::vector<std::string> arguments, int out = -1,
         const std::string& errTo = "", int ignored = 0) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) return;
    const pid_t parent = getpid();
    Pid = fork();
    if (Pid == 0) {
      // Only what is safe between fork and exec from here on.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);  // the test died before the line above
      setpgid(0, 0);
      if (out >= 0) dup2(out, STDOUT_FILENO);
      if (!errTo.empty()) {
        const int err = open(errTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, STDERR_FILENO);
      }
      if (ignored != 0) signal(ignored, SIG_IGN);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(started[1]);
    // The end the child holds closes at its exec: end of file then.
    char none;
    while (Pid > 0 && read(started[0], &none, 1) < 0 && errno == EINTR) {
    }
    close(started[0]);
  }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;
  ~TChild() { End(); }

  // The process's id; not above 0 where it could not be started.
  pid_t Pid = -1;

  // Waits up to `seconds` for the process to end. Its exit status; -2 if a signal ended it, -1
  // if it is still there after `seconds` (it is killed and reaped then).
  int ExitStatus(int seconds = 60) {
    if (Pid <= 0) return -1;
    int status = 0;
    for (int tries = 0; tries < 1000 * seconds; ++tries) {
      if (waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
      usleep(1'000);
    }
    End();
    return -1;
  }

  // Waits for the process to end, however long it takes (the test's own deadline bounds it).
  // Its exit status; -2 if a signal ended it, -1 if it could not be waited for.
  int Wait() {
    if (Pid <= 0) return -1;
    int status = 0;
    pid_t waited = -1;
    while ((waited = waitpid(Pid, &status, 0)) < 0 && errno == EINTR) {
    }
    Pid = -1;
    if (waited < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }

 private:
  void End() {
    if (Pid <= 0) return;
    kill(-Pid, SIGKILL);
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
};
