/*
 * Places values on a logarithmic axis and back, and chooses its round marks by the room there is:
 * LogTicks settles the factors and the decade step, and LogTickValues lists the numbers they give.
 */
#include "output/plot/scales.h"

#include <algorithm>
#include <cmath>

double TLogScale::Pixel(double value) const {
  if (value <= 0) return FFloor;
  const double share = (std::log10(value) - FLowLog) / (FHighLog - FLowLog);
  const double at = FAtLow + (FAtHigh - FAtLow) * share;
  // Where pixels fall as values rise, floor is the largest pixel allowed, otherwise the smallest.
  return FAtHigh < FAtLow ? std::min(at, FFloor) : std::max(at, FFloor);
}

double TLogScale::ValueAt(double pixel) const {
  const double share = (pixel - FAtLow) / (FAtHigh - FAtLow);
  return std::pow(10.0, FLowLog + share * (FHighLog - FLowLog));
}

TLogTicks LogTicks(double decadePixels, double minGap) {
  // The narrowest gaps, 1 to 2 and 5 to 10, take log10(2) of a decade: 100 pixels a decade leave
  // 30.1.
  if (decadePixels * std::log10(2.0) >= minGap) return {{1, 2, 5}, 1};
  return {{1}, std::max(1, static_cast<int>(std::ceil(minGap / std::max(decadePixels, 1e-9))))};
}

std::vector<long long> LogTickValues(long long first, long long last, const TLogTicks& ticks) {
  std::vector<long long> values;
  int decade = 0;
  for (long long power = 1; power <= last; power *= 10, ++decade) {
    if (decade % ticks.DecadeStep != 0) continue;
    for (const int factor : ticks.Factors) {
      if (factor * power >= first && factor * power <= last) values.push_back(factor * power);
    }
  }
  return values;
}

long long LinearTickStep(long long range, double width, double minGap) {
  long long step = 1;
  for (long long power = 1;; power *= 10) {
    for (const int factor : {1, 2, 5}) {
      step = factor * power;
      if (width * static_cast<double>(step) / static_cast<double>(std::max(range, 1LL)) >= minGap)
        return step;
    }
  }
}
