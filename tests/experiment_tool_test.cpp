// lurdan-experiment's refusals: a wrong invocation or a folder it must not use ends it with
// status 2 and one line naming what is wrong, and nothing is written or overwritten; an output
// that fails ends it with status 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

// A folder that is a file, cannot be made, holds something else or another experiment is
// left as it is.
TEST(Experiment, AFolderItMustNotUseIsLeftAsItIs) {
  const fs::path base = OwnFolder() / "folders";
  fs::create_directories(base / "other");
  Slurp(base / "none");  // nothing
  { std::ofstream(base / "a-file") << "mine\n"; }
  { std::ofstream(base / "other" / "notes.txt") << "mine\n"; }
  const fs::path earlier = base / "earlier";
  ASSERT_EQ(RunExperiment("--runs 2 --budget 50 --quiet --out '" + earlier.string() + "'").Status,
            0);
  struct TCase {
    fs::path Out;
    const char* Named;
  };
  for (const TCase& c :
       {TCase{base / "a-file", "not a folder"}, TCase{base / "missing" / "out", "cannot be made"},
        TCase{base / "other", "holds other files"},
        TCase{earlier, "another experiment ('runs 3' against 'runs 2')"}}) {
    const auto before = Contents(base);
    const TRun run = RunExperiment("--runs 3 --budget 50 --out '" + c.Out.string() + "'");
    EXPECT_EQ(run.Status, 2) << c.Out;
    EXPECT_NE(run.Err.find(c.Named), std::string::npos) << c.Out << ": " << run.Err;
    EXPECT_EQ(Contents(base), before) << c.Out;
  }
  // A runs.csv that is not the experiment's is never read as results.
  { std::ofstream(earlier / "runs.csv", std::ios::app) << "1,15,61,1,1,2,0,0,50\n"; }
  const TRun run = RunExperiment("--runs 2 --budget 50 --out '" + earlier.string() + "'");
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
  EXPECT_EQ(closed.Err, "lurdan-experiment: standard output: Broken pipe\n");
}

}  // namespace
