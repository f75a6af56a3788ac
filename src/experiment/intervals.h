#pragma once

#include <cstdint>
#include <vector>

// The 95 % intervals the summary gives its figures.

struct TInterval {
  double Low;
  double High;
};

// Wilson's score interval for ended of runs (without continuity correction, as scipy's
// binomtest(...).proportion_ci(method='wilson')); 0 to 1 without runs.
TInterval WilsonInterval(int ended, int runs, double confidence = 0.95);

// One run as the expected running time reads it: the generations it ran, and whether it ended.
struct TRunLength {
  double Generations;
  bool Ended;
};

// The expected running time's percentile bootstrap interval: Resamples samples of the runs drawn
// with replacement from a generator of the given seed (the same runs give the same interval),
// each resample's expected running time, infinite where none of it ended, and the 2.5th and
// 97.5th percentiles of those, interpolated as Quantile does.
inline constexpr int Resamples = 2000;
inline constexpr std::uint32_t BootstrapSeed = 20261218;
TInterval ExpectedRunningTimeInterval(const std::vector<TRunLength>& runs,
                                      std::uint32_t seed = BootstrapSeed);
