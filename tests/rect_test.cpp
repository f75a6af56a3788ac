#include "engine/rect.h"

#include <gtest/gtest.h>

TEST(IntersectRect, Table) {
  const struct {
    const char* name;
    TRect a;
    TRect b;
    bool intersects;
    TRect result;
  } cases[] = {
      {"right edge on left edge", {0, 0, 20, 20}, {20, 0, 40, 20}, false, {}},
      {"bottom edge on top edge", {0, 0, 20, 20}, {0, 20, 20, 40}, false, {}},
      {"corners touch", {0, 0, 20, 20}, {20, 20, 40, 40}, false, {}},
      {"disjoint", {0, 0, 10, 10}, {30, 30, 40, 40}, false, {}},
      {"one pixel shared", {0, 0, 20, 20}, {19, 19, 40, 40}, true, {19, 19, 20, 20}},
      {"partial", {0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}},
      {"contained", {0, 0, 100, 100}, {10, 20, 30, 40}, true, {10, 20, 30, 40}},
      {"identical", {3, 4, 5, 6}, {3, 4, 5, 6}, true, {3, 4, 5, 6}},
      {"crossing bars", {0, 10, 100, 20}, {40, 0, 50, 100}, true, {40, 10, 50, 20}},
      {"zero width inside another", {5, 0, 5, 20}, {0, 0, 20, 20}, false, {}},
  };
  for (const auto& c : cases) {
    TRect result{-1, -1, -1, -1};
    EXPECT_EQ(IntersectRect(result, c.a, c.b), c.intersects) << c.name;
    EXPECT_TRUE(result == c.result) << c.name;
    TRect swapped;
    EXPECT_EQ(IntersectRect(swapped, c.b, c.a), c.intersects) << c.name << " (swapped)";
    EXPECT_TRUE(swapped == c.result) << c.name << " (swapped)";
  }
}
