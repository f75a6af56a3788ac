// The statistics' functions on numbers given on standard input, for a test that holds them
// against scipy: a line a case, "wilcoxon X... | Y...", "mannwhitney X... | Y...",
// "wilson K N", "holm P...", "bootstrap G:E..." (generations and 1 or 0 for ended, the runs in
// order); a line of results a case.

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "experiment/intervals.h"
#include "experiment/rank_tests.h"

namespace {

void Samples(std::istringstream& line, std::vector<double>& x, std::vector<double>& y) {
  std::vector<double>* into = &x;
  for (std::string word; line >> word;) {
    if (word == "|") {
      into = &y;
    } else {
      into->push_back(std::stod(word));
    }
  }
}

}  // namespace

int main() {
  for (std::string text; std::getline(std::cin, text);) {
    std::istringstream line(text);
    std::string kind;
    line >> kind;
    if (kind == "wilcoxon") {
      std::vector<double> x, y;
      Samples(line, x, y);
      const TSignedRankTest t = WilcoxonSignedRank(x, y);
      std::printf("%.17g %.17g %d %d %d %.17g\n", t.T, t.P, t.Exact ? 1 : 0, t.Pairs, t.Zeros,
                  t.Less);
    } else if (kind == "mannwhitney") {
      std::vector<double> x, y;
      Samples(line, x, y);
      const TRankTest t = MannWhitney(x, y);
      std::printf("%.17g %.17g %d %.17g\n", t.U, t.P, t.Exact ? 1 : 0, t.A);
    } else if (kind == "wilson") {
      int k = 0, n = 0;
      line >> k >> n;
      const TInterval i = WilsonInterval(k, n);
      std::printf("%.17g %.17g\n", i.Low, i.High);
    } else if (kind == "holm") {
      std::vector<double> p;
      for (double v; line >> v;) p.push_back(v);
      for (const double a : HolmAdjusted(p)) std::printf("%.17g ", a);
      std::printf("\n");
    } else if (kind == "bootstrap") {
      std::vector<TRunLength> runs;
      for (std::string word; line >> word;) {
        const auto colon = word.find(':');
        runs.push_back({std::stod(word.substr(0, colon)), word.substr(colon + 1) == "1"});
      }
      const TInterval i = ExpectedRunningTimeInterval(runs);
      std::printf("%.17g %.17g\n", i.Low, i.High);
    }
    std::fflush(stdout);
  }
  return 0;
}
