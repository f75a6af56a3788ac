#include "experiment/race.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <set>

#include "experiment/rank_tests.h"
#include "experiment/statistics.h"

namespace {

// The ranks of one block's costs, 1 the least, ties sharing the mean of their ranks; adds each
// group of t ties' t^3 - t to ties.
std::vector<double> BlockRanks(const std::vector<double>& costs, double& ties) {
  std::vector<std::size_t> order(costs.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return costs[a] < costs[b]; });
  std::vector<double> ranks(costs.size());
  for (std::size_t first = 0; first < order.size();) {
    std::size_t last = first;
    while (last + 1 < order.size() && costs[order[last + 1]] == costs[order[first]]) ++last;
    for (std::size_t k = first; k <= last; ++k) {
      ranks[order[k]] = (static_cast<double>(first + last) + 2) / 2;
    }
    const double t = static_cast<double>(last - first + 1);
    ties += t * t * t - t;
    first = last + 1;
  }
  return ranks;
}

}  // namespace

std::vector<std::vector<double>> BlockCosts(const std::vector<std::size_t>& settings,
                                            const std::vector<TRunRecord>& runs, int blocks,
                                            long long budget) {
  std::vector<std::vector<double>> costs(settings.size(),
                                         std::vector<double>(static_cast<std::size_t>(blocks), 0));
  for (const TRunRecord& run : runs) {
    const auto at =
        std::find(settings.begin(), settings.end(), static_cast<std::size_t>(run.Key.Setting));
    if (at != settings.end() && run.Key.Run <= blocks) {
      costs[static_cast<std::size_t>(at - settings.begin())]
           [static_cast<std::size_t>(run.Key.Run - 1)] = RunCost(run, budget);
    }
  }
  return costs;
}

TRace::TRace(std::size_t settings, int blocks) : FAlive(settings), FBlocks(blocks) {
  std::iota(FAlive.begin(), FAlive.end(), 0);
}

bool TRace::InTheRace(std::size_t setting) const {
  return std::find(FAlive.begin(), FAlive.end(), setting) != FAlive.end();
}

bool TRace::Beyond(const TRunKey& key) const {
  if (const auto left = FLeftAfter.find(static_cast<std::size_t>(key.Setting));
      left != FLeftAfter.end()) {
    return key.Run > left->second;
  }
  return FAlive.size() <= 1 && key.Run > FDecided;
}

void TRace::Decide(const std::vector<TRunRecord>& runs, long long budget) {
  std::set<TRunKey> done;
  for (const TRunRecord& run : runs) done.insert(run.Key);
  while (!Over()) {
    const int block = FDecided + 1;
    for (const std::size_t s : FAlive) {
      if (!done.contains({static_cast<int>(s), block})) return;
    }
    FDecided = block;
    if (block < RaceFirstTest) continue;
    TRaceStep step = RaceStep(FAlive, BlockCosts(FAlive, runs, block, budget));
    for (const std::size_t s : step.Dropped) {
      FAlive.erase(std::find(FAlive.begin(), FAlive.end(), s));
      FLeftAfter[s] = block;
    }
    FSteps.push_back(std::move(step));
  }
}

std::string SettingList(const std::vector<std::size_t>& settings) {
  std::string text;
  for (const std::size_t s : settings) {
    if (!text.empty()) text += ' ';
    text += std::to_string(s + 1);
  }
  return text;
}

std::string RankSumList(const TRaceStep& step) {
  std::string text;
  for (const double r : step.RankSums) {
    char sum[32];
    std::snprintf(sum, sizeof sum, "%s%g", text.empty() ? "" : " ", r);
    text += sum;
  }
  return text;
}

std::string RaceCsv(const std::vector<TRaceStep>& steps) {
  std::string csv = "blocks,settings,rank_sums,test,statistic,p_value,bound,dropped\n";
  for (const TRaceStep& step : steps) {
    char figures[96];
    std::snprintf(figures, sizeof figures, ",%s,%.6g,%.6g,%.6g,",
                  step.Friedman ? "friedman" : "wilcoxon", step.Statistic, step.P, step.Bound);
    csv += std::to_string(step.Blocks) + "," + SettingList(step.Settings) + "," +
           RankSumList(step) + figures + SettingList(step.Dropped) + "\n";
  }
  return csv;
}

TRaceStep RaceStep(const std::vector<std::size_t>& settings,
                   const std::vector<std::vector<double>>& costs) {
  TRaceStep step;
  step.Settings = settings;
  const std::size_t k = settings.size();
  const std::size_t blocks = k == 0 ? 0 : costs.front().size();
  step.Blocks = static_cast<int>(blocks);
  step.RankSums.assign(k, 0);
  if (k < 2 || blocks == 0) return step;
  double squares = 0, ties = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    std::vector<double> block(k);
    for (std::size_t i = 0; i < k; ++i) block[i] = costs[i][b];
    const std::vector<double> ranks = BlockRanks(block, ties);
    for (std::size_t i = 0; i < k; ++i) {
      step.RankSums[i] += ranks[i];
      squares += ranks[i] * ranks[i];
    }
  }
  const std::size_t least =
      std::min_element(step.RankSums.begin(), step.RankSums.end()) - step.RankSums.begin();
  if (k == 2) {
    step.Friedman = false;
    const TSignedRankTest test = WilcoxonSignedRank(costs[0], costs[1]);
    step.Statistic = test.T;
    step.P = test.P;
    if (step.P < RaceSignificance && step.RankSums[0] != step.RankSums[1]) {
      step.Dropped.push_back(settings[least == 0 ? 1 : 0]);
    }
    return step;
  }
  const double n = static_cast<double>(blocks);
  const double kk = static_cast<double>(k);
  double sumOfSquaredSums = 0;
  for (const double r : step.RankSums) sumOfSquaredSums += r * r;
  const double correction = 1 - ties / (kk * (kk * kk - 1) * n);
  if (correction <= 0) return step;  // every block all ties: nothing to tell apart
  step.Statistic = (12 / (kk * n * (kk + 1)) * sumOfSquaredSums - 3 * n * (kk + 1)) / correction;
  const boost::math::chi_squared chi(kk - 1);
  step.P = boost::math::cdf(boost::math::complement(chi, std::max(0.0, step.Statistic)));
  if (step.P >= RaceSignificance || blocks < 2) return step;
  const double a = squares;
  const double c = n * kk * (kk + 1) * (kk + 1) / 4;
  const double freedom = (n - 1) * (kk - 1);
  const boost::math::students_t t(freedom);
  const double quantile = boost::math::quantile(t, 1 - RaceSignificance / 2);
  const double inner = 2 * n * (a - c) * (1 - step.Statistic / (n * (kk - 1))) / freedom;
  step.Bound = quantile * std::sqrt(std::max(0.0, inner));
  for (std::size_t i = 0; i < k; ++i) {
    if (step.RankSums[i] - step.RankSums[least] > step.Bound) step.Dropped.push_back(settings[i]);
  }
  return step;
}
