// lurdan-experiment: runs many runs of several settings, the same start states for every
// setting, on every core, and compares the settings: a table, summary.csv, runs.csv, each run's
// course and two pictures in the folder given. Stopped, it keeps what is done; run again, it
// goes on. Shards of one experiment, run anywhere, are merged into one.

#include <string>
#include <vector>

#include "command_line.h"
#include "experiment/plan.h"
#include "experiment_arguments.h"
#include "experiment_export.h"
#include "experiment_merge.h"
#include "experiment_race.h"
#include "experiment_results.h"
#include "experiment_run.h"
#include "option_table.h"

namespace {

using TExperimentOption = TOption<TArguments>;
using TList = TWholeList<TArguments>;

std::string UsageText();
std::string VersionText() { return std::string(ExperimentProgram) + "\n"; }

// Each option once, in the order the usage shows them.
const TExperimentOption Options[] = {
    {"--numbers", "LIST", "squares per layout",
     TList{&TArguments::Numbers, NumbersRange.Min, NumbersRange.Max}},
    {"--size", "LIST", "half a square's side in pixels",
     TList{&TArguments::Size, SizeRange.Min, SizeRange.Max}},
    {"--mutate", "LIST", "percent of bred squares thrown to a random place",
     TList{&TArguments::Mutate, MutateRange.Min, MutateRange.Max}},
    {"--variation", "LIST", "largest shift of a bred square in pixels",
     TList{&TArguments::Variation, VariationRange.Min, VariationRange.Max}},
    {"--setting", "N,S,M,V",
     "one setting, as numbers,size,mutate,variation; again for each further\n"
     "setting, in place of the lists above",
     TSettingOf<TArguments>{&TArguments::Listed}},
    {"--runs", "R", "runs per setting",
     TWhole<TArguments, int>{&TArguments::Runs, RunsRange.Min, RunsRange.Max}},
    {"--budget", "G", "generations at most per run",
     TWhole<TArguments, long long>{&TArguments::Budget, BudgetRange.Min, BudgetRange.Max}},
    {"--target", "T", "a run ends at this best score or less",
     TWhole<TArguments, int>{&TArguments::Target, TargetRange.Min, TargetRange.Max}},
    {"--start-state", "N",
     "run 1's start state\n(run r starts at N + (r - 1) * 2654435769, modulo 2^32)",
     TWhole<TArguments, std::uint32_t>{&TArguments::StartState, StartStateRange.Min,
                                       StartStateRange.Max}},
    {"--baseline", "K", "the setting the others are tested against",
     TWhole<TArguments, int>{&TArguments::Baseline, 1, 100, "the best"}},
    {"--test", "NAME", "the test: paired by start state, or unpaired",
     TChoice<TArguments>{&TArguments::Test, {"signed-rank", "mann-whitney"}}},
    {"--targets", "LIST", "target scores the runs are judged at besides",
     TWholeList<TArguments>{&TArguments::Targets, 0, 2'000'000'000}},
    {"--at", "LIST", "generations the runs' best scores are told at",
     TWholeList<TArguments>{&TArguments::At, 1, 1'000'000'000}},
    {"--picture-scale", "N", "draw the PNG pictures N times as large, for slides",
     TWhole<TArguments, int>{&TArguments::PictureScale, 1, 4}},
    {"--race", "", "race the settings block by block and drop the worse early",
     TSwitch<TArguments>{&TArguments::Race}},
    {"--export", "FORMAT DIR",
     "also write the runs into DIR as another tool reads them: iohprofiler,\n"
     "the .info and .dat files IOHanalyzer loads",
     TExportOf<TArguments>{&TArguments::ExportFormat, &TArguments::ExportTo, {"iohprofiler"}}},
    {"--jobs", "J", "runs at the same time",
     TWhole<TArguments, int>{&TArguments::Jobs, 1, 1024, "every core"}},
    {"--shard", "K/N", "run only the K-th of N interleaved slices of the runs",
     TShardOf<TArguments>{&TArguments::Shard}},
    {"--merge", "DIR...", "join the folders of shards of one experiment into --out",
     TFolderNames<TArguments>{&TArguments::Merge}},
    {"--partial", "", "merge also when runs are missing, and say which",
     TSwitch<TArguments>{&TArguments::Partial}},
    {"--out", "DIR", "where the results go; the same command on it again goes on",
     TFolderName<TArguments>{&TArguments::Out}},
    {"--quiet", "", "print only the table", TSwitch<TArguments>{&TArguments::Quiet}},
    {"--help", "", "show this text", TText{UsageText}},
    {"--version", "", "show the program's name and version", TText{VersionText}},
};

std::string UsageText() {
  return "usage: lurdan-experiment [--numbers LIST] [--size LIST] [--mutate LIST]\n"
         "                         [--variation LIST] | --setting N,S,M,V...\n"
         "                         [--runs R] [--budget G] [--target T]\n"
         "                         [--start-state N] [--baseline K] [--test NAME]\n"
         "                         [--targets LIST] [--at LIST] [--race]\n"
         "                         [--export FORMAT DIR] [--jobs J] [--shard K/N]\n"
         "                         [--quiet] --out DIR\n"
         "       lurdan-experiment --merge DIR... --out DIR [--baseline K] [--test NAME]\n"
         "                         [--targets LIST] [--at LIST] [--export FORMAT DIR]\n"
         "                         [--partial] [--quiet]\n"
         "       lurdan-experiment --help | --version\n"
         "\n"
         "Runs R runs of every combination of the listed slider values, run r of every setting\n"
         "from the same start state, each exactly as lurdan-trace --start-state S --generations G\n"
         "would, and compares the settings. A LIST is one value or several, comma-separated.\n"
         "Settings given one by one with --setting are run as they are, in the order given.\n"
         "Every setting is tested against the reference: the best (least expected running\n"
         "time) unless --baseline names one, by its runs' costs, paired run by run.\n"
         "\n" +
         OptionLines(Options, 18) +
         "\n"
         "Exit status: 0 on success, 1 if an output could not be written, 2 on a wrong\n"
         "invocation, 3 for a merge that misses runs (without --partial), 128 + N when\n"
         "stopped by signal N (Ctrl-C: 130).\n";
}

}  // namespace

void CheckBaseline(const TArguments& args, const TExperimentPlan& plan) {
  const std::size_t settings = plan.Settings().size();
  if (args.Baseline > 0 && static_cast<std::size_t>(args.Baseline) > settings) {
    Fail(WrongInvocation, "--baseline " + std::to_string(args.Baseline) + ": the experiment has " +
                              std::to_string(settings) +
                              (settings == 1 ? " setting" : " settings"));
  }
}

namespace {

// Reads the command line; exits on --help, --version or a wrong argument.
TArguments ParseArguments(int argc, char** argv) {
  TArguments args;
  const std::vector<bool> seen = ReadOptions(argc, argv, Options, args);
  if (args.Out.empty()) Fail(WrongInvocation, "--out: the folder for the results is missing");
  const bool merging = !args.Merge.empty();
  for (std::size_t i = 0; !args.Listed.empty() && i < std::size(Options); ++i) {
    const std::string name = Options[i].Name;
    if (seen[i] &&
        (name == "--numbers" || name == "--size" || name == "--mutate" || name == "--variation")) {
      Fail(WrongInvocation, name + ": --setting gives the settings one by one, without lists");
    }
  }
  if (const std::string problem = args.Problem(); !merging && !problem.empty()) {
    Fail(WrongInvocation, "the plan is too large: " + problem);
  }
  if (!merging) CheckBaseline(args, args);
  if (args.Partial && !merging) Fail(WrongInvocation, "--partial: only a merge may miss runs");
  if (args.Race && (merging || args.Shard.Count > 1)) {
    Fail(WrongInvocation, "--race: a race runs whole, neither sharded nor merged");
  }
  if (args.Race && args.Settings().size() < 2) {
    Fail(WrongInvocation, "--race: a race needs two settings or more");
  }
  for (std::size_t i = 0; merging && i < std::size(Options); ++i) {
    const std::string name = Options[i].Name;
    if (seen[i] && name != "--merge" && name != "--out" && name != "--quiet" &&
        name != "--baseline" && name != "--test" && name != "--targets" && name != "--at" &&
        name != "--export" && name != "--partial" && name != "--picture-scale") {
      Fail(WrongInvocation, name + ": a merge takes the experiment from its folders");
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
  CheckExportFolder(args);
  if (const int signal = TakeStopSignal(); signal != 0) return 128 + signal;
  if (!args.Merge.empty()) return MergeShards(args, argv[0]);
  return args.Race ? RunRace(args, argv[0]) : RunExperiment(args, argv[0]);
}
