#include "engine/random.h"

#include <gtest/gtest.h>

#include "engine/fixed_settings.h"
#include "engine/search.h"

TEST(Random, FreshGeneratorGivesTheKnownSequence) {
  TRandom random;
  const int expected[] = {0, 3, 86, 20, 27, 67, 31, 16};
  for (int value : expected) EXPECT_EQ(random.Random(100), value);
}

TEST(Random, StaysWithinItsRangeAndReachesBothEnds) {
  TRandom random;
  for (int k : {1, 2, 3, 7, 201, 580}) {
    bool sawZero = false;
    bool sawTop = false;
    for (int draw = 0; draw < 20000; ++draw) {
      const int value = random.Random(k);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, k);
      sawZero |= value == 0;
      sawTop |= value == k - 1;
    }
    EXPECT_TRUE(sawZero && sawTop) << "k = " << k;
  }
}

TEST(Random, SettingAStateReadBeforeDrawsTheSameAgain) {
  TRandom random;
  EXPECT_EQ(random.State(), TRandom::FixedState);
  random.Random(7);
  const std::uint32_t state = random.State();
  const int first = random.Random(1000);
  const int second = random.Random(1000);
  random.SetState(state);
  EXPECT_EQ(random.Random(1000), first);
  EXPECT_EQ(random.Random(1000), second);
}

// Two searches, stepped in turn, each give what it gives alone: neither draws from the other's
// generator.
TEST(Random, SearchesSideBySideDrawEachFromItsOwnGenerator) {
  struct TRun {
    TFixedSettings Settings;
    std::vector<int> Scores;
    std::uint32_t FinalState = 0;
  };
  TRun first;
  first.Settings.Numbers = 30;
  first.Settings.Size = 40;
  TRun second;
  second.Settings.Numbers = 60;
  second.Settings.Mutate = 20;
  second.Settings.Size = 25;
  const auto alone = [](TRun run) {
    TSearch search(run.Settings);
    search.CreatePicture();
    search.Create();
    run.Scores.push_back(search.Score());
    for (int g = 0; g < 300; ++g) {
      search.RunGeneration();
      run.Scores.push_back(search.Score());
    }
    run.FinalState = search.Random().State();
    return run;
  };
  const TRun firstAlone = alone(first);
  const TRun secondAlone = alone(second);

  TSearch a(first.Settings);
  TSearch b(second.Settings);
  for (TSearch* search : {&a, &b}) {
    search->CreatePicture();
    search->Create();
  }
  first.Scores.push_back(a.Score());
  second.Scores.push_back(b.Score());
  for (int g = 0; g < 300; ++g) {
    a.RunGeneration();
    b.RunGeneration();
    first.Scores.push_back(a.Score());
    second.Scores.push_back(b.Score());
  }
  EXPECT_EQ(first.Scores, firstAlone.Scores);
  EXPECT_EQ(second.Scores, secondAlone.Scores);
  EXPECT_EQ(a.Random().State(), firstAlone.FinalState);
  EXPECT_EQ(b.Random().State(), secondAlone.FinalState);
  EXPECT_NE(firstAlone.FinalState, secondAlone.FinalState);
}
