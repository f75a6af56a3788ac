#include "experiment/run_pool.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

TRunPool::TRunPool(const TExperimentPlan& plan, std::vector<TRunKey> runs, std::size_t jobs)
    : FPlan(plan),
      FSettings(plan.Settings()),
      FRuns(std::move(runs)),
      FWorking(std::max<std::size_t>(jobs, 1)),
      FWakeUp(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  for (std::size_t j = FWorking.load(); j > 0; --j) {  // before any thread can have ended
    FThreads.emplace_back([this] { Work(); });
  }
}

TRunPool::~TRunPool() {
  Abandon();
  for (std::thread& thread : FThreads) thread.join();
  close(FWakeUp);
}

void TRunPool::Abandon() {
  FTaking = false;
  FAbandon = true;
}

void TRunPool::Work() {
  while (FTaking.load()) {
    const std::size_t index = FNext.fetch_add(1);
    if (index >= FRuns.size()) break;
    const TRunKey key = FRuns[index];
    std::optional<TFinishedRun> run = RunOne(FPlan, FSettings[key.Setting], key, FAbandon);
    if (!run) break;
    {
      const std::lock_guard lock(FMutex);
      FFinished.push_back(std::move(*run));
    }
    WakeUp();
  }
  --FWorking;
  WakeUp();
}

void TRunPool::WakeUp() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(FWakeUp, &one, sizeof one);
}

std::deque<TFinishedRun> TRunPool::Take() {
  std::uint64_t count = 0;
  [[maybe_unused]] const auto read = ::read(FWakeUp, &count, sizeof count);
  const std::lock_guard lock(FMutex);
  return std::exchange(FFinished, {});
}
