// lurdan-experiment: runs many runs of several settings, the same start states for every
// setting, on every core, and compares the settings: a table, summary.csv, runs.csv, each run's
// course and two pictures in the folder given. Stopped, it keeps what is done; run again, it
// goes on. Shards of one experiment, run anywhere, are merged into one.

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "experiment/experiment_plot.h"
#include "experiment/plan.h"
#include "experiment/run_pool.h"
#include "experiment/run_record.h"
#include "experiment/statistics.h"
#include "experiment/summary.h"
#include "output/fonts.h"
#include "output/plot_drawing.h"
#include "output/replace_file.h"
#include "output/standard_streams.h"
#include "output/terminal_text.h"
#include "stop_signals.h"

namespace {

enum TExitStatus { Success = 0, WriteFailed = 1, WrongInvocation = 2 };

constexpr const char* Program = "lurdan-experiment " LURDAN_VERSION;

void Say(const std::string& message) {
  std::fprintf(stderr, "lurdan-experiment: %s\n", Printable(message).c_str());
}

[[noreturn]] void Fail(TExitStatus status, const std::string& message) {
  Say(message);
  std::exit(status);
}

std::string UsageText() {
  return "usage: lurdan-experiment [--numbers LIST] [--size LIST] [--mutate LIST]\n"
         "                         [--variation LIST] [--runs R] [--budget G]\n"
         "                         [--start-state N] [--jobs J] [--shard K/N] [--quiet]\n"
         "                         --out DIR\n"
         "       lurdan-experiment --merge DIR... --out DIR [--quiet]\n"
         "       lurdan-experiment --help | --version\n"
         "\n"
         "Runs R runs of every combination of the listed slider values, run r of every setting\n"
         "from the same start state, each exactly as lurdan-trace --start-state S --generations G\n"
         "would, and compares the settings. A LIST is one value or several, comma-separated.\n"
         "\n"
         "  --numbers LIST   squares per layout, 1 to 100 (15)\n"
         "  --size LIST      half a square's side in pixels, 0 to 100 (61)\n"
         "  --mutate LIST    percent of bred squares thrown to a random place, 0 to 50 (1)\n"
         "  --variation LIST largest shift of a bred square in pixels, 1 to 100 (1)\n"
         "  --runs R         runs per setting, 1 to 1000000 (30)\n"
         "  --budget G       generations at most per run, 1 to 1000000000 (100000)\n"
         "  --start-state N  run 1's start state, 0 to 4294967295 (0); run r starts at\n"
         "                   N + (r - 1) * 2654435769, modulo 2^32\n"
         "  --jobs J         runs at the same time, 1 to 1024 (every core)\n"
         "  --shard K/N      run only the K-th of N interleaved slices of the runs\n"
         "  --merge DIR...   join the folders of shards of one experiment into --out\n"
         "  --out DIR        where the results go; the same command on it again goes on\n"
         "  --quiet          print only the table\n"
         "  --help           show this text\n"
         "  --version        show the program's name and version\n"
         "\n"
         "Exit status: 0 on success, 1 if an output could not be written, 2 on a wrong\n"
         "invocation, 128 + N when stopped by signal N (Ctrl-C: 130).\n";
}

// What the command line asks for.
struct TArguments {
  TExperimentPlan Plan;
  int Jobs = 0;  // 0: every core
  TShard Shard;
  bool Quiet = false;
  std::string Out;
  std::vector<std::string> Merge;  // the shards' folders, when merging
};

std::vector<int> ParseList(const std::string& name, const std::string& text, int min, int max) {
  const std::optional<std::vector<int>> values = ParseWholeList<int>(text);
  const auto outside = [&](int value) { return value < min || value > max; };
  if (!values || std::any_of(values->begin(), values->end(), outside)) {
    Fail(WrongInvocation, name + ": expected whole numbers from " + std::to_string(min) + " to " +
                              std::to_string(max) + ", separated by commas, got '" + text + "'");
  }
  for (auto value = values->begin(); value != values->end(); ++value) {
    if (std::find(values->begin(), value, *value) != value) {
      Fail(WrongInvocation, name + ": " + std::to_string(*value) + " is listed twice");
    }
  }
  return *values;
}

template <typename T>
T ParseNumber(const std::string& name, const std::string& text, T min, T max) {
  const std::optional<T> value = ParseWhole<T>(text);
  if (!value || *value < min || *value > max) {
    Fail(WrongInvocation, name + ": expected a whole number from " + std::to_string(min) + " to " +
                              std::to_string(max) + PlainNumberHint(text) + ", got '" + text + "'");
  }
  return *value;
}

TArguments ParseArguments(int argc, char** argv) {
  TArguments args;
  std::set<std::string> seen;
  bool merging = false;
  for (int a = 1; a < argc; ++a) {
    const std::string name = argv[a];
    if (name == "--help" || name == "--version") {
      const std::string text = name == "--help" ? UsageText() : std::string(Program) + "\n";
      if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        Fail(WriteFailed, std::string("standard output: ") + std::strerror(errno));
      }
      std::exit(Success);
    }
    if (!seen.insert(name).second) Fail(WrongInvocation, name + ": given more than once");
    if (name == "--quiet") {
      args.Quiet = true;
      continue;
    }
    if (name == "--merge") {
      merging = true;
      while (a + 1 < argc && std::strncmp(argv[a + 1], "--", 2) != 0) {
        args.Merge.emplace_back(argv[++a]);
        if (args.Merge.back().empty()) Fail(WrongInvocation, "--merge: empty folder name");
      }
      if (args.Merge.empty()) Fail(WrongInvocation, "--merge: no folders given");
      continue;
    }
    const bool known = name == "--numbers" || name == "--size" || name == "--mutate" ||
                       name == "--variation" || name == "--runs" || name == "--budget" ||
                       name == "--start-state" || name == "--jobs" || name == "--shard" ||
                       name == "--out";
    if (!known) Fail(WrongInvocation, "'" + name + "': unknown option (see --help)");
    if (a + 1 >= argc) Fail(WrongInvocation, name + ": missing value");
    const std::string value = argv[++a];
    TExperimentPlan& plan = args.Plan;
    if (name == "--numbers") plan.Numbers = ParseList(name, value, 1, 100);
    if (name == "--size") plan.Size = ParseList(name, value, 0, 100);
    if (name == "--mutate") plan.Mutate = ParseList(name, value, 0, 50);
    if (name == "--variation") plan.Variation = ParseList(name, value, 1, 100);
    if (name == "--runs") plan.Runs = ParseNumber(name, value, 1, 1'000'000);
    if (name == "--budget") plan.Budget = ParseNumber(name, value, 1LL, 1'000'000'000LL);
    if (name == "--start-state") {
      plan.StartState = static_cast<std::uint32_t>(
          ParseNumber<long long>(name, value, 0, std::numeric_limits<std::uint32_t>::max()));
    }
    if (name == "--jobs") args.Jobs = ParseNumber(name, value, 1, 1024);
    if (name == "--shard") {
      const std::size_t slash = value.find('/');
      const std::optional<int> k = ParseWhole<int>(value.substr(0, slash));
      const std::optional<int> n =
          slash == std::string::npos ? std::nullopt : ParseWhole<int>(value.substr(slash + 1));
      if (!k || !n || *n < 1 || *k < 1 || *k > *n) {
        Fail(WrongInvocation,
             "--shard: expected K/N with K from 1 to N, as 2/4, got '" + value + "'");
      }
      args.Shard = {*k, *n};
    }
    if (name == "--out") {
      if (value.empty()) Fail(WrongInvocation, "--out: empty folder name");
      args.Out = value;
    }
  }
  if (args.Out.empty()) Fail(WrongInvocation, "--out: the folder for the results is missing");
  if (const std::string problem = args.Plan.Problem(); !merging && !problem.empty()) {
    Fail(WrongInvocation, "the plan is too large: " + problem);
  }
  if (merging) {
    for (const std::string& option : seen) {
      if (option != "--merge" && option != "--out" && option != "--quiet") {
        Fail(WrongInvocation, option + ": a merge takes the experiment from its folders");
      }
    }
  }
  return args;
}

// The stop signals, held back from the start in every thread, and taken only by the main
// thread's wait: a signal at any instant stops the experiment in order.
int StopSignals = -1;  // a signalfd

void TakeStopSignalsInOrder() {
  const sigset_t held = HoldStopSignals();
  StopSignals = signalfd(-1, &held, SFD_NONBLOCK | SFD_CLOEXEC);
  // Past a file size limit a write then fails with EFBIG instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // A reader that goes away is a failed write, reported, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
}

// The stop signal that came, or 0; it does not wait.
int TakeStopSignal() {
  signalfd_siginfo info{};
  if (read(StopSignals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    return static_cast<int>(info.ssi_signo);
  }
  return 0;
}

// A file of the experiment's as read: only a plain file is read (a FIFO would make the reader
// wait, a link to a device read for ever), and opening never waits.
struct TRead {
  enum { Missing, NotPlain, Read } Kind;
  std::string Bytes;
};

TRead ReadFile(const std::filesystem::path& path) {
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return {errno == ENOENT ? TRead::Missing : TRead::NotPlain, ""};
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file);
    return {TRead::NotPlain, ""};
  }
  std::string bytes;
  char chunk[1 << 16];
  for (ssize_t got; (got = read(file, chunk, sizeof chunk)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(file);
      return {TRead::NotPlain, ""};
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(file);
  return {TRead::Read, std::move(bytes)};
}

// The file's bytes, none where it is missing; refuses one that is there but no plain file.
std::optional<std::string> ReadPlainFile(const std::filesystem::path& path,
                                         const std::string& named) {
  TRead read = ReadFile(path);
  if (read.Kind == TRead::NotPlain) {
    Fail(WrongInvocation, named + ": '" + path.string() +
                              "' is no plain file that can be read; the experiment keeps only "
                              "plain files");
  }
  if (read.Kind == TRead::Missing) return {};
  return std::move(read.Bytes);
}

void WriteOrFail(const std::filesystem::path& path, const std::string& bytes) {
  const std::string reason = ReplaceFile(path.string(), bytes);
  if (!reason.empty()) Fail(WriteFailed, "'" + path.string() + "': " + reason);
}

// What an experiment's folder holds: its runs and their courses, as far as they are whole.
struct TFolder {
  std::vector<TRunRecord> Records;
  std::map<TRunKey, std::string> CourseFiles;
  std::map<TRunKey, TRunCourse> Courses;
};

// The runs in dir that plan made, each with its course file; a run whose course file is missing
// or not whole is left out, to be run again. Empty where dir holds no runs yet. Refuses, named
// as `named`, runs that are not this experiment's and a file that is no plain file.
TFolder ReadFolder(const std::filesystem::path& dir, const TExperimentPlan& plan,
                   const std::string& named) {
  TFolder folder;
  const std::optional<std::string> runs = ReadPlainFile(dir / "runs.csv", named);
  if (!runs) return folder;
  auto records = ReadRunsCsv(*runs, plan);
  if (const auto* why = std::get_if<std::string>(&records)) {
    Fail(WrongInvocation, named + ": its runs.csv is not this experiment's: " + *why);
  }
  for (const TRunRecord& record : std::get<std::vector<TRunRecord>>(records)) {
    const std::optional<std::string> file = ReadPlainFile(dir / CourseFileName(record.Key), named);
    const std::optional<TRunCourse> course = file ? ReadCourseCsv(*file, record) : std::nullopt;
    if (!course) continue;
    folder.Records.push_back(record);
    folder.CourseFiles[record.Key] = *file;
    folder.Courses[record.Key] = *course;
  }
  return folder;
}

// The plan in dir's experiment.txt, none where there is none; refuses one this program did not
// write, or would not run.
std::optional<TExperimentPlan> ReadPlan(const std::filesystem::path& dir,
                                        const std::string& named) {
  const std::optional<std::string> text = ReadPlainFile(dir / "experiment.txt", named);
  if (!text) return {};
  const std::optional<TExperimentPlan> plan = TExperimentPlan::FromText(*text);
  if (!plan) Fail(WrongInvocation, named + ": its experiment.txt is not one this program wrote");
  if (const std::string problem = plan->Problem(); !problem.empty()) {
    Fail(WrongInvocation, named + ": its experiment.txt is none this program runs: " + problem);
  }
  return plan;
}

// Whether name is one of the temporary files the experiment writes beside a file before it
// renames it over the file: ".lurdan-" and six more characters.
bool IsTemporaryName(const std::string& name) {
  return name.size() == 14 && name.starts_with(".lurdan-");
}

// Holds dir for this process, exclusively or shared with other readers, until it ends: the
// kernel drops the lock when the process dies, however it dies. Refuses a folder in use.
void Hold(const std::string& dir, bool exclusively, const std::string& named) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(WrongInvocation, named + ": " + std::strerror(errno));
  if (flock(fd, (exclusively ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      Fail(WrongInvocation, named +
                                ": is in use by another lurdan-experiment; wait until it "
                                "ends, or choose another folder");
    }
    Fail(WrongInvocation, named + ": cannot be held for this experiment: " + std::strerror(errno));
  }
  // The descriptor stays open, and the lock with it, as long as the process.
}

// The first line where the two plans differ, as "runs 20 against runs 30".
std::string Difference(const TExperimentPlan& a, const TExperimentPlan& b) {
  std::stringstream linesA(a.Text()), linesB(b.Text());
  std::string lineA, lineB;
  while (std::getline(linesA, lineA) && std::getline(linesB, lineB)) {
    if (lineA != lineB) return "'" + lineA + "' against '" + lineB + "'";
  }
  return "";
}

// Opens the out folder for this process alone: made where it is missing, and held until the
// process ends, so that no other experiment writes into it meanwhile. Refuses a folder the
// experiment cannot use: a file, a link to nothing, one it cannot make or write, one in use.
void OpenOutFolder(const std::string& out) {
  const std::string named = "--out '" + out + "'";
  struct stat status {};
  if (lstat(out.c_str(), &status) != 0) {
    if (errno != ENOENT) Fail(WrongInvocation, named + ": " + std::strerror(errno));
    if (mkdir(out.c_str(), 0777) != 0) {
      Fail(WrongInvocation, named + ": cannot be made: " + std::strerror(errno));
    }
  } else if (S_ISLNK(status.st_mode) && stat(out.c_str(), &status) != 0) {
    Fail(WrongInvocation, named + ": is a link to nothing (" + std::strerror(errno) + ")");
  }
  if (stat(out.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    Fail(WrongInvocation, named + ": not a folder");
  }
  if (access(out.c_str(), W_OK | X_OK) != 0) {
    Fail(WrongInvocation, named + ": " + std::strerror(errno));
  }
  Hold(out, true, named);
}

// Removes the temporary files in dir: once the folder is known to be the experiment's and held,
// they are the experiment's own, left by a process that was killed while it wrote.
void RemoveTemporaries(const std::filesystem::path& dir) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (IsTemporaryName(entry.path().filename().string()) && entry.is_regular_file(error) &&
        !entry.is_symlink(error)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

// Checks the out folder, opened and held, against the plan before anything is written into it:
// empty, or the same experiment's, or what this program leaves when it is killed before the
// plan is written (its courses folder and temporary files). Returns the runs it holds already.
TFolder CheckOutFolder(const std::string& out, const TExperimentPlan& plan) {
  namespace fs = std::filesystem;
  const fs::path dir(out);
  const std::string named = "--out '" + out + "'";
  const fs::path courses = dir / "courses";
  struct stat status {};
  const bool hasCourses = lstat(courses.c_str(), &status) == 0;
  if (hasCourses && !S_ISDIR(status.st_mode)) {
    Fail(WrongInvocation, named + ": its courses is no folder of its own (" +
                              (S_ISLNK(status.st_mode) ? "a link" : "a file") +
                              "); the experiment writes only into its own folders");
  }
  const std::optional<TExperimentPlan> held = ReadPlan(dir, named);
  if (!held) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
      const std::string name = entry.path().filename().string();
      const bool ours = IsTemporaryName(name) || (name == "courses" && entry.is_directory(error) &&
                                                  !entry.is_symlink(error));
      if (!ours) {
        Fail(WrongInvocation, named + ": holds other files, and no experiment of this program's");
      }
    }
    if (hasCourses) {
      for (const auto& entry : fs::directory_iterator(courses, error)) {
        if (!IsTemporaryName(entry.path().filename().string())) {
          Fail(WrongInvocation, named + ": holds other files, and no experiment of this program's");
        }
      }
    }
  } else if (held->Text() != plan.Text()) {
    Fail(WrongInvocation, named + ": holds another experiment (" + Difference(plan, *held) +
                              "); choose another folder");
  }
  if (hasCourses && access(courses.c_str(), W_OK | X_OK) != 0) {
    Fail(WrongInvocation, named + ": its courses folder: " + std::strerror(errno));
  }
  RemoveTemporaries(dir);
  if (hasCourses) RemoveTemporaries(courses);
  return ReadFolder(dir, plan, named);
}

void MakeCoursesFolder(const std::string& out) {
  const std::filesystem::path courses = std::filesystem::path(out) / "courses";
  if (mkdir(courses.c_str(), 0777) != 0 && errno != EEXIST) {
    Fail(WriteFailed, "'" + courses.string() + "': " + std::strerror(errno));
  }
}

// runs.csv, the summary and the pictures of the runs done, and the table on standard output.
// The pictures' files by name, drawn with Qt's fonts on its platform without a screen; Qt is
// gone again when they are written, so that a failed write ends the program with nothing of
// Qt's left behind.
std::vector<std::pair<std::string, std::string>> PictureFiles(const TExperimentPlan& plan,
                                                              const TExperimentRuns& runs,
                                                              const char* programPath) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char* qtArgv[] = {const_cast<char*>(programPath), nullptr};
  // What Qt says while it starts there (no runtime folder, say) is none of the user's business.
  const QtMessageHandler said =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  const QGuiApplication application(qtArgc, qtArgv);
  qInstallMessageHandler(said);
  AddTahoma();
  std::string description = "Experiment: " + plan.Text();
  std::replace(description.begin(), description.end(), '\n', ' ');
  const TFileNotes notes{Program, description};
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& [name, figure] : {std::pair{"median-course", MedianCourseFigure(runs)},
                                     std::pair{"ended-share", EndedShareFigure(runs)}}) {
    files.emplace_back(std::string(name) + ".png", FigurePng(figure, notes));
    files.emplace_back(std::string(name) + ".svg", FigureSvg(figure, notes));
  }
  return files;
}

// runs.csv, the summary and the pictures of the runs done, and the table on standard output.
void WriteResults(const std::filesystem::path& out, const TExperimentPlan& plan,
                  const std::vector<TRunRecord>& records,
                  const std::map<TRunKey, TRunCourse>& courses, const char* programPath) {
  WriteOrFail(out / "runs.csv", RunsCsv(records));
  const std::vector<TSettingSummary> summaries = Summarize(plan, records);
  WriteOrFail(out / "summary.csv", SummaryCsv(summaries));
  for (const auto& [name, bytes] :
       PictureFiles(plan, TExperimentRuns{summaries, records, courses}, programPath)) {
    WriteOrFail(out / name, bytes);
  }
  const std::string table = SummaryTable(summaries);
  if (std::fputs(table.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    Fail(WriteFailed, std::string("standard output: ") + std::strerror(errno));
  }
}

std::string Duration(double seconds) {
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

int RunExperiment(const TArguments& args, const char* programPath) {
  const TExperimentPlan& plan = args.Plan;
  OpenOutFolder(args.Out);
  TFolder folder = CheckOutFolder(args.Out, plan);
  const std::filesystem::path out(args.Out);
  std::set<TRunKey> done;
  for (const TRunRecord& record : folder.Records) done.insert(record.Key);
  std::vector<TRunKey> todo;
  for (const TRunKey& key : RunOrder(plan, args.Shard)) {
    if (!done.contains(key)) todo.push_back(key);
  }
  if (!args.Quiet) {
    const std::size_t settings = plan.Settings().size();
    const std::size_t runs = settings * static_cast<std::size_t>(plan.Runs);
    Say(std::to_string(settings) + (settings == 1 ? " setting, " : " settings, ") +
        std::to_string(plan.Runs) + " each: " + std::to_string(runs) +
        (runs == 1 ? " run in all" : " runs in all") +
        (args.Shard.Count > 1
             ? ", " + std::to_string(RunOrder(plan, args.Shard).size()) + " of them in this shard"
             : std::string()) +
        (done.empty() ? "" : ", " + std::to_string(done.size()) + " done already"));
  }
  WriteOrFail(out / "experiment.txt", plan.Text());
  MakeCoursesFolder(args.Out);

  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t jobs = std::min<std::size_t>(args.Jobs > 0 ? args.Jobs : cores, todo.size());
  TRunPool pool(plan, todo, jobs);
  const auto failWrite = [&](const std::filesystem::path& path, const std::string& bytes) {
    const std::string reason = ReplaceFile(path.string(), bytes);
    if (reason.empty()) return;
    pool.Abandon();
    Fail(WriteFailed, "'" + path.string() + "': " + reason);
  };

  // Progress: on a terminal a line that rewrites itself, else a line per finished run.
  const bool onTerminal = isatty(STDERR_FILENO) == 1;
  const auto started = std::chrono::steady_clock::now();
  auto lastSaved = started;
  std::size_t doneNow = 0;
  const std::size_t all = RunOrder(plan, args.Shard).size();
  // The generations of the runs under way count too, so that a long run shows its speed; until
  // a run has ended, what is left is told as the most the budget allows.
  const auto progress = [&] {
    if (args.Quiet || !onTerminal) return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long long generations = pool.GenerationsRun();
    const double rate = elapsed > 0 ? generations / elapsed : 0.0;
    const std::size_t remaining = todo.size() - doneNow;
    std::string left = "? left";
    if (doneNow > 0) {
      left = Duration(elapsed / doneNow * remaining) + " left";
    } else if (rate > 0) {
      left = "at most " +
             Duration((static_cast<double>(remaining) * plan.Budget - generations) / rate) +
             " left";
    }
    std::fprintf(stderr, "\r%zu of %zu runs done, %.0f generations/s, %s\x1b[K", all - remaining,
                 all, rate, left.c_str());
  };

  int stopSignal = 0;
  progress();
  for (;;) {
    // Read before the results are taken: all a finished worker added is then taken below.
    const bool lastRound = pool.Done();
    pollfd waits[2] = {{StopSignals, POLLIN, 0}, {pool.WakeUpFd(), POLLIN, 0}};
    if (!lastRound) poll(waits, 2, onTerminal && !args.Quiet ? 1000 : -1);
    // A first signal stops the runs from starting, a second drops those under way and what is
    // not written yet; looked for before every file written, so that a stop is prompt.
    bool dropped = false;
    const auto takeSignal = [&] {
      const int signal = TakeStopSignal();
      if (signal == 0) return;
      if (stopSignal == 0) {
        stopSignal = signal;
        pool.StopTaking();
        if (!args.Quiet) {
          std::fprintf(stderr, "%sstopping after the runs under way; a second signal drops them\n",
                       onTerminal ? "\n" : "");
        }
      } else {
        pool.Abandon();
        dropped = true;
      }
    };
    takeSignal();
    for (TFinishedRun& run : pool.Take()) {
      takeSignal();
      if (dropped) break;
      failWrite(out / CourseFileName(run.Record.Key), run.CourseCsv);
      folder.Records.push_back(run.Record);
      folder.Courses[run.Record.Key] = std::move(run.Course);
      ++doneNow;
      if (!args.Quiet && !onTerminal) {
        const TRunRecord& r = run.Record;
        std::fprintf(stderr, "%zu of %zu: setting %d run %d (start state %u): %s %lld, best %d\n",
                     all - (todo.size() - doneNow), all, r.Key.Setting + 1, r.Key.Run, r.StartState,
                     r.Ended ? "ended at generation" : "did not end in", r.Generations,
                     r.BestScore);
      }
    }
    if (lastRound || dropped) break;
    // runs.csv follows the finished runs, rewritten whole at most once a second.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSaved >= std::chrono::seconds(1)) {
      failWrite(out / "runs.csv", RunsCsv(folder.Records));
      lastSaved = now;
    }
    progress();
  }
  if (onTerminal && !args.Quiet) std::fputs("\n", stderr);

  WriteResults(out, plan, folder.Records, folder.Courses, programPath);
  // A signal that came after the last run still says how the program ended.
  if (stopSignal == 0) stopSignal = TakeStopSignal();
  if (stopSignal != 0) {
    const std::size_t left = todo.size() - doneNow;
    if (left > 0) {
      Say("stopped with " + std::to_string(all - left) + " of " + std::to_string(all) +
          " runs done; the same command again goes on with the other " + std::to_string(left));
    }
    return 128 + stopSignal;
  }
  return Success;
}

int MergeShards(const TArguments& args, const char* programPath) {
  struct stat outStatus {};
  const bool outThere = stat(args.Out.c_str(), &outStatus) == 0;
  std::optional<TExperimentPlan> plan;
  TFolder merged;
  std::vector<std::string> dirs = args.Merge;
  for (const std::string& dir : dirs) {
    const std::string named = "--merge '" + dir + "'";
    // Read while no experiment writes into it; the out folder is held below, alone.
    struct stat status {};
    const bool isOut = stat(dir.c_str(), &status) == 0 && outThere &&
                       status.st_dev == outStatus.st_dev && status.st_ino == outStatus.st_ino;
    if (!isOut && std::filesystem::is_directory(dir)) Hold(dir, false, named);
    const std::optional<TExperimentPlan> held = ReadPlan(dir, named);
    if (!held) Fail(WrongInvocation, named + ": holds no experiment (no experiment.txt)");
    if (!plan) plan = held;
    if (held->Text() != plan->Text()) {
      Fail(WrongInvocation, named + ": a shard of another experiment than '" + dirs.front() +
                                "' (" + Difference(*held, *plan) + ")");
    }
    TFolder folder = ReadFolder(dir, *plan, named);
    for (const TRunRecord& record : folder.Records) {
      const auto same = std::find_if(merged.Records.begin(), merged.Records.end(),
                                     [&](const TRunRecord& r) { return r.Key == record.Key; });
      if (same == merged.Records.end()) {
        merged.Records.push_back(record);
        merged.CourseFiles[record.Key] = folder.CourseFiles[record.Key];
        merged.Courses[record.Key] = folder.Courses[record.Key];
      } else if (same->Ended != record.Ended || same->Generations != record.Generations ||
                 same->BestScore != record.BestScore ||
                 merged.CourseFiles[record.Key] != folder.CourseFiles[record.Key]) {
        Fail(WrongInvocation, named + ": setting " + std::to_string(record.Key.Setting + 1) +
                                  " run " + std::to_string(record.Key.Run) +
                                  " differs from the same run in another folder");
      }
    }
  }
  OpenOutFolder(args.Out);
  const TFolder held = CheckOutFolder(args.Out, *plan);
  for (const TRunRecord& record : held.Records) {
    if (!merged.CourseFiles.contains(record.Key)) {
      merged.Records.push_back(record);
      merged.Courses[record.Key] = held.Courses.at(record.Key);
      merged.CourseFiles[record.Key] = held.CourseFiles.at(record.Key);
    }
  }
  const std::filesystem::path out(args.Out);
  WriteOrFail(out / "experiment.txt", plan->Text());
  MakeCoursesFolder(args.Out);
  for (const auto& [key, bytes] : merged.CourseFiles) WriteOrFail(out / CourseFileName(key), bytes);
  WriteResults(out, *plan, merged.Records, merged.Courses, programPath);
  const std::size_t all = RunOrder(*plan).size();
  if (merged.Records.size() < all && !args.Quiet) {
    Say(std::to_string(merged.Records.size()) + " of the experiment's " + std::to_string(all) +
        " runs merged; the others are in no folder given");
  }
  return Success;
}

}  // namespace

int main(int argc, char** argv) {
  // A file opened later must never take the place of a closed standard output, which is
  // reported; standard input and error are quietly opened on /dev/null. Before anything else is
  // opened: the signals' descriptor would take the place of standard output.
  const bool outputClosed = fcntl(STDOUT_FILENO, F_GETFD) == -1;
  OpenClosedStandardStreams();
  TakeStopSignalsInOrder();
  if (outputClosed) Fail(WriteFailed, std::string("standard output: ") + std::strerror(EBADF));
  const TArguments args = ParseArguments(argc, argv);
  if (const int signal = TakeStopSignal(); signal != 0) return 128 + signal;
  return args.Merge.empty() ? RunExperiment(args, argv[0]) : MergeShards(args, argv[0]);
}
