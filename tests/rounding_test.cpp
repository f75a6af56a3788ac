#include "engine/rounding.h"

#include <gtest/gtest.h>

TEST(Round, TiesGoToTheEvenNeighbour) {
  const struct {
    long double value;
    std::int64_t rounded;
  } cases[] = {{30.5L, 30},    {31.5L, 32},    {0.5L, 0},      {1.5L, 2},
               {-0.5L, 0},     {-1.5L, -2},    {60.0161L, 60}, {19.08L, 19},
               {29.4999L, 29}, {30.5001L, 31}, {-2.6L, -3}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.rounded) << static_cast<double>(c.value);
}

TEST(Round, KeepsLargeProductsWhole) { EXPECT_EQ(Round(100.0L * 200 * 200), 4'000'000); }

TEST(Ceil, GivesTheSmallestIntegerNotBelow) {
  const struct {
    long double value;
    int ceiling;
  } cases[] = {{-0.9L, 0}, {-0.15L, 0}, {0.1L, 1}, {1.0L, 1}, {2.85L, 3}, {-1.0L, -1}};
  for (const auto& c : cases) EXPECT_EQ(Ceil(c.value), c.ceiling) << static_cast<double>(c.value);
}
