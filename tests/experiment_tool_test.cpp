// lurdan-experiment's refusals: a wrong invocation or a folder it must not use ends it with
// status 2 and one line naming what is wrong, and nothing is written or overwritten; an output
// that fails ends it with status 1.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "child_process.h"
#include "trace_run.h"

namespace {

namespace fs = std::filesystem;

TRun RunExperiment(const std::string& arguments, const std::string& stdoutTo = "") {
  return RunTrace(arguments, "", stdoutTo, LURDAN_EXPERIMENT);
}

// Everything in folder, with each file's bytes, to see that nothing changed.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  if (!fs::exists(folder)) return contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    contents[entry.path().string()] = entry.is_regular_file() ? Slurp(entry.path()) : "";
  }
  return contents;
}

TEST(Experiment, AWrongInvocationWritesNothing) {
  const fs::path out = OwnFolder() / "refused";
  struct TCase {
    const char* Arguments;
    const char* Named;  // what the one line must name
  };
  const TCase cases[] = {
      {"--mutate 0,51", "--mutate"},
      {"--mutate ''", "--mutate"},
      {"--mutate 1,,2", "--mutate"},
      {"--mutate 1,", "--mutate"},
      {"--mutate 2,2", "listed twice"},
      {"--numbers 0", "--numbers"},
      {"--size 101", "--size"},
      {"--variation 0,4", "--variation"},
      {"--runs 0", "--runs"},
      {"--budget 0", "--budget"},
      {"--start-state 4294967296", "--start-state"},
      {"--jobs 0", "--jobs"},
      {"--shard 0/4", "--shard"},
      {"--shard 5/4", "--shard"},
      {"--shard 1/0", "--shard"},
      {"--shard 2", "--shard"},
      {"--runs 3 --runs 4", "more than once"},
      {"--colour 3", "unknown option"},
      {"--merge", "--merge"},
      {"--merge a --runs 3", "a merge takes the experiment"},
      {"--start-state 007", "without a sign or leading zeros"},
      {"--setting 15,61,1", "--setting"},
      {"--setting 15,61,1,1,1", "--setting"},
      {"--setting 15,61,51,1", "mutate 51: outside 0 to 50"},
      {"--setting 15,61,1,1 --setting 15,61,1,1", "listed twice"},
      {"--setting 15,61,1,1 --mutate 2", "--mutate: --setting gives the settings one by one"},
      {"--mutate 0,1 --baseline 3", "--baseline 3: the experiment has 2 settings"},
      {"--baseline 0", "--baseline"},
      {"--test t-test", "--test: expected signed-rank or mann-whitney"},
      // Refused by the limits, counted before anything is made, and said in one line.
      {"--numbers 1,2,3,4,5,6,7,8,9,10,11 --variation 1,2,3,4,5,6,7,8,9,10",
       "the plan is too large: 110 settings, more than the 100 an experiment may have"},
      {"--numbers 1,2,3,4,5,6,7,8,9,10 --variation 1,2,3,4,5,6,7,8,9,10 --runs 10001",
       "the plan is too large: 1000100 runs in all"},
      {"--size 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20 "
       "--mutate 0,1,2,3,4,5,6,7,8,9,10 --numbers 1,2,3,4,5,6,7,8,9,10 "
       "--variation 1,2,3,4,5,6,7,8,9,10 --runs 1000000 --budget 1000000000",
       "the plan is too large: 23100 settings"},
  };
  for (const TCase& c : cases) {
    const TRun run = RunExperiment(std::string(c.Arguments) + " --out '" + out.string() + "'");
    EXPECT_EQ(run.Status, 2) << c.Arguments;
    EXPECT_NE(run.Err.find(c.Named), std::string::npos) << c.Arguments << ": " << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.Arguments;
    EXPECT_EQ(run.Out, "") << c.Arguments;
    EXPECT_FALSE(fs::exists(out)) << c.Arguments;
  }
  EXPECT_EQ(RunExperiment("--runs 3").Status, 2) << "without --out";
}

// A folder that is a file, cannot be made, holds something else or another experiment that this
// one would not grow is left as it is.
TEST(Experiment, AFolderItMustNotUseIsLeftAsItIs) {
  const fs::path base = OwnFolder() / "folders";
  fs::create_directories(base / "other");
  Slurp(base / "none");  // nothing
  { std::ofstream(base / "a-file") << "mine\n"; }
  { std::ofstream(base / "other" / "notes.txt") << "mine\n"; }
  const fs::path earlier = base / "earlier";
  ASSERT_EQ(RunExperiment("--runs 4 --budget 50 --quiet --out '" + earlier.string() + "'").Status,
            0);
  struct TCase {
    fs::path Out;
    const char* Named;
  };
  for (const TCase& c :
       {TCase{base / "a-file", "not a folder"}, TCase{base / "missing" / "out", "cannot be made"},
        TCase{base / "other", "holds other files"},
        TCase{earlier,
              "another experiment ('runs 3' against 'runs 4'), which this one would not "
              "grow: fewer runs"}}) {
    const auto before = Contents(base);
    const TRun run = RunExperiment("--runs 3 --budget 50 --out '" + c.Out.string() + "'");
    EXPECT_EQ(run.Status, 2) << c.Out;
    EXPECT_NE(run.Err.find(c.Named), std::string::npos) << c.Out << ": " << run.Err;
    EXPECT_EQ(Contents(base), before) << c.Out;
  }
  // A runs.csv that is not the experiment's is never read as results.
  { std::ofstream(earlier / "runs.csv", std::ios::app) << "1,15,61,1,1,2,0,0,50\n"; }
  const TRun run = RunExperiment("--runs 4 --budget 50 --out '" + earlier.string() + "'");
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Err.find("runs.csv is not this experiment's"), std::string::npos) << run.Err;
}

TEST(Experiment, AFailedOutputIsReportedWithStatusOne) {
  const fs::path out = OwnFolder() / "full";
  const TRun full = RunExperiment("--runs 1 --budget 5 --out '" + out.string() + "'", ">/dev/full");
  EXPECT_EQ(full.Status, 1);
  EXPECT_NE(full.Err.find("standard output: No space left on device"), std::string::npos)
      << full.Err;
  // A reader that goes away: a failed output, said, not a silent end by the signal.
  const TRun closed =
      RunIntoClosedPipe(LURDAN_EXPERIMENT, {"--runs", "1", "--budget", "5", "--out", out.string()});
  EXPECT_EQ(closed.Status, 1);
  EXPECT_EQ(closed.Err,
            "lurdan-experiment: 1 setting, 1 each: 1 run in all, 1 done already\n"
            "lurdan-experiment: standard output: Broken pipe\n");
}

// The folder of a test case of the experiment's, empty at its start.
fs::path CaseFolder(const std::string& name) {
  const fs::path folder = OwnFolder() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Waits up to a minute for condition; false if it never held.
template <typename TCondition>
bool Eventually(TCondition condition) {
  for (int tries = 0; tries < 6000; ++tries) {
    if (condition()) return true;
    usleep(10'000);
  }
  return false;
}

// The experiment started with arguments, its standard output and error into files of folder.
struct TStarted {
  TStarted(const fs::path& folder, const std::vector<std::string>& arguments,
           const std::string& program = LURDAN_EXPERIMENT)
      : Out(open((folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)),
        Child(program, arguments, Out, (folder / "err.txt").string()) {}
  ~TStarted() { close(Out); }
  int Out;
  TChild Child;
};

// An experiment that cannot end by itself for a long while: 100 large squares.
const std::vector<std::string> Endless = {"--numbers", "100",      "--size",     "100",    "--runs",
                                          "2",         "--budget", "1000000000", "--jobs", "1"};

std::vector<std::string> Plus(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

}  // namespace

// The manual page says of each option what the usage says.
TEST(Experiment, TheManualQuotesTheUsage) {
  ExpectTheManualQuotesTheUsage(LURDAN_EXPERIMENT_MANUAL, RunExperiment("--help").Out, 13);
}

// A folder is held by one process at a time: a second experiment, another shard, a merge into
// it or out of it are refused with status 2 while the first runs, and nothing of the folder is
// changed; the lock goes with the process, however it ends.
TEST(Experiment, AFolderIsHeldByOneProcessAtATime) {
  const fs::path folder = CaseFolder("held");
  const fs::path out = folder / "out";
  TStarted first(folder, Plus(Endless, {"--quiet", "--out", out.string()}));
  ASSERT_GT(first.Child.Pid, 0);
  ASSERT_TRUE(Eventually([&] { return fs::exists(out / "experiment.txt"); }));
  const std::string held = "'" + out.string() + "'";
  const std::string endless = "--numbers 100 --size 100 --runs 2 --budget 1000000000 --jobs 1";
  struct TCase {
    const char* what;
    std::string arguments;
    std::string named;
  };
  const TCase cases[] = {
      {"the same plan", endless + " --out " + held, "--out " + held},
      {"another shard of it", endless + " --shard 2/2 --out " + held, "--out " + held},
      {"another plan", "--runs 1 --budget 5 --out " + held, "--out " + held},
      {"a merge into it", "--merge " + held + " --out " + held, "--out " + held},
      {"a merge of it", "--merge " + held + " --out '" + (folder / "merged").string() + "'",
       "--merge " + held},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = Contents(out);
    const TRun second = RunExperiment(c.arguments);
    EXPECT_EQ(second.Status, 2);
    EXPECT_EQ(second.Err, "lurdan-experiment: " + c.named +
                              ": is in use by another lurdan-experiment; wait until it ends, or "
                              "choose another folder\n");
    EXPECT_EQ(Contents(out), before);
  }
  EXPECT_FALSE(fs::exists(folder / "merged")) << "a refused merge made its folder";
  kill(first.Child.Pid, SIGKILL);
  EXPECT_EQ(first.Child.ExitStatus(), -2);
  const TRun after =
      RunExperiment("--runs 1 --budget 5 --quiet --out '" + (folder / "merged").string() + "'");
  EXPECT_EQ(after.Status, 0) << after.Err;
  TStarted again(folder, Plus(Endless, {"--out", out.string()}));
  ASSERT_GT(again.Child.Pid, 0);
  // Said once the folder is held and the runs start.
  ASSERT_TRUE(Eventually(
      [&] { return Slurp(folder / "err.txt").find("runs in all") != std::string::npos; }));
  // Its runs never end by themselves: a second signal drops them.
  kill(again.Child.Pid, SIGTERM);
  ASSERT_TRUE(Eventually([&] {
    return Slurp(folder / "err.txt").find("a second signal drops them") != std::string::npos;
  }));
  kill(again.Child.Pid, SIGTERM);
  EXPECT_EQ(again.Child.ExitStatus(), 128 + SIGTERM) << "killed, the first left its folder free";
}

// Only plain files are read, and nothing waits to open one: a FIFO where a file of the
// experiment's is expected, or a link to a device, is refused at once with status 2, for the
// experiment and for a merge.
TEST(Experiment, AFileThatIsNoPlainFileIsRefusedAtOnce) {
  const fs::path folder = CaseFolder("special");
  const fs::path done = folder / "done";
  ASSERT_EQ(RunExperiment("--runs 1 --budget 5 --quiet --out '" + done.string() + "'").Status, 0);
  struct TCase {
    const char* what;
    std::string file;  // in the folder
    bool fifo;         // else a link to /dev/zero
  };
  const TCase cases[] = {
      {"runs.csv a FIFO", "runs.csv", true},
      {"experiment.txt a FIFO", "experiment.txt", true},
      {"a course file a FIFO", "courses/setting-1-run-1.csv", true},
      {"runs.csv a link to /dev/zero", "runs.csv", false},
  };
  for (const TCase& c : cases) {
    for (const bool merging : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (merging ? ", merged" : ""));
      const fs::path out = folder / "out";
      fs::remove_all(out);
      fs::copy(done, out, fs::copy_options::recursive);
      fs::remove(out / c.file);
      if (c.fifo) {
        ASSERT_EQ(mkfifo((out / c.file).c_str(), 0600), 0);
      } else {
        fs::create_symlink("/dev/zero", out / c.file);
      }
      std::vector<std::string> arguments = {"--runs", "1", "--budget", "5", "--out", out.string()};
      if (merging) arguments = {"--merge", out.string(), "--out", (folder / "merged").string()};
      TStarted run(folder, arguments);
      ASSERT_GT(run.Child.Pid, 0);
      EXPECT_EQ(run.Child.ExitStatus(30), 2) << "it waits, or it read for ever";
      const std::string said = Slurp(folder / "err.txt");
      EXPECT_NE(said.find("' is no plain file that can be read"), std::string::npos) << said;
      EXPECT_NE(said.find(c.file), std::string::npos) << said;
      fs::remove_all(folder / "merged");
    }
  }
}

// What a process killed at any instant leaves, the same command takes up: a folder with the
// courses folder and temporary files but no plan yet, or the temporaries beside an experiment's
// files; the temporaries go. A file it did not make still makes the folder another's.
TEST(Experiment, WhatAKilledExperimentLeftIsTakenUp) {
  const fs::path folder = CaseFolder("killed");
  const std::string plan = "--runs 2 --budget 20 --quiet";
  const fs::path whole = folder / "whole";
  ASSERT_EQ(RunExperiment(plan + " --out '" + whole.string() + "'").Status, 0);
  // runs.csv without the seconds, which are the machine's, and every course file, as whole.
  const auto results = [](const fs::path& out) {
    std::string rows;
    std::istringstream runs(Slurp(out / "runs.csv"));
    for (std::string line; std::getline(runs, line);)
      rows += line.substr(0, line.rfind(',')) + "\n";
    return rows + Slurp(out / "experiment.txt") + Slurp(out / "courses" / "setting-1-run-1.csv") +
           Slurp(out / "courses" / "setting-1-run-2.csv");
  };
  const auto same = [&](const fs::path& out) { return results(out) == results(whole); };
  const fs::path beforePlan = folder / "before-plan";
  fs::create_directories(beforePlan / "courses");
  { std::ofstream(beforePlan / ".lurdan-Ab12Cd") << "half"; }
  { std::ofstream(beforePlan / "courses" / ".lurdan-Xy34Zw") << "half"; }
  const TRun first = RunExperiment(plan + " --out '" + beforePlan.string() + "'");
  EXPECT_EQ(first.Status, 0) << first.Err;
  EXPECT_TRUE(same(beforePlan));
  EXPECT_FALSE(fs::exists(beforePlan / ".lurdan-Ab12Cd"));
  EXPECT_FALSE(fs::exists(beforePlan / "courses" / ".lurdan-Xy34Zw"));

  const fs::path midway = folder / "midway";
  fs::copy(whole, midway, fs::copy_options::recursive);
  fs::remove(midway / "courses" / "setting-1-run-2.csv");
  { std::ofstream(midway / "courses" / ".lurdan-Qr56St") << "half"; }
  const TRun second = RunExperiment(plan + " --out '" + midway.string() + "'");
  EXPECT_EQ(second.Status, 0) << second.Err;
  EXPECT_TRUE(same(midway));
  EXPECT_FALSE(fs::exists(midway / "courses" / ".lurdan-Qr56St"));

  const fs::path others = folder / "others";
  fs::create_directories(others / "courses");
  { std::ofstream(others / "courses" / "notes.txt") << "mine"; }
  const TRun refused = RunExperiment(plan + " --out '" + others.string() + "'");
  EXPECT_EQ(refused.Status, 2);
  EXPECT_NE(refused.Err.find("holds other files"), std::string::npos) << refused.Err;
  EXPECT_TRUE(fs::exists(others / "courses" / "notes.txt"));
}

// A merge checks a folder's plan as the command line checks its own, and its rows as far as
// they can be checked: refused with the folder and the reason, and nothing is merged.
TEST(Experiment, AMergeRefusesAPlanOrARowNoExperimentHas) {
  const fs::path folder = CaseFolder("merge-checks");
  const fs::path done = folder / "done";
  ASSERT_EQ(RunExperiment("--runs 2 --budget 20 --quiet --out '" + done.string() + "'").Status, 0);
  const std::string plan = Slurp(done / "experiment.txt");
  const std::string runs = Slurp(done / "runs.csv");
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string firstRow =
      runs.substr(runs.find('\n') + 1, runs.find('\n', runs.find('\n') + 1) - runs.find('\n') - 1);
  const std::string lastField = firstRow.substr(firstRow.rfind(',') + 1);
  struct TCase {
    const char* what;
    std::string file;
    std::string content;
    std::string said;
  };
  const TCase cases[] = {
      {"size 100000", "experiment.txt", replaced(plan, "size 61", "size 100000"),
       "size 100000: outside 0 to 100"},
      {"numbers -5", "experiment.txt", replaced(plan, "numbers 15", "numbers -5"),
       "not one this program wrote"},
      {"variation 0", "experiment.txt", replaced(plan, "variation 1", "variation 0"),
       "variation 0: outside 1 to 100"},
      {"runs 0", "experiment.txt", replaced(plan, "runs 2", "runs 0"), "runs 0: outside"},
      {"budget 0", "experiment.txt", replaced(plan, "budget 20", "budget 0"), "budget 0: outside"},
      {"runs 300000000", "experiment.txt", replaced(plan, "runs 2", "runs 300000000"),
       "runs 300000000: outside 1 to 1000000"},
      {"seconds not a number", "runs.csv", replaced(runs, "," + lastField + "\n", ",nan\n"),
       "its runs.csv is not this experiment's: row 1: the seconds 'nan'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path shard = folder / "shard";
    fs::remove_all(shard);
    fs::copy(done, shard, fs::copy_options::recursive);
    { std::ofstream(shard / c.file, std::ios::binary | std::ios::trunc) << c.content; }
    const fs::path merged = folder / "merged";
    const TRun run =
        RunExperiment("--merge '" + shard.string() + "' --out '" + merged.string() + "'");
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Err.starts_with("lurdan-experiment: --merge '" + shard.string() + "': "))
        << run.Err;
    EXPECT_NE(run.Err.find(c.said), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(merged));
  }
}

// A merge that would hold fewer runs than its plan writes nothing and ends with status 3, naming
// the runs it misses and why: in no folder given, or rejected in a folder with the row's
// reason. --partial merges them all the same and says so even when quiet; an experiment taken
// up with rows it rejects says which, and runs them again.
TEST(Experiment, AMergeThatMissesRunsSaysWhichAndWritesNothing) {
  const fs::path folder = CaseFolder("incomplete");
  const std::string plan = "--mutate 0,1 --runs 3 --budget 50 --quiet";
  // Shard 1 holds setting 1's runs, shard 2 setting 2's (the order interleaves the settings).
  for (const char* k : {"1", "2"}) {
    const fs::path shard = folder / ("s" + std::string(k));
    ASSERT_EQ(RunExperiment(plan + " --shard " + k + "/2 --out '" + shard.string() + "'").Status,
              0);
  }
  const fs::path s1 = folder / "s1", s2 = folder / "s2";
  const std::string runs2 = Slurp(s2 / "runs.csv");
  // Setting 2 run 1's row with another best score, as if edited by hand.
  const std::size_t at = runs2.find("\n2,") + 1;
  const std::string row = runs2.substr(at, runs2.find('\n', at) - at);
  std::vector<std::string> fields;
  std::stringstream line(row);
  for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
  ASSERT_EQ(fields.size(), 12u);
  const std::string best = fields[9], edited = std::to_string(std::stoi(best) + 1);
  std::string editedRow = row;
  editedRow.replace(editedRow.find("," + best + ","), best.size() + 2, "," + edited + ",");
  std::string editedRuns = runs2;
  editedRuns.replace(at, row.size(), editedRow);
  struct TCase {
    const char* what;
    std::function<void(const fs::path& copy)> change;  // of a copy of shard 2
    std::string said;
  };
  const TCase cases[] = {
      {"a shard not given", nullptr,
       "3 of the experiment's 6 runs merged; missing setting 2 run 1, 2, 3 (in no folder "
       "given); nothing written"},
      {"a course file gone",
       [](const fs::path& copy) { fs::remove(copy / "courses" / "setting-2-run-2.csv"); },
       "5 of the experiment's 6 runs merged; missing setting 2 run 2 (rejected in '"},
      {"a best score edited",
       [&](const fs::path& copy) {
         std::ofstream(copy / "runs.csv", std::ios::binary | std::ios::trunc) << editedRuns;
       },
       "its course ends at generation 50 with best " + best + ", its row at 50 with best " +
           edited + ")"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path copy = folder / "copy", merged = folder / "merged";
    fs::remove_all(copy);
    fs::copy(s2, copy, fs::copy_options::recursive);
    std::string shards = "'" + s1.string() + "'";
    if (c.change) {
      c.change(copy);
      shards += " '" + copy.string() + "'";
    }
    const TRun run = RunExperiment("--merge " + shards + " --out '" + merged.string() + "'");
    EXPECT_EQ(run.Status, 3);
    EXPECT_NE(run.Err.find(c.said), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_FALSE(fs::exists(merged));
  }
  const fs::path partial = folder / "partial";
  const TRun run = RunExperiment("--merge '" + s1.string() + "' --partial --quiet --out '" +
                                 partial.string() + "'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "lurdan-experiment: 3 of the experiment's 6 runs merged (--partial); missing "
            "setting 2 run 1, 2, 3 (in no folder given)\n");
  const std::string merged = Slurp(partial / "runs.csv");
  EXPECT_EQ(std::count(merged.begin(), merged.end(), '\n'), 1 + 3);
  // Taken up, a folder's rejected rows are said and run again.
  fs::remove(s2 / "courses" / "setting-2-run-2.csv");
  const TRun again =
      RunExperiment("--mutate 0,1 --runs 3 --budget 50 --shard 2/2 --out '" + s2.string() + "'");
  EXPECT_EQ(again.Status, 0) << again.Err;
  EXPECT_NE(again.Err.find("1 row of runs.csv rejected, to run again: setting 2 run 2 (its "
                           "course file is missing)"),
            std::string::npos)
      << again.Err;
  const auto withoutSeconds = [](const std::string& csv) {
    std::string rows;
    std::stringstream lines(csv);
    for (std::string l; std::getline(lines, l);) rows += l.substr(0, l.rfind(',')) + "\n";
    return rows;
  };
  EXPECT_EQ(withoutSeconds(Slurp(s2 / "runs.csv")), withoutSeconds(runs2));
  EXPECT_TRUE(RunExperiment("--runs 3 --partial --out '" + partial.string() + "'")
                  .Err.find("--partial: only a merge may miss runs") != std::string::npos);
}

// An out folder the experiment must not use is refused with status 2, as the manual says: a
// link to nothing, a folder where nothing can be made, a courses folder that is a link to
// another folder (whose files stay as they are).
TEST(Experiment, AnOutFolderThatIsNoneOfItsOwnIsRefused) {
  const fs::path folder = CaseFolder("links");
  fs::create_symlink("nowhere", folder / "dangling");
  const fs::path done = folder / "done";
  ASSERT_EQ(RunExperiment("--runs 2 --budget 20 --quiet --out '" + done.string() + "'").Status, 0);
  fs::remove_all(done / "courses");
  fs::create_directories(folder / "elsewhere");
  { std::ofstream(folder / "elsewhere" / "setting-1-run-1.csv") << "mine"; }
  fs::create_directory_symlink("../elsewhere", done / "courses");
  struct TCase {
    const char* what;
    fs::path out;
    std::string said;
  };
  const TCase cases[] = {
      {"a link to nothing", folder / "dangling", "is a link to nothing"},
      {"a folder where nothing can be made", "/proc/lurdan-experiment", "cannot be made"},
      {"courses a link", done, "its courses is no folder of its own (a link)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TRun run = RunExperiment("--runs 2 --budget 20 --out '" + c.out.string() + "'");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find(c.said), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
  }
  EXPECT_EQ(Slurp(folder / "elsewhere" / "setting-1-run-1.csv"), "mine");
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

// Started with standard output closed, the experiment says so at once with status 1, before it
// runs or writes anything: the descriptor it opens first never takes standard output's place.
TEST(Experiment, AClosedStandardOutputIsSaidAtOnce) {
  const fs::path out = CaseFolder("closed") / "out";
  const TRun run = RunExperiment("--runs 1 --budget 5 --out '" + out.string() + "'", ">&-");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "lurdan-experiment: standard output: Bad file descriptor\n");
  EXPECT_FALSE(fs::exists(out));
}

// A stop is prompt whatever the runs: with runs far quicker than their files are written, a
// signal ends the experiment after the runs under way and the few finished ones waiting to be
// written, not after a backlog of thousands; a second signal drops those too. Every run in
// runs.csv has its course file, and no course file is without its row.
TEST(Experiment, AStopIsPromptWhateverTheRuns) {
  for (const int stops : {1, 2}) {
    SCOPED_TRACE(std::to_string(stops) + " stops");
    const fs::path folder = CaseFolder("prompt");
    const fs::path out = folder / "out";
    TStarted run(folder,
                 {"--runs", "100000", "--budget", "1", "--jobs", "2", "--out", out.string()});
    ASSERT_GT(run.Child.Pid, 0);
    const auto written = [&] {
      std::size_t files = 0;
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(out / "courses", error)) {
        files += entry.path().extension() == ".csv";
      }
      return files;
    };
    ASSERT_TRUE(Eventually([&] { return written() >= 500; }));
    const std::size_t atTheSignal = written();
    kill(run.Child.Pid, SIGTERM);
    if (stops == 2) {
      ASSERT_TRUE(Eventually([&] {
        return Slurp(folder / "err.txt").find("a second signal drops them") != std::string::npos;
      }));
      kill(run.Child.Pid, SIGTERM);
    }
    ASSERT_EQ(run.Child.ExitStatus(), 128 + SIGTERM);
    const std::size_t atTheEnd = written();
    EXPECT_LE(atTheEnd - atTheSignal, 200u) << "runs written after the signal";
    const std::string runs = Slurp(out / "runs.csv");
    EXPECT_EQ(static_cast<std::size_t>(std::count(runs.begin(), runs.end(), '\n')) - 1, atTheEnd);
  }
}

// On a terminal the progress counts the generations of the runs under way: a single long run
// shows its speed, and what is left at most, long before it ends. script(1) gives the
// experiment a terminal of its own.
TEST(Experiment, TheProgressCountsTheRunsUnderWay) {
  if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1)";
  const fs::path folder = CaseFolder("progress");
  const std::string command = "'" LURDAN_EXPERIMENT
                              "' --numbers 100 --size 100 --runs 1 "
                              "--budget 1000000000 --out '" +
                              (folder / "out").string() + "'";
  TStarted script(folder, {"-qfec", command, "/dev/null"}, "/usr/bin/script");
  std::string line;
  const bool shown = Eventually([&] {
    const std::string said = Slurp(folder / "out.txt");
    const std::size_t at = said.rfind("0 of 1 runs done, ");
    if (at == std::string::npos) return false;
    line = said.substr(at, said.find('\x1b', at) - at);
    return line.find(" 0 generations/s") == std::string::npos &&
           line.find("left") != std::string::npos;
  });
  // The experiment is script's child, on the terminal script made; it goes with the terminal
  // only after its run, so it is killed here.
  std::ifstream children("/proc/" + std::to_string(script.Child.Pid) + "/task/" +
                         std::to_string(script.Child.Pid) + "/children");
  for (pid_t child = 0; children >> child;) kill(child, SIGKILL);
  EXPECT_TRUE(shown) << Slurp(folder / "out.txt");
  EXPECT_NE(line.find("generations/s, at most "), std::string::npos) << line;
}

// --picture-scale 2 draws the PNG pictures twice as large, each line by whole pixels twice as
// thick, for slides; the SVGs and the CSV files are the same as without it.
TEST(Experiment, PicturesForSlidesAreDrawnTwiceAsLarge) {
  const fs::path folder = OwnFolder();
  const fs::path plain = folder / "plain", slides = folder / "slides";
  const std::string plan = "--mutate 0,5 --runs 3 --budget 300 --quiet --out ";
  ASSERT_EQ(RunExperiment(plan + "'" + plain.string() + "'").Status, 0);
  ASSERT_EQ(RunExperiment(plan + "'" + slides.string() + "' --picture-scale 2").Status, 0);
  for (const char* picture : {"median-course", "ended-share"}) {
    SCOPED_TRACE(picture);
    const std::string name = picture;
    EXPECT_EQ(Slurp(plain / (name + ".svg")), Slurp(slides / (name + ".svg")));
    EXPECT_EQ(Slurp(plain / (name + ".csv")), Slurp(slides / (name + ".csv")));
    const QImage small(QString::fromStdString((plain / (name + ".png")).string()));
    const QImage large(QString::fromStdString((slides / (name + ".png")).string()));
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(large.size(), small.size() * 2);
    // Down a column in the middle of the plot, the axis's grey: the generations' axis, a pixel
    // high, two in the larger picture, in both of its columns there.
    const auto axisRows = [](const QImage& image, int x) {
      int rows = 0;
      for (int y = 0; y < image.height(); ++y) rows += image.pixel(x, y) == qRgb(0xC0, 0xC0, 0xC0);
      return rows;
    };
    const int x = small.width() / 2;
    ASSERT_GT(axisRows(small, x), 0);
    EXPECT_EQ(axisRows(large, 2 * x), 2 * axisRows(small, x));
    EXPECT_EQ(axisRows(large, 2 * x + 1), 2 * axisRows(small, x));
  }
  EXPECT_EQ(RunExperiment(plan + "'" + (folder / "none").string() + "' --picture-scale 5").Status,
            2);
}
