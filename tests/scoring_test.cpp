// Finding overlaps, scoring and ranking layouts.

#include <gtest/gtest.h>

#include <numeric>

#include "engine_fixture.h"

namespace {

// An overlap is expected to carry its four edges only: half sizes and center stay 0, so code that
// needs them must work them out from the edges.
void ExpectEdges(const TBaseRecht& r, int left, int top, int right, int bottom) {
  EXPECT_EQ(r.Left(), left);
  EXPECT_EQ(r.Top(), top);
  EXPECT_EQ(r.Right(), right);
  EXPECT_EQ(r.Bottom(), bottom);
  EXPECT_EQ(r.HalfWidth(), 0);
  EXPECT_EQ(r.HalfHeight(), 0);
  EXPECT_EQ(r.CenterX(), 0);
  EXPECT_EQ(r.CenterY(), 0);
}

}  // namespace

// Pairs come in the order (0, 1), (0, 2), (1, 2). Their overlaps measure 5 x 5, 5 x 10 and 10 x 5,
// and the sum for a layout stands at that layout's own index.
TEST_F(EngineTest, ThreeSquaresGiveThreeOverlapsInPairOrder) {
  Engine.SetLayout(3, {Edges(0, 0, 10, 10), Edges(5, 5, 15, 15), Edges(5, 0, 15, 10)});
  Engine.FindOverlaps();
  ASSERT_EQ(Engine.Overlaps(3).size(), 3u);
  ExpectEdges(Engine.Overlaps(3)[0], 5, 5, 10, 10);  // (0, 1)
  ExpectEdges(Engine.Overlaps(3)[1], 5, 0, 10, 10);  // (0, 2)
  ExpectEdges(Engine.Overlaps(3)[2], 5, 5, 15, 10);  // (1, 2)
  TLayoutScores Sums{};
  Engine.SumOverlapAreas(Sums);
  EXPECT_EQ(Sums[3], 25 + 50 + 50);
}

// A shared edge or corner has no area and is not recorded as an overlap. The thin sliver spans x
// 59 to 60 and y 19 to 120, so 1 x 101 gives 101.
TEST_F(EngineTest, ScoresTable) {
  const struct {
    const char* name;
    TLayout layout;
    std::size_t overlaps;
    int score;
  } cases[] = {
      {"empty layout", {}, 0, 0},
      {"one square", {Rect(50, 50, 10, 10)}, 0, 0},
      {"edges coincide", {Rect(50, 50, 10, 10), Rect(70, 50, 10, 10)}, 0, 0},
      {"corners touch", {Rect(50, 50, 10, 10), Rect(70, 70, 10, 10)}, 0, 0},
      {"same place", {Rect(50, 50, 10, 10), Rect(50, 50, 10, 10)}, 1, 400},
      // Area under three squares counts once for every pair.
      {"three on one spot",
       {Rect(50, 50, 10, 10), Rect(50, 50, 10, 10), Rect(50, 50, 10, 10)},
       3,
       1200},
      {"thin sliver", {Rect(50, 60, 10, 60), Rect(69, 79, 10, 60)}, 1, 101},
      {"points never overlap", {Rect(5, 5, 0, 0), Rect(5, 5, 0, 0)}, 0, 0},
  };
  for (const auto& c : cases) {
    // One engine serves all cases, so the overlaps of the case before are dropped first.
    Engine.EmptyOverlaps();
    Engine.SetLayout(0, c.layout);
    Engine.FindOverlaps();
    TLayoutScores Sums;
    // Starting from -1 shows that a score of 0 was written by the summing and not left over.
    Sums.fill(-1);
    Engine.SumOverlapAreas(Sums);
    EXPECT_EQ(Engine.Overlaps(0).size(), c.overlaps) << c.name;
    EXPECT_EQ(Sums[0], c.score) << c.name;
  }
}

TEST_F(EngineTest, WorstCaseScoreFitsIn32Bits) {
  for (int i = 0; i < LayoutCount; ++i) Engine.SetLayout(i, TLayout(100, Rect(290, 200, 100, 100)));
  Engine.FindOverlaps();
  TLayoutScores Sums{};
  Engine.SumOverlapAreas(Sums);
  // 100 squares on one spot make 100 * 99 / 2 = 4950 pairs of 200 x 200 each: 198,000,000, well
  // below the int limit of 2,147,483,647.
  EXPECT_EQ(Sums[15], 4950 * 40000);
}

TEST(RankLayouts, Table) {
  const struct {
    const char* name;
    std::vector<int> sums;
    std::vector<int> sorted;
    std::vector<int> order;
  } cases[] = {
      {"first of equal best goes first", {7, 3, 3, 9}, {3, 3, 7, 9}, {1, 2, 0, 3}},
      {"already ascending", {1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 2, 3}},
      {"all equal", {5, 5, 5, 5}, {5, 5, 5, 5}, {0, 1, 2, 3}},
      {"descending", {4, 3, 2, 1}, {1, 2, 3, 4}, {3, 2, 1, 0}},
      // Later ties follow the exchanges, not the index: layout 0 is swapped behind layout 1.
      {"later ties by exchange", {8, 8, 1, 9}, {1, 8, 8, 9}, {2, 1, 0, 3}},
  };
  for (const auto& c : cases) {
    TLayoutScores Sums;
    // The slots after the case's values hold 1000, so a sort that runs past the inclusive last
    // index shows up in the final check.
    Sums.fill(1000);
    std::copy(c.sums.begin(), c.sums.end(), Sums.begin());
    TLayoutScores Order;
    std::iota(Order.begin(), Order.end(), 0);
    TPopulation::RankLayouts(Sums, Order, 0, static_cast<int>(c.sums.size()) - 1);
    EXPECT_EQ(std::vector<int>(Sums.begin(), Sums.begin() + c.sums.size()), c.sorted) << c.name;
    EXPECT_EQ(std::vector<int>(Order.begin(), Order.begin() + c.sums.size()), c.order) << c.name;
    EXPECT_EQ(Sums[c.sums.size()], 1000) << c.name << ": sorted past last";
  }
}

TEST(RankLayouts, SortsOnlyBetweenFirstAndLast) {
  TLayoutScores Sums{};
  std::iota(Sums.begin(), Sums.end(), 0);
  std::reverse(Sums.begin(), Sums.end());  // 15, 14, ..., 0
  TLayoutScores Order;
  std::iota(Order.begin(), Order.end(), 0);
  // Slots 2 to 4 hold 13, 12, 11 and become 11, 12, 13. Slot 5 keeps its 10, although that is
  // smaller than all three.
  TPopulation::RankLayouts(Sums, Order, 2, 4);
  EXPECT_EQ(Sums[0], 15);
  EXPECT_EQ(Sums[2], 11);
  EXPECT_EQ(Sums[4], 13);
  EXPECT_EQ(Order[2], 4);
  EXPECT_EQ(Sums[5], 10);
  // With last before first the range is empty; 9 and 8 stand in descending order, so an exchange
  // would be noticed.
  TPopulation::RankLayouts(Sums, Order, 7, 6);  // nothing to do
  EXPECT_EQ(Sums[6], 9);
  EXPECT_EQ(Sums[7], 8);
}
