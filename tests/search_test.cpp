// The search as the window drives it: its run's state, and pausing and stepping, which choose
// only when each generation runs, never which.

#include "engine/search.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/fixed_settings.h"
#include "pixel_art.h"

namespace {

// A search on fixed settings that records what it tells.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Search.CreatePicture();
    Search.Events.ScoreChanged = [this](int score) { Scores.push_back(score); };
    Search.Events.RunChanged = [this](TRunChange change) { Changes.push_back(change); };
  }

  // Runs generations as the idle loop does until the run is no longer running.
  void RunToRest() {
    while (Search.Running()) Search.RunGeneration();
  }

  TFixedSettings Settings;
  TSearch Search{Settings};
  std::vector<int> Scores;
  std::vector<TRunChange> Changes;
};

TEST_F(SearchTest, RunsFromCreateToItsEnd) {
  EXPECT_EQ(Search.State(), TRunState::NoRun);
  Search.Create();
  EXPECT_EQ(Search.State(), TRunState::Running);
  EXPECT_EQ(Search.Generation(), 1);
  RunToRest();
  EXPECT_EQ(Search.State(), TRunState::Ended);
  EXPECT_LE(Search.Score(), StopScore);
  EXPECT_EQ(Scores.size(), static_cast<std::size_t>(Search.Generation()) + 1);  // 0 first
  EXPECT_EQ(Changes, (std::vector{TRunChange::Started, TRunChange::Ended}));
  EXPECT_TRUE(Search.ShowsLayout());

  Search.Delete();
  EXPECT_EQ(Search.State(), TRunState::NoRun);
  EXPECT_EQ(Search.Score(), 0);
  EXPECT_EQ(Search.Generation(), 0);
  EXPECT_FALSE(Search.ShowsLayout());
  EXPECT_EQ(Changes.back(), TRunChange::Dropped);
}

TEST_F(SearchTest, OneSquareEndsInTheFirstGeneration) {
  Settings.Numbers = 1;
  Search.Create();
  EXPECT_EQ(Search.State(), TRunState::Ended);
  EXPECT_EQ(Search.Generation(), 1);
  EXPECT_EQ(Changes, (std::vector{TRunChange::Started, TRunChange::Ended}));
}

// Commands that do not fit the state change nothing and tell nothing.
TEST_F(SearchTest, CommandsOutOfTurnDoNothing) {
  Search.Pause();
  Search.Resume();
  Search.Step();
  Search.RunGeneration();
  EXPECT_EQ(Search.State(), TRunState::NoRun);
  EXPECT_TRUE(Changes.empty());

  Search.Create();
  Search.Resume();
  Search.Step();
  EXPECT_EQ(Search.Generation(), 1) << "a running search steps only by the idle loop";
  Search.Pause();
  Search.RunGeneration();
  Search.Pause();
  EXPECT_EQ(Search.Generation(), 1) << "a paused search runs no generation but a step";
  EXPECT_EQ(Search.State(), TRunState::Paused);

  RunToRest();
  Search.Resume();
  RunToRest();
  Search.Pause();
  Search.Step();
  EXPECT_EQ(Search.State(), TRunState::Ended);
  EXPECT_EQ(Changes, (std::vector{TRunChange::Started, TRunChange::Paused, TRunChange::Resumed,
                                  TRunChange::Ended}))
      << "a step that ends the run is told as its end";
}

TEST_F(SearchTest, AStepIsToldAndTheLeastScoreComesWithTheRun) {
  Settings.Numbers = 17;  // more than the field holds, however breeding reshapes them
  Search.Create();
  EXPECT_GT(Search.LeastScore(), StopScore);
  Search.Pause();
  Search.Step();
  Search.Step();
  EXPECT_EQ(Changes, (std::vector{TRunChange::Started, TRunChange::Paused, TRunChange::Stepped,
                                  TRunChange::Stepped}));
  EXPECT_EQ(Search.Generation(), 3);
  Search.Delete();
  EXPECT_EQ(Search.LeastScore(), 0);
  Settings.Numbers = 15;
  Search.Create();
  EXPECT_EQ(Search.LeastScore(), 0);
}

TEST_F(SearchTest, CreateAndDeleteWorkFromAPause) {
  Search.Create();
  Search.Pause();
  Search.Delete();
  EXPECT_EQ(Search.State(), TRunState::NoRun);
  Search.Create();
  Search.Pause();
  Search.Create();
  EXPECT_EQ(Search.State(), TRunState::Running) << "a new run starts unpaused";
  EXPECT_EQ(Search.Generation(), 1);
}

// A schedule of the user's: after how many generations to pause, then how many steps, before
// going on; repeated until the run ends.
struct TSchedule {
  const char* name;
  int runFor;
  int steps;
};

class PausedSearchTest : public SearchTest, public ::testing::WithParamInterface<TSchedule> {};

TEST_P(PausedSearchTest, GivesTheGenerationsOfARunNeverPaused) {
  Search.Create();
  RunToRest();
  const std::vector<int> unpaused = Scores;
  const std::vector<std::string> unpausedPicture = PixelArt(Search.Picture());
  ASSERT_GT(unpaused.size(), 100u);

  Search.Random().SetState(TRandom::FixedState);
  Scores.clear();
  const TSchedule& schedule = GetParam();
  Search.Create();
  while (Search.State() != TRunState::Ended) {
    for (int g = 0; g < schedule.runFor && Search.Running(); ++g) Search.RunGeneration();
    Search.Pause();
    for (int s = 0; s < schedule.steps && Search.Paused(); ++s) Search.Step();
    Search.Resume();
  }
  EXPECT_EQ(Scores, unpaused);
  EXPECT_EQ(PixelArt(Search.Picture()), unpausedPicture);
}

INSTANTIATE_TEST_SUITE_P(Schedules, PausedSearchTest,
                         ::testing::Values(TSchedule{"PausedEveryGeneration", 1, 0},
                                           TSchedule{"SteppedOnly", 0, 1000000},
                                           TSchedule{"StepAndGoOn", 1, 1},
                                           TSchedule{"LongStretches", 37, 11},
                                           TSchedule{"PausedAndResumedAtOnce", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
