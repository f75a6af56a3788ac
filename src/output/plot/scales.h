#pragma once

#include <vector>

// Where a value lies along a plot's axis, in pixels, and the round values the axis marks.

// Values from Low to High onto the pixels from AtLow to AtHigh, in a straight line.
class TLinearScale {
 public:
  TLinearScale(double low, double high, double atLow, double atHigh)
      : FLow(low), FHigh(high), FAtLow(atLow), FAtHigh(atHigh) {}
  double Pixel(double value) const {
    return FAtLow + (FAtHigh - FAtLow) * ((value - FLow) / (FHigh - FLow));
  }
  double ValueAt(double pixel) const { return FLow + Share(pixel) * (FHigh - FLow); }

 private:
  double Share(double pixel) const { return (pixel - FAtLow) / (FAtHigh - FAtLow); }
  double FLow, FHigh, FAtLow, FAtHigh;
};

// Values whose logarithms run from lowLog to highLog onto the pixels from AtLow to AtHigh. A
// logarithmic axis cannot reach 0: values of 0 or less lie at floor, which lies at or beyond
// AtLow, and no value lies beyond floor.
class TLogScale {
 public:
  TLogScale(double lowLog, double highLog, double atLow, double atHigh, double floor)
      : FLowLog(lowLog), FHighLog(highLog), FAtLow(atLow), FAtHigh(atHigh), FFloor(floor) {}
  double Pixel(double value) const;
  double ValueAt(double pixel) const;

 private:
  double FLowLog, FHighLog, FAtLow, FAtHigh, FFloor;
};

// The factors of the round numbers a logarithmic axis marks: 1, 2 and 5, or 1 only, every
// DecadeStep decades.
struct TLogTicks {
  std::vector<int> Factors;
  int DecadeStep = 1;
  static TLogTicks Decades() { return {{1}, 1}; }
};
// The ticks for an axis whose decade spans decadePixels, so that marks stand at least minGap
// apart.
TLogTicks LogTicks(double decadePixels, double minGap);
// The round numbers from first to last a logarithmic axis marks.
std::vector<long long> LogTickValues(long long first, long long last, const TLogTicks& ticks);
// A step of 1, 2 or 5 times a power of ten that puts the ticks of a linear axis spanning range
// over width pixels at least minGap apart.
long long LinearTickStep(long long range, double width, double minGap);
