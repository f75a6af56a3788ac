// The experiment's parts: the order its runs go in and how shards slice it, the files it keeps
// and reads back, and the statistics' rules that no reference sees (runs that never ended).

#include <gtest/gtest.h>
#include <poll.h>
#include <QRegularExpression>
#include <QString>

#include <chrono>

#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <variant>

#include "experiment/comparison.h"
#include "experiment/plan.h"
#include "experiment/run_pool.h"
#include "experiment/run_record.h"
#include "experiment/statistics.h"
#include "experiment/summary.h"

namespace {

TExperimentPlan ThreeSettings() {
  TExperimentPlan plan;
  plan.Mutate = {0, 1, 5};
  plan.Runs = 4;
  plan.Budget = 2000;
  return plan;
}

TEST(ExperimentPlan, RunsGoInterleavedSoThatAStoppedExperimentIsBalanced) {
  const std::vector<TRunKey> order = RunOrder(ThreeSettings());
  ASSERT_EQ(order.size(), 12u);
  for (std::size_t done = 1; done <= order.size(); ++done) {
    int perSetting[3] = {};
    for (std::size_t k = 0; k < done; ++k) ++perSetting[order[k].Setting];
    const auto [least, most] = std::minmax_element(std::begin(perSetting), std::end(perSetting));
    EXPECT_LE(*most - *least, 1) << "after " << done << " runs";
  }
}

TEST(ExperimentPlan, ShardsTakeEveryRunOnce) {
  for (const int count : {1, 2, 5, 12, 13}) {
    std::multiset<TRunKey> taken;
    for (int k = 1; k <= count; ++k) {
      for (const TRunKey& key : RunOrder(ThreeSettings(), {k, count})) taken.insert(key);
    }
    const std::vector<TRunKey> whole = RunOrder(ThreeSettings());
    EXPECT_EQ(taken, std::multiset<TRunKey>(whole.begin(), whole.end())) << count << " shards";
  }
}

TEST(ExperimentPlan, EverySettingStartsRunRFromTheSameState) {
  TExperimentPlan plan = ThreeSettings();
  plan.StartState = 4'000'000'000u;
  EXPECT_EQ(plan.StartStateOf(1), 4'000'000'000u);
  // The steps wrap round 2^32 and stay apart.
  std::set<std::uint32_t> states;
  for (int run = 1; run <= 1000; ++run) states.insert(plan.StartStateOf(run));
  EXPECT_EQ(states.size(), 1000u);
  EXPECT_EQ(plan.StartStateOf(2), static_cast<std::uint32_t>(4'000'000'000u + 2654435769u));
}

TEST(ExperimentPlan, ItsTextGivesItBackAndNothingElseIsOne) {
  TExperimentPlan plan = ThreeSettings();
  plan.Numbers = {1, 100};
  plan.StartState = 4294967295u;
  const std::optional<TExperimentPlan> back = TExperimentPlan::FromText(plan.Text());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text(), plan.Text());
  for (const std::string& broken :
       {std::string(), plan.Text().substr(0, 40), plan.Text() + "more\n",
        "lurdan-experiment 2\n" + plan.Text().substr(plan.Text().find('\n') + 1)}) {
    EXPECT_FALSE(TExperimentPlan::FromText(broken)) << broken;
  }
}

// A target other than the program's is part of the plan's text; the program's own is left out,
// so that the plans written before it was one read as they were.
TEST(ExperimentPlan, ATargetIsPartOfThePlanOnlyWhereItIsNotTheProgramsOwn) {
  TExperimentPlan plan;
  EXPECT_EQ(plan.Text().find("target"), std::string::npos);
  plan.Target = 1000;
  ASSERT_NE(plan.Text().find("\nbudget 100000\ntarget 1000\nstart-state"), std::string::npos)
      << plan.Text();
  const std::optional<TExperimentPlan> back = TExperimentPlan::FromText(plan.Text());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Target, 1000);
  TExperimentPlan other;
  other.Target = 100;
  std::string written = other.Text();
  written.insert(written.find("start-state"), "target 100\n");
  EXPECT_FALSE(TExperimentPlan::FromText(written)) << "the program's own target is never written";
  plan.Target = -1;
  EXPECT_EQ(plan.Problem(), "target -1: outside 0 to 2000000000");
}

TEST(ExperimentPlan, SettingsListedOneByOneAreRunAsListedAndReadBack) {
  TExperimentPlan plan;
  plan.Listed = {{15, 61, 1, 0}, {20, 40, 1, 1}, {15, 40, 3, 0}};
  // Not the eight combinations of their values: the three, in their order.
  EXPECT_EQ(plan.Settings(), plan.Listed);
  EXPECT_EQ(plan.Problem(), "");
  EXPECT_EQ(RunOrder(plan).size(), 3u * 30u);
  const std::optional<TExperimentPlan> back = TExperimentPlan::FromText(plan.Text());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Settings(), plan.Listed);
  EXPECT_EQ(back->Text(), plan.Text());
  EXPECT_NE(plan.Text().find("\nsetting 15,61,0,1\nsetting 20,40,1,1\nsetting 15,40,0,3\nruns"),
            std::string::npos)
      << plan.Text();
  const std::string text = plan.Text();
  for (const std::string& broken :
       {text.substr(0, text.find("runs")) + "numbers 1\n" + text.substr(text.find("runs")),
        std::string(text).replace(text.find("15,40,0,3"), 9, "15,40,0")}) {
    EXPECT_FALSE(TExperimentPlan::FromText(broken)) << broken;
  }
  const auto with = [](std::vector<TRunSettings> listed) {
    TExperimentPlan p;
    p.Listed = std::move(listed);
    return p.Problem();
  };
  EXPECT_EQ(with({{15, 61, 1, 1}, {15, 61, 1, 1}}), "setting 15,61,1,1 is listed twice");
  EXPECT_EQ(with({{15, 61, 1, 51}}), "setting 15,61,51,1: mutate 51: outside 0 to 50");
  EXPECT_EQ(with({{0, 61, 1, 1}}), "setting 0,61,1,1: numbers 0: outside 1 to 100");
  EXPECT_EQ(with(std::vector<TRunSettings>(101, TRunSettings{15, 61, 1, 1})),
            "setting 15,61,1,1 is listed twice");
}

TEST(RunRecords, RunsCsvIsReadBackAndAnyRowThatDoesNotFitIsRefused) {
  const TExperimentPlan plan = ThreeSettings();
  const std::atomic<bool> goOn{false};
  std::vector<TRunRecord> records;
  for (const TRunKey& key : RunOrder(plan)) {
    records.push_back(RunOne(plan, plan.Settings()[key.Setting], key, goOn)->Record);
  }
  const std::string csv = RunsCsv(records);
  const auto back = ReadRunsCsv(csv, plan);
  ASSERT_TRUE(std::holds_alternative<std::vector<TRunRecord>>(back));
  EXPECT_EQ(RunsCsv(std::get<std::vector<TRunRecord>>(back)), csv);

  // Each a row of setting 2, run 1, as it must not be.
  const std::string header = csv.substr(0, csv.find('\n') + 1);
  for (const char* row : {
           "2,15,61,1,1,1,0,0,2000,5000,0,0.1",    // fine, but for the next: the start state
           "2,15,61,1,1,1,7,0,2000,5000,0,0.1",    // another start state
           "2,15,61,2,1,1,0,0,2000,5000,0,0.1",    // not setting 2's sliders
           "4,15,61,1,1,1,0,0,2000,5000,0,0.1",    // no setting 4
           "2,15,61,1,1,5,0,0,2000,5000,0,0.1",    // no run 5
           "2,15,61,1,1,1,0,0,1500,5000,0,0.1",    // unfinished before the budget
           "2,15,61,1,1,1,0,1,1500,5000,0,0.1",    // ended above 100
           "2,15,61,1,1,1,0,0,2000,5000,0",        // a field short
           "2,15,61,1,1,1,0,0,2000,5000,0,0.1,9",  // a field more
       }) {
    const std::string text = header + row + "\n";
    EXPECT_EQ(std::holds_alternative<std::vector<TRunRecord>>(ReadRunsCsv(text, plan)),
              row == std::string("2,15,61,1,1,1,0,0,2000,5000,0,0.1"))
        << row;
  }
  const auto twice = ReadRunsCsv(header +
                                     "2,15,61,1,1,1,0,0,2000,5000,0,0.1\n"
                                     "2,15,61,1,1,1,0,0,2000,5000,0,0.2\n",
                                 plan);
  ASSERT_TRUE(std::holds_alternative<std::string>(twice));
  EXPECT_EQ(std::get<std::string>(twice), "setting 2 run 1 is there twice");
}

// A row is checked as far as it can be: scores its setting cannot have, and seconds that are
// no time, are refused with the row and why.
TEST(RunRecords, ScoresASettingCannotHaveAndSecondsThatAreNoTimeAreRefused) {
  TExperimentPlan plan;
  plan.Size = {100};  // 15 squares of 200 by 200 overlap by at least 368000 - rounding
  plan.Runs = 1;
  plan.Budget = 10;
  const std::atomic<bool> goOn{false};
  const TRunRecord run = RunOne(plan, plan.Settings()[0], {0, 1}, goOn)->Record;
  const std::string csv = RunsCsv({run});
  const std::string header = csv.substr(0, csv.find('\n') + 1);
  ASSERT_TRUE(std::holds_alternative<std::vector<TRunRecord>>(ReadRunsCsv(csv, plan)));
  const std::string least = std::to_string(run.LeastScore);
  const std::string start = "1,15,100,1,1,1,0,0,10,";
  const struct {
    std::string row;
    std::string why;
  } cases[] = {
      {start + std::to_string(run.LeastScore - 1) + "," + least + ",0.1",
       "row 1: best_score " + std::to_string(run.LeastScore - 1) +
           " is below the least score its setting can have"},
      {start + std::to_string(run.BestScore) + ",5,0.1",
       "row 1: least_score 5 is not its setting's " + least},
      {start + std::to_string(run.BestScore) + "," + least + ",nan",
       "row 1: the seconds 'nan' are no finite number of 0 or more"},
      {start + std::to_string(run.BestScore) + "," + least + ",inf",
       "row 1: the seconds 'inf' are no finite number of 0 or more"},
      {start + std::to_string(run.BestScore) + "," + least + ",-1",
       "row 1: the seconds '-1' are no finite number of 0 or more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const auto read = ReadRunsCsv(header + c.row + "\n", plan);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), c.why);
  }
}

// A plan the programs would not run is none, whatever writes it: a value out of its slider's
// range or listed twice, runs or a budget out of range, or more settings or runs in all than an
// experiment may have (counted without making them).
TEST(ExperimentPlan, APlanOutOfRangeOrTooLargeSaysWhy) {
  const auto with = [](auto change) {
    TExperimentPlan plan;
    change(plan);
    return plan.Problem();
  };
  EXPECT_EQ(with([](TExperimentPlan&) {}), "");
  EXPECT_EQ(with([](TExperimentPlan& p) { p.Size = {100000}; }), "size 100000: outside 0 to 100");
  EXPECT_EQ(with([](TExperimentPlan& p) { p.Numbers = {-5}; }), "numbers -5: outside 1 to 100");
  EXPECT_EQ(with([](TExperimentPlan& p) { p.Variation = {0}; }), "variation 0: outside 1 to 100");
  EXPECT_EQ(with([](TExperimentPlan& p) { p.Mutate = {1, 1}; }), "mutate: 1 is listed twice");
  EXPECT_EQ(with([](TExperimentPlan& p) { p.Mutate = {}; }), "mutate: no value");
  EXPECT_EQ(with([](TExperimentPlan& p) { p.Runs = 0; }), "runs 0: outside 1 to 1000000");
  EXPECT_EQ(with([](TExperimentPlan& p) { p.Budget = 0; }), "budget 0: outside 1 to 1000000000");
  const auto upTo = [](int n) {
    std::vector<int> values;
    for (int v = 1; v <= n; ++v) values.push_back(v);
    return values;
  };
  EXPECT_EQ(with([&](TExperimentPlan& p) { p.Numbers = upTo(10), p.Variation = upTo(10); }), "");
  EXPECT_EQ(with([&](TExperimentPlan& p) { p.Numbers = upTo(10), p.Variation = upTo(11); }),
            "110 settings, more than the 100 an experiment may have");
  EXPECT_EQ(with([&](TExperimentPlan& p) {
              p.Numbers = upTo(10), p.Variation = upTo(10), p.Runs = 10'000;
            }),
            "");
  EXPECT_EQ(with([&](TExperimentPlan& p) {
              p.Numbers = upTo(10), p.Variation = upTo(10), p.Runs = 10'001;
            }),
            "1000100 runs in all, more than the 1000000 an experiment may have");
  // The plan: 21 sizes, 11 rates, 10 counts, 10 variations, a million runs each.
  EXPECT_EQ(with([&](TExperimentPlan& p) {
              p.Size = upTo(20), p.Size.push_back(0), p.Mutate = upTo(10), p.Mutate.push_back(0);
              p.Numbers = upTo(10), p.Variation = upTo(10), p.Runs = 1'000'000;
            }),
            "23100 settings, more than the 100 an experiment may have");
}

TEST(RunRecords, ACourseFileMustEndAsItsRunDid) {
  TRunRecord run{};
  run.Generations = 40;
  run.BestScore = 300;
  EXPECT_TRUE(ReadCourseCsv("generation,score\n1,900\n7,300\n40,300\n", run));
  EXPECT_TRUE(ReadCourseCsv("generation,score\n1,900\n40,300\n", run));
  for (const char* broken : {"generation,score\n1,900\n7,300\n",                 // stops short
                             "generation,score\n1,900\n7,300\n40,200\n",         // another best
                             "generation,score\n1,900\n7,300\n9,300\n40,300\n",  // a repeat inside
                             "generation,score\n7,300\n1,900\n40,300\n",         // out of order
                             "generation,score\n1,900\n7,1000\n40,300\n",        // a rise
                             "generation,score\n", "1,900\n40,300\n"}) {
    EXPECT_FALSE(ReadCourseCsv(broken, run)) << broken;
  }
  // As this program writes them, with the spreads, of which a run taken up from an older state
  // lacks the first; as an earlier program wrote them, without.
  for (const char* read : {"generation,score,spread\n1,900,0.3\n7,300,0.25\n40,300,0.125\n",
                           "generation,score,spread\n1,900,\n7,300,0.25\n40,300,\n"}) {
    EXPECT_TRUE(ReadCourseCsv(read, run)) << read;
  }
  for (const char* broken : {"generation,score,spread\n1,900\n40,300\n",           // two columns
                             "generation,score\n1,900,0.3\n40,300,0.1\n",          // three
                             "generation,score,spread\n1,900,1.5\n40,300,0.1\n",   // above 1
                             "generation,score,spread\n1,900,-0\n40,300,0.1\n",    // a sign
                             "generation,score,spread\n1,900,0.30\n40,300,0.1\n",  // not so
                             "generation,score,spread\n1,900,nan\n40,300,0.1\n"}) {
    EXPECT_FALSE(ReadCourseCsv(broken, run)) << broken;
  }
  const TRunCourse course = *ReadCourseCsv("generation,score\n1,900\n7,300\n40,300\n", run);
  EXPECT_EQ(course.BestAt(1), 900);
  EXPECT_EQ(course.BestAt(6), 900);
  EXPECT_EQ(course.BestAt(7), 300);
  EXPECT_EQ(course.BestAt(100), 300);
}

// courses.csv holds each run's course file, row for row after its header, behind the run's
// setting and start state, the runs in their keys' order whatever order they came in.
TEST(RunRecords, CoursesCsvIsEveryCourseFileInOneTable) {
  const TExperimentPlan plan = ThreeSettings();
  const std::atomic<bool> goOn{false};
  std::vector<TFinishedRun> finished;
  for (const TRunKey key : {TRunKey{2, 2}, TRunKey{0, 1}}) {
    finished.push_back(
        *RunOne(plan, plan.Settings()[static_cast<std::size_t>(key.Setting)], key, goOn));
  }
  std::vector<TRunRecord> records;
  std::map<TRunKey, TRunCourse> courses;
  std::string expected =
      "setting,numbers,size,mutate,variation,run,start_state,generation,"
      "best_score\n";
  for (const std::size_t k : {1, 0}) {
    const TFinishedRun& run = finished[k];
    const std::string prefix = std::to_string(run.Record.Key.Setting + 1) + ",15,61," +
                               std::to_string(run.Record.Settings.Mutation) + ",1," +
                               std::to_string(run.Record.Key.Run) + "," +
                               std::to_string(run.Record.StartState) + ",";
    std::istringstream lines(run.CourseCsv.substr(run.CourseCsv.find('\n') + 1));
    // The course file's lines without their spreads.
    for (std::string line; std::getline(lines, line);) {
      expected += prefix + line.substr(0, line.rfind(',')) + "\n";
    }
  }
  for (const TFinishedRun& run : finished) {
    records.push_back(run.Record);
    courses[run.Record.Key] = run.Course;
  }
  EXPECT_EQ(CoursesCsv(records, courses), expected);
}

// A reader that looked at Done() just before the last thread ended, and then took the runs,
// must still be woken: once every thread has ended the pool's descriptor stays readable, taken or
// not, as long as the pool lives.
TEST(RunPool, ItsDescriptorStaysReadableOnceEveryThreadHasEnded) {
  TExperimentPlan plan = ThreeSettings();
  plan.Runs = 1;
  plan.Budget = 50;
  TRunPool pool(plan, RunOrder(plan), 2);
  std::size_t taken = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!pool.Done() && std::chrono::steady_clock::now() < deadline) {
    pollfd wakeUp{pool.WakeUpFd(), POLLIN, 0};
    poll(&wakeUp, 1, 1000);
    taken += pool.Take().size();
  }
  ASSERT_TRUE(pool.Done());
  taken += pool.Take().size();
  EXPECT_EQ(taken, 3u);
  for (int look = 0; look < 3; ++look) {
    pollfd wakeUp{pool.WakeUpFd(), POLLIN, 0};
    EXPECT_EQ(poll(&wakeUp, 1, 0), 1) << "look " << look << ": a reader would wait for ever";
    EXPECT_TRUE(pool.Take().empty());
  }
}

// Where runs did not end, the generations to the end are unknown: a quantile that takes any
// of them is infinite, one that does not is exact.
TEST(Statistics, AQuantileThatReachesAnUnfinishedRunIsInfinite) {
  const double never = std::numeric_limits<double>::infinity();
  const std::vector<double> runs{10, 20, 30, never, never};
  EXPECT_EQ(Quantile(runs, 0), 10);
  EXPECT_EQ(Quantile(runs, 0.25), 20);
  EXPECT_EQ(Quantile(runs, 0.5), 30);
  EXPECT_TRUE(std::isinf(Quantile(runs, 0.51)));
  EXPECT_TRUE(std::isinf(Quantile(runs, 1)));
  EXPECT_EQ(Quantile({10, 20, 30, 40}, 0.5), 25);
}

TEST(Statistics, SettingsWithoutEndedRunsHaveNoExpectedRunningTime) {
  TExperimentPlan plan = ThreeSettings();
  plan.Runs = 2;
  std::vector<TRunRecord> runs;
  for (int setting = 0; setting < 3; ++setting) {
    for (int run = 1; run <= 2; ++run) {
      const bool ended = setting == 1 || (setting == 2 && run == 1);
      runs.push_back({{setting, run},
                      plan.Settings()[setting],
                      plan.StartStateOf(run),
                      ended,
                      ended ? 100 * run : plan.Budget,
                      ended ? 50 : 400 + setting,
                      0,
                      0});
    }
  }
  const std::vector<TSettingSummary> summaries = Summarize(plan, runs);
  EXPECT_TRUE(std::isinf(summaries[0].ExpectedRunningTime));
  EXPECT_EQ(summaries[1].ExpectedRunningTime, 150);
  EXPECT_EQ(summaries[2].ExpectedRunningTime, (100 + plan.Budget) / 1.0);
  TAnalysis againstFirst;
  againstFirst.Baseline = 0;
  const TComparison comparison = Compare(plan, summaries, runs, againstFirst);
  EXPECT_FALSE(comparison.Against[0]);
  // Every run of setting 2 ended, none of the first: each of its runs costs less than its pair.
  ASSERT_TRUE(comparison.Against[1]);
  EXPECT_EQ(comparison.Against[1]->Effect, 1);
  EXPECT_EQ(comparison.Against[1]->Pairs, plan.Runs);
}

}  // namespace

// The printed table is German, as the program's other texts: decimals after a comma, thousands
// grouped by points, quartiles beyond the budget, p of two significant digits, and its columns
// aligned by characters, not bytes, though "Größe", "–" and "∞" take more than one.
TEST(SummaryTable, WritesGermanNumbersInAlignedColumns) {
  TSettingSummary ended;
  ended.Settings = {15, 61, 1, 1};
  ended.Runs = 30, ended.Ended = 12, ended.SuccessRate = 0.4;
  ended.SuccessInterval = {0.2456, 0.5801};
  ended.GenerationsQ1 = 55'500, ended.GenerationsMedian = INFINITY, ended.GenerationsQ3 = INFINITY;
  ended.ExpectedRunningTime = 198'801.4, ended.RunningTimeInterval = {124'393, INFINITY};
  ended.MedianBestScore = 1'273.5;
  TSettingSummary none;
  none.Settings = {15, 61, 10, 1};
  TComparison comparison;
  comparison.Reference = 0;
  TAgainstReference against;
  against.AdjustedP = 0.00004, against.Effect = 0.17, against.ToldApart = true;
  comparison.Against = {std::nullopt, against};
  const std::string table = SummaryTable({ended, none}, comparison, 100'000);
  std::istringstream lines(table);
  std::vector<QString> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(QString::fromStdString(line));
  ASSERT_GE(rows.size(), 3u) << table;
  for (const char* figure :
       {"40,0 %", "25–58 %", "55.500", "> 100.000", "198.801", "124.393–∞", "1.273,5", "ref"}) {
    EXPECT_TRUE(rows[1].contains(figure)) << figure << " in " << rows[1].toStdString();
  }
  EXPECT_TRUE(rows[2].contains("< 0,0001*")) << rows[2].toStdString();
  EXPECT_TRUE(rows[2].endsWith("0,17")) << rows[2].toStdString();
  EXPECT_FALSE(QString::fromStdString(table).contains(QRegularExpression("\\d\\.\\d{1,2}\\b")))
      << "no English decimal: " << table;
  // Every column ends where its header does, counted in characters.
  const qsizetype width = rows[0].size();
  EXPECT_EQ(rows[1].size(), width) << rows[1].toStdString();
  EXPECT_EQ(rows[2].size(), width) << rows[2].toStdString();
  const qsizetype p = rows[0].indexOf("p (Holm)") + QString("p (Holm)").size();
  EXPECT_EQ(rows[2].indexOf("< 0,0001*") + QString("< 0,0001*").size(), p);
}
