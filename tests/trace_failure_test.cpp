// The trace program where writing fails: it says so in one line, exits with status 1 at once,
// and leaves every file as it was, with no temporary file behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "trace_run.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, empty at the start.
class TraceFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Folder = fs::temp_directory_path() / ("lurdan-trace-failure-" + name);
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override {
    fs::permissions(Folder, fs::perms::owner_all);
    fs::remove_all(Folder);
    fs::remove_all(Folder.string() + "-program");
  }

  void Write(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Folder;
};

// Root may write into any folder; the read-only case runs as nobody then.
std::string AsUnprivilegedUser() {
  return geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups" : "";
}

// The program where any user can run it: the build folder may lie where nobody cannot reach.
std::string ProgramCopyIn(const fs::path& folder) {
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::all);
  const fs::path copy = folder / "lurdan-trace";
  fs::copy_file(LURDAN_TRACE, copy, fs::copy_options::overwrite_existing);
  return copy.string();
}

}  // namespace

TEST_F(TraceFailure, EachFailureIsReportedAndLeavesTheFilesAsTheyWere) {
  const std::string picture = (Folder / "old.png").string();
  const std::string program = ProgramCopyIn(Folder.string() + "-program");
  const struct {
    const char* what;
    std::string before;
    std::string arguments;
    std::string stdoutTo;
    const char* message;
    bool printsScores;
  } cases[] = {
      {"full device", "", "--generations 5", ">/dev/full",
       "standard output: No space left on device", false},
      {"closed output", "", "--generations 5", ">&-", "standard output: Bad file descriptor",
       false},
      {"picture on a full device", "", "--generations 2 --picture /dev/full", "",
       "--picture '/dev/full': No space left on device", true},
      {"missing folder", "",
       "--generations 1000000000 --picture '" + Folder.string() + "/no/x.png'", "",
       "No such file or directory", false},
      {"folder is read-only", "chmod 555 '" + Folder.string() + "'; " + AsUnprivilegedUser(),
       "--generations 2 --picture '" + Folder.string() + "/new.png'", "", "Permission denied",
       false},
      {"overwrite past the file size limit", "ulimit -f 1;",
       "--generations 2 --picture '" + picture + "'", "", "File too large", true},
      {"picture is a folder", "", "--generations 2 --picture '" + Folder.string() + "'", "",
       "Is a directory", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(Folder, fs::perms::all);
    Write(picture, "the old picture");
    const TRun run = RunTrace(c.arguments, c.before, c.stdoutTo, program);
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.starts_with("lurdan-trace: ")) << run.Err;
    EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    if (c.stdoutTo.empty()) {
      EXPECT_EQ(run.Out.empty(), !c.printsScores) << run.Out;
    }
    EXPECT_EQ(Slurp(picture), "the old picture");
    EXPECT_EQ(Names(), std::vector<std::string>{"old.png"});
  }
  struct stat full;
  ASSERT_EQ(stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode)) << "a device must never be replaced by a file";
}

TEST_F(TraceFailure, FileNamesPassThroughByteForByte) {
  const std::string name = "caf\xE9 \x01.png";  // Latin-1, not UTF-8, and a control character
  const TRun run = RunTrace("--generations 2 --picture '" + (Folder / name).string() + "'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(Names(), std::vector<std::string>{name});
  EXPECT_TRUE(Slurp(Folder / name).starts_with("\x89PNG"));
}

TEST_F(TraceFailure, OverwritingKeepsTheOldFilesPermissions) {
  const fs::path picture = Folder / "shared.png";
  Write(picture, "old");
  fs::permissions(picture, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(RunTrace("--generations 2 --picture '" + picture.string() + "'").Status, 0);
  EXPECT_TRUE(Slurp(picture).starts_with("\x89PNG"));
  EXPECT_EQ(fs::status(picture).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TraceFailure, BadValuesAreEchoedWithControlCharactersEscaped) {
  const TRun run = RunTrace("--numbers '1\x1B[31m\x7F\xE9'");
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err,
            "lurdan-trace: --numbers: expected a whole number from 1 to 100, got "
            "'1\\x1B[31m\\x7F\\xE9'\n");
  const TRun umlaut = RunTrace("--größe 3");
  EXPECT_NE(umlaut.Err.find("'--größe'"), std::string::npos) << umlaut.Err;
}

TEST_F(TraceFailure, HelpPrintsTheUsageAndSucceeds) {
  const TRun run = RunTrace("--numbers 3 --help");
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(run.Out.starts_with("usage: lurdan-trace [--numbers N]")) << run.Out;
  EXPECT_NE(run.Out.find("--picture FILE"), std::string::npos);
  EXPECT_EQ(run.Err, "");
}

// Stopped by a signal mid-run: whole lines, status 128 + the signal, the old picture untouched.
TEST_F(TraceFailure, InterruptEndsOnAWholeLine) {
  const fs::path picture = Folder / "old.png";
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    Write(picture, "the old picture");
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      close(output[1]);
      execl(LURDAN_TRACE, LURDAN_TRACE, "--numbers", "100", "--size", "100", "--generations",
            "1000000000", "--picture", picture.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(output[1]);
    std::string printed;
    char chunk[4096];
    bool signalled = false;
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;) {
      printed.append(chunk, static_cast<std::size_t>(got));
      // Signalled once a few lines are out, so that it lands in the middle of the run.
      if (!signalled && std::count(printed.begin(), printed.end(), '\n') >= 3) {
        kill(child, signal);
        signalled = true;
      }
    }
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_EQ(printed.find_first_not_of("0123456789\n"), std::string::npos);
    EXPECT_EQ(Slurp(picture), "the old picture");
    EXPECT_EQ(Names(), std::vector<std::string>{"old.png"});
  }
}
