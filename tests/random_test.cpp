#include "platform/random.h"

#include <gtest/gtest.h>

TEST(Random, FreshGeneratorGivesTheKnownSequence) {
  ResetRandom();
  const int expected[] = {0, 3, 86, 20, 27, 67, 31, 16};
  for (int value : expected) EXPECT_EQ(Random(100), value);
}
