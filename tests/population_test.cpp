// Seeding and emptying the population.

#include <gtest/gtest.h>

#include "engine_fixture.h"

TEST_F(EngineTest, SeedingFillsEveryLayoutWithEqualSquaresInsideTheField) {
  Engine.SeedPopulation();
  for (const TLayout& layout : Engine.Layouts()) {
    ASSERT_EQ(layout.size(), 15u);
    for (const TBaseRecht& r : layout) {
      EXPECT_EQ(r.HalfWidth(), 61);
      EXPECT_EQ(r.HalfHeight(), 61);
      EXPECT_TRUE(SameGeometry(r, Rect(r.CenterX(), r.CenterY(), 61, 61)));
      EXPECT_GE(r.Left(), 0);
      EXPECT_GE(r.Top(), 0);
      EXPECT_LE(r.Right(), FieldWidth - 1);
      EXPECT_LE(r.Bottom(), FieldHeight - 1);
    }
  }
}

TEST_F(EngineTest, SeedingDrawsTwoNumbersPerSquareXBeforeY) {
  for (int count : {1, 15, 100}) {
    Settings.Numbers = count;
    Engine.EmptyLayouts();
    Random.SetState(TRandom::FixedState);
    Engine.SeedPopulation();
    EXPECT_EQ(Random.State(), StateAfter(0, 2 * LayoutCount * count)) << count;
  }
  // The first square of layout 0 takes the first two draws: x from [61, 519), then y.
  Settings.Numbers = 1;
  Engine.EmptyLayouts();
  TRandom fresh;
  const int x = 61 + fresh.Random(FieldWidth - 122);
  const int y = 61 + fresh.Random(FieldHeight - 122);
  Random.SetState(TRandom::FixedState);
  Engine.SeedPopulation();
  EXPECT_EQ(Engine.Layout(0)[0].CenterX(), x);
  EXPECT_EQ(Engine.Layout(0)[0].CenterY(), y);
}

TEST_F(EngineTest, SizeZeroSeedsPointsAnywhereInTheField) {
  Settings.Size = 0;
  Settings.Numbers = 100;
  Engine.SeedPopulation();
  int largestX = 0;
  for (const TLayout& layout : Engine.Layouts()) {
    for (const TBaseRecht& r : layout) {
      EXPECT_TRUE(SameGeometry(r, Rect(r.CenterX(), r.CenterY(), 0, 0)));
      EXPECT_GE(r.CenterX(), 0);
      EXPECT_LT(r.CenterX(), FieldWidth);
      EXPECT_GE(r.CenterY(), 0);
      EXPECT_LT(r.CenterY(), FieldHeight);
      largestX = std::max(largestX, r.CenterX());
    }
  }
  EXPECT_GT(largestX, FieldWidth - 20);
}

TEST_F(EngineTest, LargestSquaresStillFitTheField) {
  Settings.Size = 100;
  Settings.Numbers = 100;
  Engine.SeedPopulation();
  for (const TLayout& layout : Engine.Layouts()) {
    for (const TBaseRecht& r : layout) {
      EXPECT_GE(r.Top(), 0);
      EXPECT_LE(r.Bottom(), FieldHeight - 1);
    }
  }
}

TEST_F(EngineTest, TheSameStartSeedsTheSamePopulation) {
  Engine.SeedPopulation();
  const auto first = Engine.Layouts();
  Engine.EmptyLayouts();
  Random.SetState(TRandom::FixedState);
  Engine.SeedPopulation();
  for (int i = 0; i < LayoutCount; ++i) {
    for (std::size_t j = 0; j < first[i].size(); ++j) {
      EXPECT_TRUE(SameGeometry(Engine.Layout(i)[j], first[i][j]));
    }
  }
}

TEST_F(EngineTest, EmptyingLeavesListsEmptyAndUsable) {
  Engine.EmptyLayouts();  // emptying empty lists does nothing
  Engine.SeedPopulation();
  Engine.FindOverlaps();
  Engine.EmptyLayouts();
  Engine.EmptyOverlaps();
  for (int i = 0; i < LayoutCount; ++i) {
    EXPECT_TRUE(Engine.Layout(i).empty());
    EXPECT_TRUE(Engine.Overlaps(i).empty());
  }
  Settings.Numbers = 3;
  Engine.SeedPopulation();
  for (const TLayout& layout : Engine.Layouts()) EXPECT_EQ(layout.size(), 3u);
}
