#include "experiment_race.h"

#include <poll.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "command_line.h"
#include "experiment/race.h"
#include "experiment/run_pool.h"
#include "experiment_folder.h"
#include "experiment_results.h"
#include "experiment_run.h"

int RunRace(const TArguments& args, const char* programPath) {
  const TExperimentPlan& plan = args;
  OpenOutFolder(args.Out);
  TFolder folder = CheckOutFolder(args.Out, plan);
  const std::filesystem::path out(args.Out);
  WriteOrFail(out / "experiment.txt", plan.Text());
  MakeCoursesFolder(args.Out);
  const std::size_t all = plan.Settings().size();
  std::vector<std::size_t> alive(all);
  for (std::size_t s = 0; s < all; ++s) alive[s] = s;
  std::vector<TRaceStep> steps;
  int stopSignal = 0;
  int block = 1;
  for (; block <= plan.Runs && alive.size() > 1 && stopSignal == 0; ++block) {
    // The block's runs not done yet (a race taken up reuses what it ran), all at once.
    std::set<TRunKey> done;
    for (const TRunRecord& record : folder.Records) done.insert(record.Key);
    std::vector<TRunKey> todo;
    for (const std::size_t s : alive) {
      if (!done.contains({static_cast<int>(s), block}))
        todo.push_back({static_cast<int>(s), block});
    }
    if (!todo.empty()) {
      TRunPool pool(plan, todo,
                    std::min<std::size_t>(args.Jobs > 0 ? args.Jobs : UsableCores(), todo.size()));
      for (;;) {
        const bool last = pool.Done();
        for (TFinishedRun& run : pool.Take()) {
          WriteOrFail(out / CourseFileName(run.Record.Key), run.CourseCsv);
          folder.Records.push_back(run.Record);
          folder.Courses[run.Record.Key] = std::move(run.Course);
        }
        if (last) break;
        pollfd wakeUp{pool.WakeUpFd(), POLLIN, 0};
        poll(&wakeUp, 1, -1);
      }
      WriteOrFail(out / "runs.csv", RunsCsv(folder.Records));
    }
    stopSignal = TakeStopSignal();
    if (block < RaceFirstTest) continue;
    const TRaceStep step = RaceStep(alive, BlockCosts(alive, folder.Records, block, plan.Budget));
    steps.push_back(step);
    if (!args.Quiet) {
      Say("after block " + std::to_string(block) + ": settings " + SettingList(alive) +
          ", rank sums " + RankSumList(step) +
          (step.Dropped.empty() ? "" : "; dropped " + SettingList(step.Dropped)));
    }
    for (const std::size_t s : step.Dropped) alive.erase(std::find(alive.begin(), alive.end(), s));
  }
  WriteOrFail(out / "race.csv", RaceCsv(steps));
  WriteResults(out, plan, folder, args.Analysis(), programPath);
  const std::size_t spent = folder.Records.size();
  const std::size_t grid = all * static_cast<std::size_t>(plan.Runs);
  char saved[160];
  std::snprintf(saved, sizeof saved, "%zu of the grid's %zu runs spent (%.0f%% saved)", spent, grid,
                100.0 * static_cast<double>(grid - spent) / static_cast<double>(grid));
  PrintOrFail("\nrace: " + std::string(alive.size() == 1 ? "survivor" : "survivors") + " " +
              SettingList(alive) + "; " + saved + "\n");
  return stopSignal != 0 ? 128 + stopSignal : Success;
}
