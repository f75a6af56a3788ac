#include "engine/random.h"

#include <gtest/gtest.h>

TEST(Random, FreshGeneratorGivesTheKnownSequence) {
  ResetRandom();
  const int expected[] = {0, 3, 86, 20, 27, 67, 31, 16};
  for (int value : expected) EXPECT_EQ(Random(100), value);
}

TEST(Random, StaysWithinItsRangeAndReachesBothEnds) {
  ResetRandom();
  for (int k : {1, 2, 3, 7, 201, 580}) {
    bool sawZero = false;
    bool sawTop = false;
    for (int draw = 0; draw < 20000; ++draw) {
      const int value = Random(k);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, k);
      sawZero |= value == 0;
      sawTop |= value == k - 1;
    }
    EXPECT_TRUE(sawZero && sawTop) << "k = " << k;
  }
}

TEST(Random, ResetStartsTheSequenceAgain) {
  ResetRandom();
  const int first = Random(1000);
  Random(1000);
  ResetRandom();
  EXPECT_EQ(RandomState(), 0u);
  EXPECT_EQ(Random(1000), first);
}
