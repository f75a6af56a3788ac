// One generation: score, rank, show the best, then stop or breed.

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

// Two half-overlapping bars whose shared sliver has exactly `area` pixels (1 by area).
TLayout SliverOf(int area) { return {Rect(50, 100, 10, 100), Rect(69, 100 + 200 - area, 10, 100)}; }

}  // namespace

TEST_F(EngineTest, DefaultRunShowsTheKnownScores) {
  Engine.ClearAll();
  Engine.SeedPopulation();
  Controls.Ready = false;
  for (const int expected : {107460, 98210, 96086, 96086, 95257}) {
    Engine.RunGeneration();
    EXPECT_EQ(Controls.Score, expected);
  }
  EXPECT_FALSE(Controls.Ready);
}

TEST_F(EngineTest, ShownScoreNeverRisesWhateverTheSliders) {
  Controls.Numbers = 40;
  Controls.Size = 30;
  Engine.SeedPopulation();
  int last = std::numeric_limits<int>::max();
  for (int generation = 0; generation < 300; ++generation) {
    Controls.Mutate = generation % 51;
    Controls.Variation = 1 + generation % 100;
    Controls.Size = generation % 101;
    Engine.RunGeneration();
    ASSERT_LE(Controls.Score, last) << "generation " << generation;
    last = Controls.Score;
  }
}

TEST_F(EngineTest, StopsAtOneHundredAndBreedsAboveIt) {
  const struct {
    int score;
    bool stops;
  } cases[] = {{100, true}, {101, false}, {0, true}};
  for (const auto& c : cases) {
    for (TLayout& layout : Engine.Layouts) layout = SliverOf(c.score);
    const auto before = Engine.Layouts;
    Controls.Ready = false;
    const std::uint32_t start = RandomState();
    Engine.RunGeneration();
    EXPECT_EQ(Controls.Score, c.score);
    EXPECT_EQ(Controls.Ready, c.stops) << c.score;
    EXPECT_EQ(RandomState() == start, c.stops) << c.score << ": bred";
    if (c.stops) {
      for (int i = 0; i < LayoutCount; ++i) {
        EXPECT_TRUE(SameGeometry(Engine.Layouts[i][1], before[i][1])) << c.score;
      }
    }
  }
}

TEST_F(EngineTest, DrawsTheLowestIndexedOfTheBestLayouts) {
  for (TLayout& layout : Engine.Layouts) {
    layout = SliverOf(150);
    layout.push_back(Rect(500, 300, 20, 20));
  }
  Engine.Layouts[6] = SliverOf(120);
  Engine.Layouts[6].push_back(Rect(300, 300, 20, 20));  // only layout 6 shows this square
  Engine.Layouts[9][0] = Engine.Layouts[6][0];
  Engine.Layouts[9][1] = Engine.Layouts[6][1];
  Engine.RunGeneration();
  EXPECT_EQ(Controls.Score, 120);
  EXPECT_EQ(Controls.Picture.Pixel(300, 300), clRed);
  EXPECT_EQ(Controls.Picture.Pixel(500, 300), clBlack);
}

TEST_F(EngineTest, OneSquarePerLayoutIsDoneAtOnce) {
  Controls.Numbers = 1;
  Engine.SeedPopulation();
  Controls.Ready = false;
  Engine.RunGeneration();
  EXPECT_EQ(Controls.Score, 0);
  EXPECT_TRUE(Controls.Ready);
}

TEST_F(EngineTest, ClearingDropsEverythingAndShowsZero) {
  Engine.SeedPopulation();
  Engine.RunGeneration();
  Engine.ClearAll();
  EXPECT_EQ(Controls.Score, 0);
  for (int i = 0; i < LayoutCount; ++i) {
    EXPECT_TRUE(Engine.Layouts[i].empty());
    EXPECT_TRUE(Engine.Overlaps[i].empty());
  }
  for (int y = 1; y < FieldHeight - 1; y += 7) {
    for (int x = 1; x < FieldWidth - 1; x += 7) ASSERT_EQ(Controls.Picture.Pixel(x, y), clBlack);
  }
}
