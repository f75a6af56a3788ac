// The trace program where writing fails: it says so in one line, exits with status 1 at once,
// and leaves every file as it was, with no temporary file behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "trace_run.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, empty at the start.
class TraceFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = OwnFolder() / "files";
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

  // Every name in the folder with its kind, mode, size and link target: what a run must leave
  // as it found it.
  std::string Listing() const {
    std::string listing;
    for (const std::string& name : Names()) {
      const fs::path path = Folder / name;
      struct stat status;
      lstat(path.c_str(), &status);
      listing += name + " " + std::to_string(status.st_mode) + " " +
                 std::to_string(status.st_size) +
                 (fs::is_symlink(path) ? " -> " + fs::read_symlink(path).string() : "") + "\n";
    }
    return listing;
  }

  fs::path Folder;
};

// Root may write into any folder; the read-only case runs as nobody then.
std::string AsUnprivilegedUser() {
  return geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups" : "";
}

// The program where any user can run it: the build folder may lie where nobody cannot reach.
// The starter looks for the trace beside itself, so the copy is of the trace itself.
std::string ProgramCopyIn(const fs::path& folder) {
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::all);
  const fs::path copy = folder / "lurdan-trace";
  fs::copy_file(LURDAN_TRACE_ITSELF, copy, fs::copy_options::overwrite_existing);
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
      {"a folder that makes no files", "", "--generations 2 --picture /proc/x.png", "",
       "--picture '/proc/x.png': the folder takes no new files", false},
      {"help on a full device", "", "--help", ">/dev/full",
       "standard output: No space left on device", false},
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
  // A number not written plainly is refused, as a run file refuses it, and the line says how.
  for (const char* value : {"007", "+7", "-0"}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(RunTrace(std::string("--start-state ") + value).Err,
              std::string("lurdan-trace: --start-state: expected a whole number from 0 to "
                          "4294967295 (written without a sign or leading zeros), got '") +
                  value + "'\n");
  }
  EXPECT_EQ(RunTrace("--numbers 05").Status, 2);
  const TRun umlaut = RunTrace("--größe 3");
  EXPECT_NE(umlaut.Err.find("'--größe'"), std::string::npos) << umlaut.Err;
}

TEST_F(TraceFailure, HelpAndVersionAnswerAndSucceed) {
  const TRun run = RunTrace("--numbers 3 --help");
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(run.Out.starts_with("usage: lurdan-trace [--numbers N]")) << run.Out;
  EXPECT_NE(run.Out.find("--picture FILE"), std::string::npos);
  EXPECT_EQ(run.Err, "");
  const TRun version = RunTrace("--version --numbers 0");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "lurdan-trace " LURDAN_VERSION "\n");
}

// The manual page says of each option what the usage says.
TEST_F(TraceFailure, TheManualQuotesTheUsage) {
  ExpectTheManualQuotesTheUsage(LURDAN_TRACE_MANUAL, RunTrace("--help").Out, 8);
}

// Stopped by a signal mid-run: whole lines, status 128 + the signal, the old picture untouched.
TEST_F(TraceFailure, InterruptEndsOnAWholeLine) {
  const fs::path picture = Folder / "old.png";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    Write(picture, "the old picture");
    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    TChild child(LURDAN_TRACE,
                 {"--numbers", "100", "--size", "100", "--generations", "1000000000", "--picture",
                  picture.string()},
                 output[1]);
    close(output[1]);
    std::string printed;
    char chunk[4096];
    bool signalled = false;
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;) {
      printed.append(chunk, static_cast<std::size_t>(got));
      // Signalled once a few lines are out, so that it lands in the middle of the run.
      if (!signalled && std::count(printed.begin(), printed.end(), '\n') >= 3) {
        kill(child.Pid, signal);
        signalled = true;
      }
    }
    close(output[0]);
    EXPECT_EQ(child.ExitStatus(), 128 + signal);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_EQ(printed.find_first_not_of("0123456789\n"), std::string::npos);
    EXPECT_EQ(Slurp(picture), "the old picture");
    EXPECT_EQ(Names(), std::vector<std::string>{"old.png"});
  }
}

// Refused before the first generation, as a shell's redirection would refuse it: nothing is
// printed, and every file, link and mode in the folder is as it was.
TEST_F(TraceFailure, UnwritablePicturesAreRefusedBeforeTheRun) {
  const std::string program = ProgramCopyIn(Folder.string() + "-program");
  struct TCase {
    const char* what;
    std::string setUp;  // run in the folder
    std::string before;
    const char* picture;
    const char* message;
  };
  std::vector<TCase> cases = {
      {"a loop of links", "ln -s loop1 loop2; ln -s loop2 loop1", "", "loop1",
       "Too many levels of symbolic links"},
      {"a read-only file", "echo old >old.png; chmod 444 old.png; chmod 777 .",
       AsUnprivilegedUser(), "old.png", "Permission denied"},
      {"a link to a read-only file", "echo old >old.png; chmod 444 old.png; ln -s old.png l.png",
       AsUnprivilegedUser(), "l.png", "Permission denied"},
      {"a socket", "python3 -c \"import socket; socket.socket(socket.AF_UNIX).bind('s')\"", "", "s",
       "No such device or address"},
  };
  if (geteuid() == 0) {
    // Replacing it would hand another user's file to us, though we may write into it.
    cases.push_back({"another user's file",
                     "echo old >theirs.png; chmod 666 theirs.png; chmod 777 .",
                     AsUnprivilegedUser(), "theirs.png", "Operation not permitted"});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(Folder, fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(Folder)) fs::remove(entry.path());
    ASSERT_EQ(std::system(("cd '" + Folder.string() + "' && " + c.setUp).c_str()), 0);
    const std::string before = Listing();
    const TRun run =
        RunTrace("--generations 1000000000 --picture '" + (Folder / c.picture).string() + "'",
                 c.before, "", program);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.starts_with("lurdan-trace: --picture '")) << run.Err;
    EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_EQ(Listing(), before);
  }
}

// A link is followed as a shell's redirection follows it: the links stay, and the file at the
// end of the chain is written, made if it is missing.
TEST_F(TraceFailure, LinksStayAndTheirTargetIsWritten) {
  fs::create_directory(Folder / "pictures");
  fs::create_symlink("pictures/middle.png", Folder / "first.png");
  fs::create_symlink("last.png", Folder / "pictures" / "middle.png");  // relative to its folder
  const TRun run = RunTrace("--generations 2 --picture '" + (Folder / "first.png").string() + "'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(fs::is_symlink(Folder / "first.png"));
  EXPECT_TRUE(fs::is_symlink(Folder / "pictures" / "middle.png"));
  EXPECT_TRUE(Slurp(Folder / "pictures" / "last.png").starts_with("\x89PNG"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"first.png", "pictures"}));
}

// The temporary file has a short name of its own, so that the longest legal name is taken.
TEST_F(TraceFailure, TheLongestLegalNameIsWritten) {
  const std::string name = std::string(251, 'a') + ".png";
  Write(Folder / name, "old");
  const TRun run = RunTrace("--generations 2 --picture '" + (Folder / name).string() + "'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(Slurp(Folder / name).starts_with("\x89PNG"));
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

// Root replacing a user's file leaves it theirs, with its mode.
TEST_F(TraceFailure, RootKeepsTheOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const fs::path picture = Folder / "theirs.png";
  Write(picture, "old");
  ASSERT_EQ(std::system(("chown nobody:nogroup '" + picture.string() + "' && chmod 640 '" +
                         picture.string() + "'")
                            .c_str()),
            0);
  struct stat old;
  ASSERT_EQ(stat(picture.c_str(), &old), 0);
  ASSERT_EQ(RunTrace("--generations 2 --picture '" + picture.string() + "'").Status, 0);
  struct stat now;
  ASSERT_EQ(stat(picture.c_str(), &now), 0);
  EXPECT_TRUE(Slurp(picture).starts_with("\x89PNG"));
  EXPECT_EQ(now.st_uid, old.st_uid);
  EXPECT_EQ(now.st_gid, old.st_gid);
  EXPECT_EQ(now.st_mode & 07777, 0640u);
}

// Started without standard input and error, the program still runs and writes its picture, and
// none of its files takes their place.
TEST_F(TraceFailure, ClosedInputAndErrorAreNoHarm) {
  const fs::path picture = Folder / "new.png";
  const fs::path out = Folder.string() + "-program.out";
  const std::string command = "'" LURDAN_TRACE "' --generations 2 --picture '" + picture.string() +
                              "' >'" + out.string() + "' <&- 2>&-";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string printed = Slurp(out);
  fs::remove(out);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
  EXPECT_TRUE(Slurp(picture).starts_with("\x89PNG"));
  EXPECT_EQ(Names(), std::vector<std::string>{"new.png"});
}

namespace {

// Starts the trace with standard output into output, and with `ignored` ignored, as nohup or a
// shell's background job would leave it.
TChild StartTrace(std::vector<std::string> arguments, int output, int ignored = 0) {
  return TChild(LURDAN_TRACE, std::move(arguments), output, "", ignored);
}

// What the program waits for, in ppoll with its stop signals let through: a reader of a pipe
// (asked again every few milliseconds, no file watched), or room on standard output.
enum class TWait { ForReader, ForRoom };

// Waits, for up to a minute, until the process sleeps in ppoll watching no file (ForReader) or
// standard output (ForRoom), as /proc tells: the call's number, then its arguments, the second
// the count of files watched.
bool Waiting(pid_t pid, TWait wait) {
  for (int tries = 0; tries < 6000; ++tries) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string files, count;
    if (status >> number >> files >> count && number == SYS_ppoll &&
        count == (wait == TWait::ForReader ? "0x0" : "0x1")) {
      return true;
    }
    usleep(wait == TWait::ForReader ? 1'000 : 10'000);
  }
  return false;
}

std::string ReadAll(int fd) {
  std::string text;
  char chunk[65536];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace

// A signal ends the program where it waits, too: for a reader of the picture's pipe, or for
// room in a full pipe on standard output. Whole lines, 128 + the signal, nothing written.
TEST_F(TraceFailure, SignalsEndTheWaits) {
  const fs::path fifo = Folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const bool waitsForReader : {true, false}) {
      SCOPED_TRACE(std::string(strsignal(signal)) +
                   (waitsForReader ? ", waiting for a reader" : ", waiting for room"));
      int output[2];
      ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
      TChild child =
          waitsForReader
              ? StartTrace({"--generations", "3", "--picture", fifo.string()}, output[1])
              : StartTrace({"--numbers", "100", "--size", "100", "--generations", "1000000000"},
                           output[1]);
      close(output[1]);
      ASSERT_GT(child.Pid, 0);
      ASSERT_TRUE(Waiting(child.Pid, waitsForReader ? TWait::ForReader : TWait::ForRoom));
      kill(child.Pid, signal);
      EXPECT_EQ(child.ExitStatus(), 128 + signal);
      const std::string printed = ReadAll(output[0]);
      close(output[0]);
      ASSERT_FALSE(printed.empty());
      EXPECT_EQ(printed.back(), '\n');
      if (waitsForReader) {
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3);
      }
      EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
    }
  }
}

// A signal the caller ignores stays ignored: the program goes on waiting until another comes.
TEST_F(TraceFailure, AnInheritedIgnoredSignalStaysIgnored) {
  const fs::path fifo = Folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
  TChild child = StartTrace({"--generations", "3", "--picture", fifo.string()}, output, SIGHUP);
  close(output);
  ASSERT_TRUE(Waiting(child.Pid, TWait::ForReader));
  kill(child.Pid, SIGHUP);
  kill(child.Pid, SIGTERM);
  EXPECT_EQ(child.ExitStatus(), 128 + SIGTERM);
}

// Two options that would write the same file, by name or through a link, are a wrong
// invocation, named both, before the run; so is the terminal standard output goes to.
TEST_F(TraceFailure, OneFileForTwoOptionsIsRefused) {
  const std::string picture = (Folder / "picture.png").string();
  const std::string link = (Folder / "link.csv").string();
  fs::create_symlink("picture.png", link);
  const struct {
    const char* what;
    std::string arguments;
    std::string named;
  } cases[] = {
      {"the same name", "--picture '" + picture + "' --layout '" + picture + "'",
       "--picture '" + picture + "' and --layout '" + picture + "'"},
      {"a link to the other, missing", "--picture '" + picture + "' --layout '" + link + "'",
       "--picture '" + picture + "' and --layout '" + link + "'"},
      {"the whole generation on the picture",
       "--picture '" + link + "' --generation-picture '" + picture + "'",
       "--picture '" + link + "' and --generation-picture '" + picture + "'"},
  };
  for (const bool exists : {false, true}) {
    if (exists) Write(picture, "the old picture");
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (exists ? ", there" : ", not there yet"));
      const TRun run = RunTrace("--generations 2 " + c.arguments);
      EXPECT_EQ(run.Status, 2);
      EXPECT_EQ(run.Out, "") << "refused before the run";
      EXPECT_EQ(run.Err, "lurdan-trace: " + c.named + ": are the same file\n");
    }
  }
  EXPECT_EQ(Slurp(picture), "the old picture");
}

// The run file read is one of the files: an output named as it, in any spelling, is refused
// before the run, and the run file is left as it was.
TEST_F(TraceFailure, AnOutputOverTheRunFileReadIsRefused) {
  const std::string run = (Folder / "saved.lurdan").string();
  ASSERT_EQ(RunTrace("--generations 20 --save-run '" + run + "'").Status, 0);
  const std::string saved = Slurp(run);
  fs::create_symlink("saved.lurdan", Folder / "link.lurdan");
  fs::create_hard_link(run, Folder / "hard.lurdan");
  const struct {
    const char* what;
    std::string output;
  } spellings[] = {
      {"the same name", run},
      {"another spelling", (Folder / "." / "saved.lurdan").string()},
      {"a symbolic link", (Folder / "link.lurdan").string()},
      {"a hard link", (Folder / "hard.lurdan").string()},
  };
  for (const char* option :
       {"--picture", "--generation-picture", "--layout", "--course", "--save-run"}) {
    for (const auto& spelling : spellings) {
      SCOPED_TRACE(std::string(option) + ", " + spelling.what);
      const TRun refused =
          RunTrace("--generations 2 --run '" + run + "' " + option + " '" + spelling.output + "'");
      EXPECT_EQ(refused.Status, 2);
      EXPECT_EQ(refused.Out, "");
      EXPECT_EQ(refused.Err, "lurdan-trace: --run '" + run + "' and " + option + " '" +
                                 spelling.output + "': are the same file\n");
      EXPECT_EQ(Slurp(run), saved);
    }
  }
}

// A run taken up and saved past the latest generation a run file holds is said with status 1,
// and no file is written; up to that generation it is saved, and reads back.
TEST_F(TraceFailure, ARunPastTheLatestGenerationAFileHoldsIsNotSaved) {
  const fs::path saved = Folder / "saved.lurdan";
  ASSERT_EQ(RunTrace("--generations 20 --save-run '" + saved.string() + "'").Status, 0);
  std::string late = Slurp(saved);
  late.replace(late.find("\ngeneration 20 "), 15, "\ngeneration 999999999999999 ");
  Write(Folder / "late.lurdan", late);
  const std::string taken = "--run '" + (Folder / "late.lurdan").string() + "' --save-run '";
  const TRun last = RunTrace("--generations 1 " + taken + (Folder / "last.lurdan").string() + "'");
  EXPECT_EQ(last.Status, 0) << last.Err;
  EXPECT_EQ(RunTrace("--generations 1 --run '" + (Folder / "last.lurdan").string() + "'").Status,
            0);
  const std::string past = (Folder / "past.lurdan").string();
  const TRun refused = RunTrace("--generations 2 " + taken + past + "'");
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Err, "lurdan-trace: --save-run '" + past +
                             "': the run is past generation 1000000000000000, the latest a run "
                             "file holds\n");
  EXPECT_FALSE(fs::exists(past));
}

// Discarding an output is an ordinary wish: the null device takes any of them, as often as
// given, also where standard output goes.
TEST_F(TraceFailure, TheNullDeviceTakesAnyOutputAsOftenAsGiven) {
  const TRun run = RunTrace(
      "--generations 3 --picture /dev/null --generation-picture /dev/null --layout /dev/null "
      "--course /dev/null --save-run /dev/null",
      "", ">/dev/null");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
}

// A reader that goes away is a failed output: said in one line with status 1, not a silent end
// by SIGPIPE; the picture written beside its place is dropped, and the old one stays.
TEST_F(TraceFailure, AReaderThatGoesAwayIsAFailedOutput) {
  const fs::path picture = Folder / "old.png";
  const fs::path pipe = Folder / "p.svg";
  Write(picture, "the old picture");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The whole generation of 100 large squares as SVG is far more than a pipe holds: the reader
  // takes its first 100 bytes and goes.
  std::thread reader([&] {
    const int fd = open(pipe.c_str(), O_RDONLY);
    char start[100];
    for (std::size_t got = 0; got < sizeof start;) {
      const ssize_t n = read(fd, start + got, sizeof start - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    close(fd);
  });
  const TRun run = RunTrace("--generations 1 --numbers 100 --size 100 --picture '" +
                            picture.string() + "' --generation-picture '" + pipe.string() + "'");
  reader.join();
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "lurdan-trace: --generation-picture '" + pipe.string() + "': Broken pipe\n");
  EXPECT_EQ(Slurp(picture), "the old picture");
  EXPECT_EQ(Names(), (std::vector<std::string>{"old.png", "p.svg"}));

  // Standard output's reader gone, as `lurdan-trace | head -1` leaves it: one line, status 1.
  const TRun closed = RunIntoClosedPipe(LURDAN_TRACE, {"--picture", picture.string()});
  EXPECT_EQ(closed.Status, 1);
  EXPECT_EQ(closed.Err, "lurdan-trace: standard output: Broken pipe\n");
  EXPECT_EQ(Slurp(picture), "the old picture");
  EXPECT_EQ(Names(), (std::vector<std::string>{"old.png", "p.svg"}));
}

// In a terminal, --picture /dev/tty names where standard output goes: refused, as the
// terminal's own name would be. script(1) gives the program a terminal of its own.
TEST_F(TraceFailure, TheControllingTerminalIsStandardOutput) {
  if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1)";
  const fs::path said = Folder / "said.txt";
  const std::string command = "script -qec \"'" LURDAN_TRACE "' --picture /dev/tty\" /dev/null >'" +
                              said.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string text = Slurp(said);
  EXPECT_NE(text.find("--picture '/dev/tty': is where standard output goes"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("\x89PNG"), std::string::npos);
}

// Stopped while the layout waits for a reader of its pipe, after the picture is written beside
// its place: the picture stays the old one, as the layout does, and no temporary is left.
TEST_F(TraceFailure, AStopBetweenTwoFilesLeavesBothOld) {
  const fs::path picture = Folder / "old.png";
  const fs::path layout = Folder / "layout";
  Write(picture, "the old picture");
  ASSERT_EQ(mkfifo(layout.c_str(), 0600), 0);
  const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
  TChild child = StartTrace(
      {"--generations", "3", "--picture", picture.string(), "--layout", layout.string()}, output);
  close(output);
  ASSERT_TRUE(Waiting(child.Pid, TWait::ForReader));
  kill(child.Pid, SIGTERM);
  EXPECT_EQ(child.ExitStatus(), 128 + SIGTERM);
  EXPECT_EQ(Slurp(picture), "the old picture");
  EXPECT_EQ(Names(), (std::vector<std::string>{"layout", "old.png"}));
}

namespace {

// Sleeps until `microseconds` after start, on the monotonic clock.
void SleepUntil(const timespec& start, long microseconds) {
  timespec until = start;
  until.tv_nsec += microseconds * 1000;
  until.tv_sec += until.tv_nsec / 1'000'000'000;
  until.tv_nsec %= 1'000'000'000;
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

}  // namespace

// A stop signal is never missed, whatever the instant it comes at: swept over the first 60 ms
// of a run that ends waiting for a reader of its picture's pipe, and of one whose standard
// output is a pipe already full. Each run ends at once with 128 + the signal and whole lines.
TEST_F(TraceFailure, AStopSignalAtAnyInstantEndsTheRun) {
  const fs::path fifo = Folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  constexpr int Instants = 240;
  constexpr long SpanMicroseconds = 60'000;
  for (const bool fullOutput : {false, true}) {
    SCOPED_TRACE(fullOutput ? "standard output a full pipe" : "a picture's pipe without reader");
    int missed = 0;
    int wrong = 0;
    for (int instant = 0; instant < Instants; ++instant) {
      int output[2];
      ASSERT_EQ(pipe2(output, O_NONBLOCK | O_CLOEXEC), 0);
      std::size_t filled = 0;
      if (fullOutput) {
        const std::string block(4096, 'x');
        for (ssize_t put; (put = write(output[1], block.data(), block.size())) > 0;) {
          filled += static_cast<std::size_t>(put);
        }
      }
      fcntl(output[1], F_SETFL, 0);
      timespec start;
      clock_gettime(CLOCK_MONOTONIC, &start);
      TChild child = fullOutput ? StartTrace({"--generations", "3"}, output[1])
                                : StartTrace({"--numbers", "100", "--size", "100", "--generations",
                                              "1", "--picture", fifo.string()},
                                             output[1]);
      close(output[1]);
      ASSERT_GT(child.Pid, 0);
      SleepUntil(start, SpanMicroseconds * instant / Instants);
      kill(child.Pid, SIGTERM);
      const int status = child.ExitStatus(1);
      missed += status == -1;
      std::string printed;
      char chunk[65536];
      for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;) {
        printed.append(chunk, static_cast<std::size_t>(got));
      }
      close(output[0]);
      printed.erase(0, filled);
      const bool whole = printed.empty() || printed.back() == '\n';
      // A run killed before it caught the signal at all ends by the signal itself.
      wrong += status != 128 + SIGTERM && status != -1 && status != -2 ? 1 : 0;
      wrong += whole ? 0 : 1;
    }
    EXPECT_EQ(missed, 0) << "runs still there a second after the signal";
    EXPECT_EQ(wrong, 0) << "runs that ended otherwise, or with a broken line";
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

// From its start on, a stop signal ends the trace in order, with 128 + the signal, also while
// the system still loads its libraries: swept over the first 200 ms after the fork, at 50
// instants. A machine busy with other work may stretch the start; 47 of 50 must hold all the
// same, and none may still run a second after its signal.
TEST_F(TraceFailure, AStopSignalFromTheFirstInstantEndsInOrder) {
  constexpr int Instants = 50;
  constexpr long SpanMicroseconds = 200'000;
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int inOrder = 0;
  int alive = 0;
  for (int instant = 0; instant < Instants; ++instant) {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    // StartTrace returns once the program runs, so that the sweep starts at its start,
    // not in a fork's copy of this test before its exec.
    TChild child =
        StartTrace({"--numbers", "100", "--size", "100", "--generations", "1000000000"}, quiet);
    ASSERT_GT(child.Pid, 0);
    SleepUntil(start, SpanMicroseconds * instant / Instants);
    kill(child.Pid, SIGTERM);
    const int status = child.ExitStatus(1);
    inOrder += status == 128 + SIGTERM;
    alive += status == -1;
  }
  close(quiet);
  EXPECT_GE(inOrder, 47) << "of " << Instants << " ended in order";
  EXPECT_EQ(alive, 0) << "still running a second after the signal";
}

// A run file that is not one, or not a plain file of a run file's size, is refused at once with
// one line and status 2, before any generation, and no output is written.
TEST_F(TraceFailure, RunFilesThatAreNotOneAreRefused) {
  const fs::path saved = Folder / "saved.lurdan";
  ASSERT_EQ(RunTrace("--generations 20 --save-run '" + saved.string() + "'").Status, 0);
  const std::string good = Slurp(saved);
  Write(Folder / "cut.lurdan", good.substr(0, good.size() / 2));
  Write(Folder / "empty.lurdan", "");
  std::string newer = good;
  newer.replace(0, newer.find('\n'), "lurdan-run 9");
  Write(Folder / "newer.lurdan", newer);
  // A best score one lower, in its line and the course's last: the file reads, but its layouts
  // do not give it.
  std::string lower = good;
  // "generation G best S" and the last "step G S X": the score is the fourth and third word.
  for (const std::string& line : {std::string("\ngeneration "), std::string("\nstep ")}) {
    const bool step = line == "\nstep ";
    const std::size_t at = step ? lower.rfind(line) : lower.find(line);
    std::size_t score = at + 1;
    for (int word = 0; word < (step ? 2 : 3); ++word) score = lower.find(' ', score) + 1;
    const std::size_t end = lower.find_first_of(" \n", score);
    lower.replace(score, end - score,
                  std::to_string(std::stoi(lower.substr(score, end - score)) - 1));
  }
  Write(Folder / "moved.lurdan", lower);
  ASSERT_EQ(mkfifo((Folder / "fifo.lurdan").c_str(), 0600), 0);
  {
    std::ofstream big(Folder / "big.lurdan", std::ios::binary);  // a file of 1 GB, all holes
    big.seekp((1LL << 30) - 1);
    big.put('\n');
  }
  const struct {
    const char* name;
    std::string run;
    const char* said;
  } cases[] = {
      {"cut short", (Folder / "cut.lurdan").string(), "line "},
      {"empty", (Folder / "empty.lurdan").string(), "the file is empty"},
      {"newer", (Folder / "newer.lurdan").string(), "format version 9 is newer"},
      {"changed", (Folder / "moved.lurdan").string(), "do not give its best score"},
      {"a folder", Folder.string(), "is not a plain file"},
      {"a pipe", (Folder / "fifo.lurdan").string(), "is not a plain file"},
      {"a device", "/dev/zero", "is not a plain file"},
      {"1 GB", (Folder / "big.lurdan").string(), "is larger than a run file can be"},
      {"missing", (Folder / "none.lurdan").string(), "No such file"},
  };
  const fs::path picture = Folder / "picture.png";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TRun run = RunTrace("--run '" + c.run + "' --picture '" + picture.string() + "'");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_TRUE(run.Err.starts_with("lurdan-trace: --run '")) << run.Err;
    EXPECT_NE(run.Err.find(c.said), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(picture));
  }
  const TRun mixed = RunTrace("--run '" + saved.string() + "' --size 40");
  EXPECT_EQ(mixed.Status, 2);
  EXPECT_NE(mixed.Err.find("--size: the file of --run gives the settings"), std::string::npos);
}
