// The search as the window drives it: its run's state, and pausing and stepping, which choose
// only when each generation runs, never which.

#include "engine/search.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  EXPECT_LE(Search.Score(), ProgramStopScore);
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

// A run ends at the stop score its settings gave when it was created, the same generations as
// a run to the program's 100 until then; the stop stays with the run, moved settings or not,
// and goes with it when it is saved and taken up.
TEST_F(SearchTest, ARunEndsAtTheStopScoreItWasCreatedWith) {
  Search.Create();
  RunToRest();
  const std::vector<int> toHundred = Scores;
  const auto firstBelow = std::find_if(toHundred.begin() + 1, toHundred.end(),
                                       [](int score) { return score <= 1'000; });
  ASSERT_NE(firstBelow, toHundred.end() - 1) << "the run passes 1.000 before it ends";

  TFixedSettings settings;
  settings.Stop = 1'000;
  TSearch search(settings);
  search.CreatePicture();
  std::vector<int> scores;
  search.Events.ScoreChanged = [&](int score) { scores.push_back(score); };
  search.Create();
  EXPECT_EQ(search.StopScore(), 1'000);
  settings.Stop = ProgramStopScore;  // read once, at the start
  while (search.Running()) search.RunGeneration();
  EXPECT_EQ(scores, std::vector<int>(toHundred.begin(), firstBelow + 1));
  EXPECT_EQ(search.State(), TRunState::Ended);
  EXPECT_EQ(search.History().Current()->StopScore(), 1'000);
  const TSavedRun saved = search.Save();
  EXPECT_EQ(saved.StopScore, 1'000);
  EXPECT_TRUE(saved.Ended());

  TFixedSettings other;
  TSearch taken(other);
  taken.CreatePicture();
  ASSERT_EQ(taken.Open(saved), TSearch::TOpened::Opened);
  EXPECT_EQ(taken.State(), TRunState::Ended) << "ended at its own stop, not at 100";
  EXPECT_EQ(taken.StopScore(), 1'000);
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
  EXPECT_GT(Search.LeastScore(), ProgramStopScore);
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

namespace {

// A run saved at a generation and taken up in a fresh search goes on exactly as the run never
// saved: every later score, the picture, the generator, the course. Sliders moved during the run
// are part of it; one moved after the latest generation, before saving, is read by the next.
struct TSaveCase {
  const char* name;
  int numbers, size, mutate, variation;
  int savedAt, goOn;
  bool slidersMove;
};

class SavedRunTest : public ::testing::TestWithParam<TSaveCase> {};

TEST_P(SavedRunTest, GoesOnAsIfNeverSaved) {
  const TSaveCase& c = GetParam();
  TFixedSettings settings;
  settings.Numbers = c.numbers;
  settings.Size = c.size;
  settings.Mutate = c.mutate;
  settings.Variation = c.variation;
  const auto runTo = [](TSearch& search, long long generation, std::vector<int>& scores) {
    while (search.Running() && search.Generation() < generation) {
      search.RunGeneration();
      scores.push_back(search.Score());
    }
  };

  TSearch whole(settings);
  whole.CreatePicture();
  whole.Random().SetState(12345);  // not the first run's state: the start state is the file's
  whole.Create();
  std::vector<int> wholeScores;
  if (c.slidersMove) {
    runTo(whole, c.savedAt / 2, wholeScores);
    settings.Size -= 5;
    settings.Mutate += 2;
    settings.Numbers = 1;  // read only at seeding: no change of the run
  }
  runTo(whole, c.savedAt, wholeScores);
  if (c.slidersMove) settings.Variation += 3;  // after the latest generation, before saving
  const TSavedRun saved = whole.Save();
  EXPECT_EQ(saved.Generation, whole.Generation());
  EXPECT_EQ(saved.StartState, 12345u);
  EXPECT_EQ(saved.Changes.size(), c.slidersMove && c.savedAt / 2 >= 1 ? 1u : 0u);
  wholeScores.clear();
  runTo(whole, c.savedAt + c.goOn, wholeScores);

  TFixedSettings takenSettings;
  takenSettings.Numbers = saved.Read().Count;
  takenSettings.Size = saved.Read().Size;
  takenSettings.Mutate = saved.Read().Mutation;
  takenSettings.Variation = saved.Read().Variation;
  TSearch taken(takenSettings);
  taken.CreatePicture();
  std::vector<TRunChange> changes;
  taken.Events.RunChanged = [&](TRunChange change) { changes.push_back(change); };
  ASSERT_EQ(taken.Open(saved), TSearch::TOpened::Opened);
  takenSettings.Size = saved.Now.Size;
  takenSettings.Mutate = saved.Now.Mutation;
  takenSettings.Variation = saved.Now.Variation;
  EXPECT_EQ(changes, std::vector{TRunChange::Opened});
  EXPECT_EQ(taken.Generation(), saved.Generation);
  EXPECT_EQ(taken.Score(), saved.BestScore);
  EXPECT_EQ(taken.State(), saved.Ended() ? TRunState::Ended : TRunState::Paused);
  taken.Resume();
  std::vector<int> takenScores;
  runTo(taken, c.savedAt + c.goOn, takenScores);

  EXPECT_EQ(takenScores, wholeScores);
  EXPECT_EQ(taken.Generation(), whole.Generation());
  EXPECT_EQ(taken.Random().State(), whole.Random().State());
  EXPECT_EQ(PixelArt(taken.Picture()), PixelArt(whole.Picture()));
  const TCourse& wholeCourse = *whole.History().Current();
  const TCourse& takenCourse = *taken.History().Current();
  ASSERT_EQ(takenCourse.Improvements().size(), wholeCourse.Improvements().size());
  for (std::size_t i = 0; i < wholeCourse.Improvements().size(); ++i) {
    EXPECT_EQ(takenCourse.Improvements()[i].Generation, wholeCourse.Improvements()[i].Generation);
    EXPECT_EQ(takenCourse.Improvements()[i].Score, wholeCourse.Improvements()[i].Score);
  }
  ASSERT_EQ(takenCourse.Changes().size(), wholeCourse.Changes().size());
  for (std::size_t i = 0; i < wholeCourse.Changes().size(); ++i) {
    EXPECT_EQ(takenCourse.Changes()[i].Generation, wholeCourse.Changes()[i].Generation);
    EXPECT_EQ(takenCourse.Changes()[i].Settings, wholeCourse.Changes()[i].Settings);
  }
  EXPECT_EQ(takenCourse.StartState(), 12345u);
  EXPECT_FALSE(takenCourse.KeptLayouts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SavedRunTest,
    ::testing::Values(TSaveCase{"Defaults", 15, 61, 1, 1, 700, 20000, false},
                      TSaveCase{"AtTheFirstGeneration", 15, 61, 1, 1, 1, 300, false},
                      TSaveCase{"Crowded", 100, 100, 1, 1, 40, 60, false},
                      TSaveCase{"ThrownAbout", 50, 30, 50, 100, 123, 400, false},
                      TSaveCase{"EndedAlready", 1, 61, 1, 1, 1, 5, false},
                      TSaveCase{"SlidersMoved", 20, 61, 1, 1, 400, 600, true},
                      TSaveCase{"SlidersMovedOnTheWayToTheEnd", 15, 61, 1, 1, 900, 30000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The course records each slider move as breeding reads it, once, at the generation it reads it.
TEST(SliderChanges, AreRecordedAsBreedingReadsThem) {
  TFixedSettings settings;
  settings.Numbers = 20;
  TSearch search(settings);
  search.CreatePicture();
  search.Create();
  for (int g = 0; g < 9; ++g) search.RunGeneration();
  settings.Size = 55;
  settings.Numbers = 3;  // read at seeding only
  search.RunGeneration();
  search.RunGeneration();
  settings.Mutate = 7;
  settings.Mutate = 1;  // moved and back before breeding read it: nothing changed
  search.RunGeneration();
  settings.Variation = 4;
  search.RunGeneration();
  const auto& changes = search.History().Current()->Changes();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].Generation, 11);
  EXPECT_EQ(changes[0].Settings, (TRunSettings{20, 55, 1, 1}));
  EXPECT_EQ(changes[1].Generation, 14);
  EXPECT_EQ(changes[1].Settings, (TRunSettings{20, 55, 4, 1}));
}

// The least possible score follows the squares: 17 squares of size 61 cover more than the field,
// but once the size moves down to 55, squares bred from then on are smaller, and the run may
// end. No generation ever scores below the bound that holds for it; the bound drops at the
// first generation bred with the smaller size, and comes back with the run saved and opened.
TEST(LeastScore, FollowsTheSizeBreedingReads) {
  TFixedSettings settings;
  settings.Numbers = 17;
  TSearch search(settings);
  search.CreatePicture();
  search.Create();
  const long long first = search.LeastScore();
  ASSERT_GT(first, ProgramStopScore);
  std::vector<int> scores{search.Score()};
  const auto run = [&](long long until) {
    while (search.Running() && search.Generation() < until) {
      search.RunGeneration();
      scores.push_back(search.Score());
    }
  };
  run(200);
  settings.Size = 55;
  run(300);
  settings.Size = 61;  // larger again: the smaller squares may stay, so the bound stays low
  run(100'000);
  const TCourse& course = *search.History().Current();
  ASSERT_EQ(course.LeastScores().size(), 2u);
  EXPECT_EQ(course.LeastScores()[1].Generation, 202) << "bred in 201, scored from 202 on";
  EXPECT_LT(course.LeastScores()[1].Score, first);
  for (std::size_t g = 1; g <= scores.size(); ++g) {
    const long long bound = static_cast<long long>(g) < 202 ? first : course.LeastScore();
    ASSERT_GE(scores[g - 1], bound) << "generation " << g;
  }
  EXPECT_LT(*std::min_element(scores.begin(), scores.end()), first)
      << "the smaller squares go below the first bound, which was only true before";

  search.Pause();
  const TSavedRun saved = search.Save();
  TSearch opened(settings);
  opened.CreatePicture();
  settings.Size = saved.Read().Size;
  ASSERT_EQ(opened.Open(saved), TSearch::TOpened::Opened);
  ASSERT_EQ(opened.History().Current()->LeastScores().size(), 2u);
  EXPECT_EQ(opened.History().Current()->LeastScores()[1].Generation, 202);
  EXPECT_EQ(opened.LeastScore(), search.LeastScore());
}

// A saved run that does not fit is refused, and the search goes on as it was.
TEST(SavedRun, WhatDoesNotFitIsRefusedAndChangesNothing) {
  TFixedSettings settings;
  TSearch source(settings);
  source.CreatePicture();
  source.Create();
  for (int g = 0; g < 50; ++g) source.RunGeneration();
  const TSavedRun saved = source.Save();

  TSavedRun moved = saved;  // every layout's first square on its second
  for (TLayout& layout : moved.Layouts) layout[0] = layout[1];
  TSavedRun fewer = saved;
  fewer.Layouts[7].pop_back();
  TSavedRun better = saved;
  better.BestScore -= 1;

  TSearch target(settings);
  target.CreatePicture();
  target.Create();
  for (int g = 0; g < 10; ++g) target.RunGeneration();
  const std::vector<std::string> picture = PixelArt(target.Picture());
  const std::uint32_t state = target.Random().State();
  for (const TSavedRun* bad : {&moved, &fewer, &better}) {
    EXPECT_NE(target.Open(*bad), TSearch::TOpened::Opened);
    EXPECT_EQ(target.Generation(), 11);
    EXPECT_EQ(target.State(), TRunState::Running);
    EXPECT_EQ(target.Random().State(), state);
    EXPECT_EQ(PixelArt(target.Picture()), picture);
    EXPECT_EQ(target.History().Started(), 1);
  }
}

}  // namespace

namespace {

// A new run keeps the one before it: each earlier run of the history holds its last state, and
// taken up again it goes on as if nothing had come between; the run it replaces is kept so too.
TEST(EarlierRuns, AreKeptAndGoOnAsIfNothingCameBetween) {
  TFixedSettings settings;
  settings.Numbers = 20;
  TFixedSettings aloneSettings = settings;
  TSearch alone(aloneSettings);  // run A with nothing between
  alone.CreatePicture();
  alone.Create();
  while (alone.Generation() < 300) alone.RunGeneration();

  TSearch search(settings);
  search.CreatePicture();
  search.Create();
  while (search.Generation() < 100) search.RunGeneration();
  settings.Numbers = 30;  // run B
  settings.Mutate = 4;
  search.Create();
  while (search.Generation() < 50) search.RunGeneration();
  const int bScore = search.Score();
  ASSERT_EQ(search.History().Earlier().size(), 1u);
  const TSavedRun* a = search.History().Earlier()[0].LastState();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Generation, 100);

  settings.Numbers = a->Read().Count;
  settings.Mutate = a->Read().Mutation;
  search.Continue(0);
  EXPECT_EQ(search.State(), TRunState::Paused);
  EXPECT_EQ(search.Generation(), 100);
  ASSERT_EQ(search.History().Earlier().size(), 1u);
  const TSavedRun* b = search.History().Earlier()[0].LastState();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Generation, 50);
  EXPECT_EQ(b->BestScore, bScore);
  search.Resume();
  while (search.Generation() < 300) search.RunGeneration();
  EXPECT_EQ(search.Score(), alone.Score());
  EXPECT_EQ(search.Random().State(), alone.Random().State());
  EXPECT_EQ(PixelArt(search.Picture()), PixelArt(alone.Picture()));
  const auto& improvements = search.History().Current()->Improvements();
  const auto& aloneImprovements = alone.History().Current()->Improvements();
  ASSERT_EQ(improvements.size(), aloneImprovements.size());
  for (std::size_t i = 0; i < improvements.size(); ++i) {
    EXPECT_EQ(improvements[i].Generation, aloneImprovements[i].Generation);
  }
  EXPECT_EQ(search.History().Current()->KeptLayouts().size(),
            alone.History().Current()->KeptLayouts().size())
      << "its course came back whole, layouts and all";

  search.Delete();  // the deleted run is kept as well
  ASSERT_NE(search.History().Earlier()[0].LastState(), nullptr);
  EXPECT_EQ(search.History().Earlier()[0].LastState()->Generation, 300);
}

}  // namespace
