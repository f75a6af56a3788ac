// The scale each screen gives the window, from what Qt reports of the screens and what the
// user set.

#include "window/fitting_scales.h"

#include <gtest/gtest.h>

namespace {

const QSize Window(784, 420);
const QSize Frame(16, 39);

struct TScaleCase {
  const char* name;
  std::vector<TScreenRoom> screens;
  QString userFactors;
  QString globalFactor;
  QString expected;  // empty: Qt's own scales stand
};

void PrintTo(const TScaleCase& c, std::ostream* out) { *out << c.name; }

class FittingScalesTest : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(FittingScalesTest, GivesTheLargestScaleThatFits) {
  const TScaleCase& c = GetParam();
  EXPECT_EQ(FittingScales({Window, Frame, c.screens, c.userFactors, c.globalFactor}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FittingScalesTest,
    ::testing::Values(
        TScaleCase{"FitsAtOne", {{{1024, 768}, 1}}, "", "", ""},
        TScaleCase{"FitsAtTwo", {{{2048, 1024}, 2}}, "", "", ""},
        TScaleCase{"TooSmallForTwo", {{{1280, 1024}, 2}}, "", "", "1"},
        TScaleCase{"TooSmallEvenForOneIsLeftAlone", {{{640, 480}, 1}}, "", "", ""},
        TScaleCase{"ThreeDownToTwo", {{{2048, 1152}, 3}}, "", "", "2"},
        // 1568 x 840 fits 1600 x 870, but not with the frame's 39 pixels below it.
        TScaleCase{"TheFrameCounts", {{{1600, 870}, 2}}, "", "", "1"},
        TScaleCase{"TheFrameFitsExactly", {{{1584, 879}, 2}}, "", "", ""},
        TScaleCase{"TwoScreensOneTooSmall", {{{3840, 2160}, 2}, {{1280, 1024}, 2}}, "", "", "2;1"},
        TScaleCase{"TwoScreensBothFit", {{{1920, 1080}, 1}, {{3840, 2160}, 2}}, "", "", ""},
        TScaleCase{"TheUsersFactorsStand", {{{1280, 1024}, 2}}, "2", "", ""},
        TScaleCase{"TheUsersNamedFactorsStand", {{{1280, 1024}, 2}}, "HDMI-1=2", "", ""},
        TScaleCase{"FactorsQtCannotReadCountAsUnset", {{{800, 600}, 2}}, "abc", "", "1"},
        TScaleCase{"AZeroFactorCountsAsUnset", {{{800, 600}, 2}}, "0", "", "1"},
        TScaleCase{"ANegativeFactorCountsAsUnset", {{{800, 600}, 2}}, "-1", "", "1"},
        TScaleCase{"OneUsableFactorIsTaken", {{{800, 600}, 2}}, "abc;2", "", ""},
        TScaleCase{"DividedByTheGlobalFactor", {{{1280, 1024}, 2}}, "", "2", "0.5"},
        TScaleCase{"AGlobalFactorQtCannotReadIsOne", {{{1280, 1024}, 2}}, "", "x", "1"}),
    [](const ::testing::TestParamInfo<TScaleCase>& info) { return info.param.name; });

TEST(QtTakesScreenFactors, ReadsAsQtDoes) {
  EXPECT_TRUE(QtTakesScreenFactors("1.5"));
  EXPECT_TRUE(QtTakesScreenFactors("1;2"));
  EXPECT_TRUE(QtTakesScreenFactors("eDP-1=1.25;HDMI-1=2"));
  EXPECT_FALSE(QtTakesScreenFactors(""));
  EXPECT_FALSE(QtTakesScreenFactors("abc"));
  EXPECT_FALSE(QtTakesScreenFactors("0;-1"));
  EXPECT_FALSE(QtTakesScreenFactors("eDP-1=none"));
}

}  // namespace
