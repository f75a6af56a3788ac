// A long run at the largest settings: twenty thousand generations, memory flat.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine_fixture.h"

namespace {

// The second number in statm counts resident pages, so the page size turns it into bytes; if the
// file cannot be read, the result is 0.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

TEST_F(EngineTest, TwentyThousandGenerationsKeepMemoryFlat) {
  Settings.Numbers = 100;
  Settings.Size = 100;
  Engine.SeedPopulation();
  long settled = 0;
  int last = std::numeric_limits<int>::max();
  for (int generation = 0; generation < 20000; ++generation) {
    const int score = Generation().Best();
    // The best score may stay or fall but not rise; last starts at the largest int so that the
    // first generation passes.
    ASSERT_LE(score, last);
    ASSERT_GT(score, ProgramStopScore) << "100 squares of size 100 cannot fit the field";
    last = score;
    // The baseline follows the 501st generation, so memory taken while warming up does not count
    // as growth.
    if (generation == 500) settled = ResidentBytes();
  }
  const long grown = ResidentBytes() - settled;
  RecordProperty("resident_after_500_bytes", std::to_string(settled));
  RecordProperty("resident_growth_bytes", std::to_string(grown));
#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer holds freed memory back on purpose
  EXPECT_LT(grown, 1 << 20) << "from " << settled << " bytes after 500 generations";
#endif
  for (const TLayout& layout : Engine.Layouts()) EXPECT_EQ(layout.size(), 100u);
}
