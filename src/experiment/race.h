#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "experiment/run_record.h"

#include <vector>

// A race among settings, as the field's automatic configurators run one (F-race): the settings
// still in it run block by block, run r of each from the same start state, and after each block
// from the fifth on the blocks' costs decide which settings are worse than the best beyond
// chance, and leave the race.

inline constexpr int RaceFirstTest = 5;  // blocks before the first test
inline constexpr double RaceSignificance = 0.05;

struct TRaceStep {
  int Blocks = 0;
  std::vector<std::size_t> Settings;  // those in the race, in the plan's order
  std::vector<double> RankSums;       // of each over the blocks, ranked within each block
  bool Friedman = true;               // else the signed-rank test of the last two
  double Statistic = 0;               // Friedman's, tie-corrected, or the signed-rank test's T
  double P = 1;
  // Conover's bound on a difference of rank sums beyond chance, where Friedman's test rejects;
  // 0 otherwise.
  double Bound = 0;
  std::vector<std::size_t> Dropped;
};

// The step after the blocks whose costs are given: costs[i][b], setting Settings[i] in block b,
// every setting in every block. Friedman's test over the blocks (as scipy's friedmanchisquare,
// its statistic corrected for ties); where it rejects at RaceSignificance, each setting whose
// rank sum exceeds the least by more than Conover's bound
//   t(1 - a/2, (b-1)(k-1)) sqrt(2 b (A - C) (1 - T / (b (k-1))) / ((b-1)(k-1))),
// A the sum of the squared ranks, C = b k (k+1)^2 / 4, T Friedman's statistic, leaves. Of two
// settings, the signed-rank test decides, and the one of the larger rank sum leaves.
TRaceStep RaceStep(const std::vector<std::size_t>& settings,
                   const std::vector<std::vector<double>>& costs);

// The costs RaceStep takes: of each setting given, in blocks 1 to blocks, from the runs done.
std::vector<std::vector<double>> BlockCosts(const std::vector<std::size_t>& settings,
                                            const std::vector<TRunRecord>& runs, int blocks,
                                            long long budget);

// A race under way: the settings still in it, the steps taken, and where each setting that left
// left. It decides a block once every setting in the race has run it, whoever runs the runs and
// in whatever order they finish (lurdan-experiment block by block, the window's comparison on
// every core at once).
class TRace {
 public:
  TRace(std::size_t settings, int blocks);

  // Takes the steps of every block, from the next undecided one on, that every setting in the
  // race has run; the costs reckoned with budget.
  void Decide(const std::vector<TRunRecord>& runs, long long budget);
  // One setting left, or every block decided.
  bool Over() const { return FAlive.size() <= 1 || FDecided >= FBlocks; }
  bool InTheRace(std::size_t setting) const;
  // Whether a run lies beyond the race: of a setting after the block it left after, or of any
  // once one setting is left. lurdan-experiment --race never runs those.
  bool Beyond(const TRunKey& key) const;

  const std::vector<std::size_t>& Alive() const { return FAlive; }
  const std::vector<TRaceStep>& Steps() const { return FSteps; }
  const std::map<std::size_t, int>& LeftAfter() const { return FLeftAfter; }
  int Decided() const { return FDecided; }

 private:
  std::vector<std::size_t> FAlive;
  std::vector<TRaceStep> FSteps;
  std::map<std::size_t, int> FLeftAfter;  // each setting that left, and the block it left after
  int FBlocks;
  int FDecided = 0;  // the blocks the race has looked at
};

// race.csv: a row a step, the settings numbered from 1 and listed with spaces: "blocks,settings,
// rank_sums,test,statistic,p_value,bound,dropped".
std::string RaceCsv(const std::vector<TRaceStep>& steps);
// The settings, numbered from 1, with spaces between: "1 3 4".
std::string SettingList(const std::vector<std::size_t>& settings);
// A step's rank sums, with spaces between.
std::string RankSumList(const TRaceStep& step);
