#pragma once

#include <map>
#include <string>
#include <vector>

#include "experiment/plan.h"
#include "experiment/run_record.h"

// The runs judged at several targets and at several generations, as the field's benchmarking
// platforms do, from the courses the experiment keeps: no run runs again.

// Per setting and target score: how many runs reached it (a best score at or below it), and the
// expected running time to it (every generation run until a run reached it, or all of a run
// that never did, over the runs that reached it; infinite where none did).
struct TTargetRow {
  std::size_t Setting;
  long long Target;
  int Runs;
  int Reached;
  double ExpectedRunningTime;
};
std::vector<TTargetRow> TargetRows(const TExperimentPlan& plan,
                                   const std::vector<TRunRecord>& records,
                                   const std::map<TRunKey, TRunCourse>& courses,
                                   const std::vector<long long>& targets);

// The decades from the median best score of the runs' first generation down to the score runs
// end at, and that: 100000, 10000, 1000, 100 at the defaults.
std::vector<long long> DefaultTargets(const std::map<TRunKey, TRunCourse>& courses, int stop);

// Per setting and generation: the quartiles of the runs' best scores by then (a run that ended
// before keeps its last best).
struct TAtRow {
  std::size_t Setting;
  long long Generation;
  int Runs;
  double Q1, Median, Q3;
};
std::vector<TAtRow> AtRows(const TExperimentPlan& plan, const std::vector<TRunRecord>& records,
                           const std::map<TRunKey, TRunCourse>& courses,
                           const std::vector<long long>& generations);

// The decades from 10 up to the budget, and the budget.
std::vector<long long> DefaultGenerations(long long budget);

// targets.csv and scores-at.csv, and their tables as the program prints them, in German as
// its summary's table.
std::string TargetsCsv(const std::vector<TTargetRow>& rows);
std::string AtCsv(const std::vector<TAtRow>& rows);
std::string TargetsTable(const std::vector<TTargetRow>& rows);
std::string AtTable(const std::vector<TAtRow>& rows);
