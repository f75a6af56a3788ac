#pragma once

#include <vector>

// The rank tests that compare two settings' run costs, as scipy.stats computes them (Debian's
// python3-scipy 1.10 is their reference in the tests), and Holm's correction for several.

// The Mann–Whitney U test of x against y, two-sided, and the effect size of Vargha and Delaney:
// A = U / (nx ny), the chance that a value of x is larger than one of y, ties counting half.
// Exact where either sample has at most 8 values and no value is tied (scipy's 'auto'), else by
// the normal approximation with the corrections for ties and for continuity.
struct TRankTest {
  double U;  // of x: the pairs in which x is larger, ties counting half
  double P;
  double A;
  bool Exact;
};
TRankTest MannWhitney(const std::vector<double>& x, const std::vector<double>& y);

// The Wilcoxon signed-rank test of the pairs (x[i], y[i]), two-sided, zero differences dropped
// (scipy's zero_method 'wilcox', no continuity correction). Exact where at most 50 pairs are
// left, none differs by zero and no two differences are tied by size; by the normal
// approximation with the correction for ties otherwise. (scipy's 'auto' would call a sample
// with tied differences exact, and cut the tied ranks' halves off; it is asked for the method
// chosen here.)
struct TSignedRankTest {
  int Pairs = 0;  // pairs compared
  int Zeros = 0;  // of them, those that do not differ
  double T = 0;   // the smaller of the two rank sums
  double P = 1;   // 1 where no pair differs
  bool Exact = false;
  double Less = 0.5;  // the share of pairs in which x is less than y, ties counting half
};
TSignedRankTest WilcoxonSignedRank(const std::vector<double>& x, const std::vector<double>& y);

// Holm's step-down adjustment of p-values: the k-th smallest of m multiplied by m - k + 1, none
// above 1, and none below the adjusted one before it; in the order given.
std::vector<double> HolmAdjusted(const std::vector<double>& p);
