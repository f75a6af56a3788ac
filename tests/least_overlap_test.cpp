// The least score a run can reach: a lower bound on the summed pairwise overlaps.

#include "engine/least_overlap.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

// Every shape breeding can give keeps at least the least area, and some shape has it.
TEST(LeastOverlap, TheLeastAreaIsTheLeastBreedingGives) {
  const TShapeLimits limits = ShapeLimits(FieldWidth, FieldHeight);
  for (int size = 0; size <= 100; ++size) {
    SCOPED_TRACE(size);
    const long long least = LeastRectangleArea(size, FieldWidth, FieldHeight);
    EXPECT_LE(least, (2LL * size) * (2 * size));
    bool reached = least == (2LL * size) * (2 * size);
    for (int wished = -300; wished <= 600; ++wished) {
      const THalfSizes shape = ShapeForArea(wished, (2 * size) * (2 * size), limits);
      const long long area = 4LL * shape.HalfWidth * shape.HalfHeight;
      ASSERT_GE(area, least) << "wished half width " << wished;
      reached |= area == least;
    }
    EXPECT_TRUE(reached);
  }
  // At size 61 (an area of 14884) a half width of 123 gives a half height of 30, round(30.25):
  // 246 by 60, 124 pixels short; the least is smaller still.
  EXPECT_LT(LeastRectangleArea(61, FieldWidth, FieldHeight), 14884 - 124 + 1);
}

TEST(LeastOverlap, TheBoundFromTheSettings) {
  EXPECT_EQ(LeastOverlapSum(15, 61, FieldWidth, FieldHeight), 0);
  EXPECT_EQ(LeastOverlapSum(100, 100, FieldWidth, FieldHeight),
            100 * LeastRectangleArea(100, FieldWidth, FieldHeight) - FieldWidth * FieldHeight);
  // 16 squares of size 61 cover more than the field, but reshaped they may not.
  EXPECT_EQ(LeastOverlapSum(16, 61, FieldWidth, FieldHeight), 0);
  EXPECT_GT(LeastOverlapSum(17, 61, FieldWidth, FieldHeight), ProgramStopScore);
}

// Runs, bred with every kind of setting, never score below the bound.
TEST_F(EngineTest, NoLayoutScoresBelowTheBound) {
  const struct {
    int numbers, size, mutate, variation;
  } cases[] = {{100, 100, 1, 1}, {30, 61, 50, 100}, {16, 61, 1, 1}, {60, 40, 10, 7}};
  for (const auto& c : cases) {
    Settings.Numbers = c.numbers;
    Settings.Size = c.size;
    Settings.Mutate = c.mutate;
    Settings.Variation = c.variation;
    Engine.ClearAll();
    Engine.SeedPopulation();
    const long long bound = LeastOverlapSum(c.numbers, c.size, FieldWidth, FieldHeight);
    for (int g = 0; g < 200; ++g) {
      TLayoutScores sums{};
      Engine.ScoreLayouts(sums);
      for (int score : sums) ASSERT_GE(score, bound) << c.numbers << " squares of " << c.size;
      Engine.RunGeneration();
    }
  }
}
