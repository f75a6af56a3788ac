// Every setting against the best: which is best, which others its runs tell apart from it, and
// the one sentence that says so without claiming more than the test supports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/comparison.h"
#include "experiment/comparison_sentence.h"

namespace {

// A setting's runs: each the generations it ended at, or 0 for one that did not end.
struct TSettingRuns {
  int Mutation;
  std::vector<long long> Ends;
};

struct TCompared {
  std::vector<TSettingSummary> Summaries;
  TComparison Comparison;
};

TCompared Compared(const std::vector<TSettingRuns>& settings, int planned = 0) {
  TExperimentPlan plan;
  plan.Budget = 5000;
  plan.Mutate.clear();
  std::vector<TRunRecord> records;
  for (std::size_t s = 0; s < settings.size(); ++s) {
    plan.Mutate.push_back(settings[s].Mutation);
    int run = 0;
    for (const long long end : settings[s].Ends) {
      ++run;
      const TRunSettings sliders{15, 61, 1, settings[s].Mutation};
      records.push_back({{static_cast<int>(s), run},
                         sliders,
                         plan.StartStateOf(run),
                         end > 0,
                         end > 0 ? end : plan.Budget,
                         end > 0 ? 100 : 900,
                         0,
                         1.0});
    }
  }
  plan.Runs = std::max(planned, 1);
  TCompared compared;
  compared.Summaries = Summarize(plan, records);
  compared.Comparison = Compare(plan, compared.Summaries, records);
  return compared;
}

std::vector<long long> Ending(long long first, long long step, int runs, int unfinished = 0) {
  std::vector<long long> ends;
  for (int r = 0; r < runs; ++r) ends.push_back(r < runs - unfinished ? first + step * r : 0);
  return ends;
}

TEST(Comparison, TheSentenceSaysWhatTheRunsSupport) {
  struct TCase {
    const char* Name;
    std::vector<TSettingRuns> Settings;
    bool Finished;
    const char* Sentence;
  };
  const TCase cases[] = {
      // Setting 2's runs end as 1's, in the opposite order of their start states: as often
      // better as worse, pair by pair.
      {"a clear winner, one setting like it",
       {{0, Ending(3000, 10, 10, 8)}, {1, Ending(1000, 100, 10)}, {2, Ending(1900, -100, 10)}},
       true,
       "Mutationsrate 1 % endet am häufigsten und am schnellsten: 10 von 10 Läufen, erwartet nach "
       "1.450 Generationen; sicher besser als 0 %, von 2 % noch nicht zu unterscheiden."},
      {"better than all others",
       {{0, Ending(3000, 10, 10, 8)}, {1, Ending(100, 10, 10)}, {5, Ending(2000, 10, 10, 5)}},
       true,
       "Mutationsrate 1 % endet am häufigsten und am schnellsten: 10 von 10 Läufen, erwartet nach "
       "145 Generationen; sicher besser als 0 % und 5 %."},
      {"a tie",
       {{0, Ending(1000, 100, 10)}, {1, Ending(1000, 100, 10)}},
       true,
       "Noch nicht zu unterscheiden: mehr Läufe nötig."},
      {"too few runs to tell",
       {{0, Ending(3000, 0, 2, 1)}, {1, Ending(100, 0, 2)}},
       true,
       "Noch nicht zu unterscheiden: mehr Läufe nötig."},
      {"no run ended",
       {{0, Ending(0, 0, 5, 5)}, {1, Ending(0, 0, 5, 5)}},
       true,
       "Kein Lauf hat das Ziel erreicht: mehr Generationen je Lauf nötig."},
      {"one setting only",
       {{1, Ending(1000, 100, 4, 1)}},
       true,
       "Nur eine Einstellung, nichts zu vergleichen: 3 von 4 Läufen, erwartet nach 2.767 "
       "Generationen."},
      {"runs still under way",
       {{0, Ending(3000, 10, 10, 8)}, {1, Ending(100, 10, 10)}},
       false,
       "Bisher: Mutationsrate 1 % endet am häufigsten und am schnellsten: 10 von 10 Läufen, "
       "erwartet nach 145 Generationen; sicher besser als 0 %."},
      {"no run done yet", {{0, {}}, {1, {}}}, false, "Noch ist kein Lauf fertig."},
      // Fewer runs of it ended, but those it has end so soon that it is seen to end soonest.
      {"faster, though less often",
       {{0, Ending(4000, 10, 10)}, {1, Ending(10, 1, 10, 2)}},
       true,
       "Mutationsrate 1 % endet am schnellsten: 8 von 10 Läufen, erwartet nach 1.264 Generationen; "
       "sicher besser als 0 %."},
  };
  for (const TCase& c : cases) {
    const TCompared compared = Compared(c.Settings);
    EXPECT_EQ(ComparisonSentence(compared.Summaries, compared.Comparison, c.Finished).toStdString(),
              c.Sentence)
        << c.Name;
  }
}

TEST(Comparison, HolmsCorrectionKeepsTheWeakerDifferencesUnclaimed) {
  // Against the best, one setting clearly worse and one only a little: with the correction for
  // two comparisons the second's p-value doubles.
  const TCompared compared = Compared(
      {{1, Ending(1000, 100, 12)}, {0, Ending(1000, 100, 12, 12)}, {2, Ending(1400, 100, 12)}});
  ASSERT_EQ(compared.Comparison.Reference, 0u);
  ASSERT_TRUE(compared.Comparison.Against[1] && compared.Comparison.Against[2]);
  const TAgainstReference& clear = *compared.Comparison.Against[1];
  const TAgainstReference& slight = *compared.Comparison.Against[2];
  EXPECT_TRUE(clear.ToldApart);
  EXPECT_GT(slight.P, clear.P);
  EXPECT_DOUBLE_EQ(slight.AdjustedP, std::max(clear.AdjustedP, slight.P));
  EXPECT_DOUBLE_EQ(clear.AdjustedP, std::min(1.0, 2 * clear.P));
  EXPECT_FALSE(compared.Comparison.Against[0]) << "the reference is not tested against itself";
}

TEST(Comparison, SettingsAreNamedByTheSlidersInWhichTheyDiffer) {
  TExperimentPlan plan;
  plan.Listed = {{15, 61, 1, 0}, {20, 40, 1, 0}};
  const std::vector<TSettingSummary> two = Summarize(plan, {});
  EXPECT_EQ(SettingName(two, 1).toStdString(), "Rechtecke 20, Rechteckgröße 40 px");
  plan.Listed = {{15, 61, 3, 2}};
  EXPECT_EQ(SettingName(Summarize(plan, {}), 0).toStdString(),
            "Rechtecke 15, Rechteckgröße 61 px, Mutationsrate 2 %, Variationsweite 3 px");
}

}  // namespace
