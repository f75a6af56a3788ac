#include "experiment/rank_tests.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <numeric>

namespace {

// Twice the normal distribution's upper tail beyond |z|, at most 1.
double TwoSidedNormal(double z) {
  const boost::math::normal standard;
  return std::min(1.0, 2 * boost::math::cdf(boost::math::complement(standard, std::abs(z))));
}

// The ranks of values (1-based, ties sharing the mean of their ranks), and the sum of t^3 - t
// over each group of t tied values.
struct TRanks {
  std::vector<double> Of;
  double TieTerm = 0;
  bool Tied = false;
};
TRanks RanksOf(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  TRanks ranks;
  ranks.Of.resize(values.size());
  for (std::size_t first = 0; first < order.size();) {
    std::size_t last = first;
    while (last + 1 < order.size() && values[order[last + 1]] == values[order[first]]) ++last;
    const double rank = (static_cast<double>(first + last) + 2) / 2;
    for (std::size_t k = first; k <= last; ++k) ranks.Of[order[k]] = rank;
    const double t = static_cast<double>(last - first + 1);
    ranks.TieTerm += t * t * t - t;
    ranks.Tied = ranks.Tied || last > first;
    first = last + 1;
  }
  return ranks;
}

// P(U >= u) for U, the Mann–Whitney statistic of samples of m and n values without ties: the
// share of the C(m+n, m) orders in which the first sample's pairs above the second's are u or
// more, counted by the recursion f(m, n, k) = f(m - 1, n, k - n) + f(m, n - 1, k).
double MannWhitneyUpperTail(int m, int n, int u) {
  const int most = m * n;
  // counts[j][k]: orders of j values of the first sample and the current n' of the second.
  std::vector<std::vector<double>> counts(static_cast<std::size_t>(m) + 1);
  for (int j = 0; j <= m; ++j) counts[static_cast<std::size_t>(j)].assign(most + 1, 0);
  for (int j = 0; j <= m; ++j) counts[static_cast<std::size_t>(j)][0] = 1;  // n' = 0
  for (int second = 1; second <= n; ++second) {
    // f(j, second, k) = f(j - 1, second, k - second) + f(j, second - 1, k), j ascending.
    for (int j = 1; j <= m; ++j) {
      std::vector<double>& row = counts[static_cast<std::size_t>(j)];
      const std::vector<double>& fewer = counts[static_cast<std::size_t>(j) - 1];
      for (int k = most; k >= 0; --k) {
        row[static_cast<std::size_t>(k)] +=
            k >= second ? fewer[static_cast<std::size_t>(k - second)] : 0;
      }
    }
  }
  const std::vector<double>& all = counts[static_cast<std::size_t>(m)];
  const double total = std::accumulate(all.begin(), all.end(), 0.0);
  double tail = 0;
  for (int k = std::max(u, 0); k <= most; ++k) tail += all[static_cast<std::size_t>(k)];
  return tail / total;
}

// The distribution of the signed-rank sum of n untied ranks: counts[k] subsets of 1..n sum to k.
std::vector<double> SignedRankCounts(int n) {
  const int most = n * (n + 1) / 2;
  std::vector<double> counts(static_cast<std::size_t>(most) + 1, 0);
  counts[0] = 1;
  for (int rank = 1; rank <= n; ++rank) {
    for (int k = most; k >= rank; --k) {
      counts[static_cast<std::size_t>(k)] += counts[static_cast<std::size_t>(k - rank)];
    }
  }
  return counts;
}

}  // namespace

TRankTest MannWhitney(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<double> pooled = x;
  pooled.insert(pooled.end(), y.begin(), y.end());
  const TRanks ranks = RanksOf(pooled);
  const double nx = static_cast<double>(x.size());
  const double ny = static_cast<double>(y.size());
  double rankSumX = 0;
  for (std::size_t k = 0; k < x.size(); ++k) rankSumX += ranks.Of[k];
  const double u = rankSumX - nx * (nx + 1) / 2;
  const double larger = std::max(u, nx * ny - u);
  if ((x.size() <= 8 || y.size() <= 8) && !ranks.Tied && !x.empty() && !y.empty()) {
    // The distribution is the same with the samples swapped: the smaller one recurses.
    const int fewer = static_cast<int>(std::min(x.size(), y.size()));
    const int more = static_cast<int>(std::max(x.size(), y.size()));
    const double p = 2 * MannWhitneyUpperTail(fewer, more, static_cast<int>(larger));
    return {u, std::min(1.0, p), u / (nx * ny), true};
  }
  const double n = nx + ny;
  const double spread = std::sqrt(nx * ny / 12 * ((n + 1) - ranks.TieTerm / (n * (n - 1))));
  const double p = spread > 0 ? TwoSidedNormal((larger - nx * ny / 2 - 0.5) / spread) : 1;
  return {u, p, u / (nx * ny), false};
}

TSignedRankTest WilcoxonSignedRank(const std::vector<double>& x, const std::vector<double>& y) {
  TSignedRankTest test;
  std::vector<double> differences, sizes;
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
    ++test.Pairs;
    const double d = x[i] - y[i];
    if (d == 0) {
      ++test.Zeros;
      continue;
    }
    differences.push_back(d);
    sizes.push_back(std::abs(d));
  }
  if (test.Pairs == 0) return test;
  const double less = static_cast<double>(
      std::count_if(differences.begin(), differences.end(), [](double d) { return d < 0; }));
  test.Less = (less + 0.5 * test.Zeros) / test.Pairs;
  if (differences.empty()) return test;
  const TRanks ranks = RanksOf(sizes);
  double plus = 0, minus = 0;
  for (std::size_t k = 0; k < differences.size(); ++k) {
    (differences[k] > 0 ? plus : minus) += ranks.Of[k];
  }
  test.T = std::min(plus, minus);
  const int n = static_cast<int>(differences.size());
  test.Exact = n <= 50 && test.Zeros == 0 && !ranks.Tied;
  if (test.Exact) {
    // Twice the lesser tail at the positive rank sum, as it lies; 1 at the centre.
    const std::vector<double> counts = SignedRankCounts(n);
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    const auto at = static_cast<std::size_t>(plus);
    if (at == (counts.size() - 1) / 2) {
      test.P = 1;
    } else {
      const double below = std::accumulate(counts.begin(), counts.begin() + at + 1, 0.0);
      const double above = std::accumulate(counts.begin() + at, counts.end(), 0.0);
      test.P = std::min(1.0, 2 * std::min(below, above) / total);
    }
    return test;
  }
  const double count = n;
  const double mean = count * (count + 1) / 4;
  const double variance = (count * (count + 1) * (2 * count + 1) - ranks.TieTerm / 2) / 24;
  test.P = variance > 0 ? TwoSidedNormal((test.T - mean) / std::sqrt(variance)) : 1;
  return test;
}

std::vector<double> HolmAdjusted(const std::vector<double>& p) {
  std::vector<std::size_t> order(p.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  std::vector<double> adjusted(p.size());
  double highest = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    highest = std::max(highest, std::min(1.0, p[order[k]] * static_cast<double>(p.size() - k)));
    adjusted[order[k]] = highest;
  }
  return adjusted;
}
