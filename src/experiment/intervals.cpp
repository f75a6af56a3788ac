#include "experiment/intervals.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <limits>

#include "engine/random.h"
#include "experiment/statistics.h"

TInterval WilsonInterval(int ended, int runs, double confidence) {
  if (runs <= 0) return {0, 1};
  const boost::math::normal standard;
  const double z = boost::math::quantile(standard, 0.5 + 0.5 * confidence);
  const double n = runs;
  const double p = ended / n;
  const double q = 1 - p;
  const double denominator = 2 * (n + z * z);
  const double centre = (2 * n * p + z * z) / denominator;
  const double delta = z / denominator * std::sqrt(4 * n * p * q + z * z);
  return {ended == 0 ? 0.0 : centre - delta, ended == runs ? 1.0 : centre + delta};
}

TInterval ExpectedRunningTimeInterval(const std::vector<TRunLength>& runs, std::uint32_t seed) {
  constexpr double Never = std::numeric_limits<double>::infinity();
  if (runs.empty()) return {Never, Never};
  // The program's own generator: the same seed draws the same resamples on every machine.
  TRandom random;
  random.SetState(seed);
  const int n = static_cast<int>(runs.size());
  std::vector<double> times;
  times.reserve(Resamples);
  for (int b = 0; b < Resamples; ++b) {
    double spent = 0;
    int ended = 0;
    for (int k = 0; k < n; ++k) {
      const TRunLength& run = runs[static_cast<std::size_t>(random.Random(n))];
      spent += run.Generations;
      ended += run.Ended ? 1 : 0;
    }
    times.push_back(ended > 0 ? spent / ended : Never);
  }
  std::sort(times.begin(), times.end());
  return {Quantile(times, 0.025), Quantile(times, 0.975)};
}
