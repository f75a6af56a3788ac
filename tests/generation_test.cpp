// One generation: score, rank, show the best, then stop or breed.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/search.h"
#include "engine_fixture.h"

namespace {

// Two half-overlapping bars whose shared sliver has exactly `area` pixels (1 by area).
TLayout SliverOf(int area) { return {Rect(50, 100, 10, 100), Rect(69, 100 + 200 - area, 10, 100)}; }

}  // namespace

// What the window's search shows: the score and whether the run has ended.
class SearchGenerationTest : public ::testing::Test {
 protected:
  void SetUp() override { Search.CreatePicture(); }

  TFixedSettings Settings;
  TSearch Search{Settings};
};

TEST_F(SearchGenerationTest, DefaultRunShowsTheKnownScores) {
  Search.Create();
  EXPECT_EQ(Search.Score(), 107460);
  for (const int expected : {98210, 96086, 96086, 95257}) {
    Search.RunGeneration();
    EXPECT_EQ(Search.Score(), expected);
    EXPECT_EQ(Search.LastStep().Best(), expected);
  }
  EXPECT_FALSE(Search.LastStep().Ended());
  EXPECT_EQ(Search.State(), TRunState::Running);
}

TEST_F(SearchGenerationTest, ShownScoreNeverRisesWhateverTheSliders) {
  Settings.Numbers = 40;
  Settings.Size = 30;
  Search.Create();
  int last = Search.Score();
  for (int generation = 1; generation < 300; ++generation) {
    Settings.Mutate = generation % 51;
    Settings.Variation = 1 + generation % 100;
    Settings.Size = generation % 101;
    Search.RunGeneration();
    ASSERT_LE(Search.Score(), last) << "generation " << generation;
    last = Search.Score();
  }
}

TEST_F(EngineTest, StopsAtOneHundredAndBreedsAboveIt) {
  const struct {
    int score;
    bool stops;
  } cases[] = {{100, true}, {101, false}, {0, true}};
  for (const auto& c : cases) {
    for (int i = 0; i < LayoutCount; ++i) Engine.SetLayout(i, SliverOf(c.score));
    const auto before = Engine.Layouts();
    const std::uint32_t start = Random.State();
    const TGenerationStep step = Engine.RunGeneration();
    EXPECT_EQ(step.Best(), c.score);
    EXPECT_EQ(step.Ended(), c.stops) << c.score;
    EXPECT_EQ(Random.State() == start, c.stops) << c.score << ": bred";
    if (c.stops) {
      for (int i = 0; i < LayoutCount; ++i) {
        EXPECT_TRUE(SameGeometry(Engine.Layout(i)[1], before[i][1])) << c.score;
        EXPECT_TRUE(step.Kept(i));
      }
    }
  }
}

TEST_F(EngineTest, DrawsTheLowestIndexedOfTheBestLayouts) {
  TLayout others = SliverOf(150);
  others.push_back(Rect(500, 300, 20, 20));
  for (int i = 0; i < LayoutCount; ++i) Engine.SetLayout(i, others);
  TLayout best = SliverOf(120);
  best.push_back(Rect(300, 300, 20, 20));  // only layout 6 shows this square
  Engine.SetLayout(6, best);
  TLayout tied = others;
  tied[0] = best[0];
  tied[1] = best[1];
  Engine.SetLayout(9, tied);
  EXPECT_EQ(Generation().Best(), 120);
  EXPECT_EQ(Picture.Shown().Pixel(300, 300), clRed);
  EXPECT_EQ(Picture.Shown().Pixel(500, 300), clBlack);
}

TEST_F(SearchGenerationTest, OneSquarePerLayoutIsDoneAtOnce) {
  Settings.Numbers = 1;
  Search.Create();
  EXPECT_EQ(Search.Score(), 0);
  EXPECT_TRUE(Search.LastStep().Ended());
  EXPECT_EQ(Search.State(), TRunState::Ended);
}

TEST_F(SearchGenerationTest, ClearingDropsEverythingAndShowsZero) {
  Search.Create();
  Search.Delete();
  EXPECT_EQ(Search.Score(), 0);
  for (int i = 0; i < LayoutCount; ++i) {
    EXPECT_TRUE(Search.Population().Layout(i).empty());
    EXPECT_TRUE(Search.Population().Overlaps(i).empty());
  }
  for (int y = 1; y < FieldHeight - 1; y += 7) {
    for (int x = 1; x < FieldWidth - 1; x += 7) ASSERT_EQ(Search.Picture().Pixel(x, y), clBlack);
  }
}

// Who bred whom: the kept four are the ranking's first, and every other layout was bred from
// its group's parent, as the layouts themselves show.
TEST_F(EngineTest, TheStepSaysWhichWereKeptAndWhomTheOthersWereBredFrom) {
  Settings.Mutate = 0;
  Engine.SeedPopulation();
  for (int g = 0; g < 20; ++g) {
    const auto before = Engine.Layouts();
    const TGenerationStep step = Engine.RunGeneration();
    ASSERT_FALSE(step.Ended());
    int kept = 0;
    for (int i = 0; i < LayoutCount; ++i) {
      const bool parent = std::find(step.Order.begin(), step.Order.begin() + ParentCount, i) !=
                          step.Order.begin() + ParentCount;
      EXPECT_EQ(step.Kept(i), parent) << "layout " << i;
      kept += step.Kept(i);
      if (step.Kept(i)) continue;
      EXPECT_EQ(step.BredFrom[i], step.Order[Group(i)]);
      const TLayout& from = before[step.BredFrom[i]];
      for (std::size_t j = 0; j < from.size(); ++j) {
        // At shift 1 and no throws a child lies within a pixel of its parent's square.
        EXPECT_LE(std::abs(Engine.Layout(i)[j].CenterX() - from[j].CenterX()), 1);
        EXPECT_LE(std::abs(Engine.Layout(i)[j].CenterY() - from[j].CenterY()), 1);
      }
    }
    EXPECT_EQ(kept, ParentCount);
    EXPECT_TRUE(std::is_sorted(step.Scores.begin(), step.Scores.end()));
  }
}
