// lurdan-experiment: runs many runs of several settings, the same start states for every
// setting, on every core, and compares the settings: a table, summary.csv, runs.csv, each run's
// course and two pictures in the folder given. Stopped, it keeps what is done; run again, it
// goes on. Shards of one experiment, run anywhere, are merged into one.

#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command_line.h"
#include "experiment/plan.h"
#include "experiment_arguments.h"
#include "experiment_merge.h"
#include "experiment_results.h"
#include "experiment_run.h"
#include "output/terminal_text.h"

namespace {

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
         "  --numbers LIST    squares per layout, 1 to 100 (15)\n"
         "  --size LIST       half a square's side in pixels, 0 to 100 (61)\n"
         "  --mutate LIST     percent of bred squares thrown to a random place, 0 to 50 (1)\n"
         "  --variation LIST  largest shift of a bred square in pixels, 1 to 100 (1)\n"
         "  --runs R          runs per setting, 1 to 1000000 (30)\n"
         "  --budget G        generations at most per run, 1 to 1000000000 (100000)\n"
         "  --start-state N   run 1's start state, 0 to 4294967295 (0)\n"
         "                    (run r starts at N + (r - 1) * 2654435769, modulo 2^32)\n"
         "  --jobs J          runs at the same time, 1 to 1024 (every core)\n"
         "  --shard K/N       run only the K-th of N interleaved slices of the runs\n"
         "  --merge DIR...    join the folders of shards of one experiment into --out\n"
         "  --out DIR         where the results go; the same command on it again goes on\n"
         "  --quiet           print only the table\n"
         "  --help            show this text\n"
         "  --version         show the program's name and version\n"
         "\n"
         "Exit status: 0 on success, 1 if an output could not be written, 2 on a wrong\n"
         "invocation, 128 + N when stopped by signal N (Ctrl-C: 130).\n";
}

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
    if (name == "--help") PrintAndEnd(UsageText());
    if (name == "--version") PrintAndEnd(std::string(ExperimentProgram) + "\n");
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

}  // namespace

int main(int argc, char** argv) {
  // First: the signals' descriptor must not take the place of a closed standard output.
  StartCommandLine("lurdan-experiment");
  TakeStopSignalsInOrder();
  const TArguments args = ParseArguments(argc, argv);
  if (const int signal = TakeStopSignal(); signal != 0) return 128 + signal;
  return args.Merge.empty() ? RunExperiment(args, argv[0]) : MergeShards(args, argv[0]);
}
