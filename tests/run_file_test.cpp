// The run file: written and read back whole, and anything else refused with its reason.

#include "output/run_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "engine/fixed_settings.h"
#include "engine/search.h"
#include "output/csv.h"

namespace {

// A run of 20 squares, which cannot end, saved after 300 generations, and its file.
class RunFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings.Numbers = 20;
    Search.CreatePicture();
    Search.Random().SetState(777);
    Search.Create();
    for (int g = 1; g < 300; ++g) Search.RunGeneration();
    Saved = Search.Save();
    File = RunFile(Saved, "lurdan 1.01");
  }

  // The file with the first line that begins with prefix put in place by line.
  std::string Replaced(const std::string& prefix, const std::string& line) const {
    std::string file = File;
    const std::size_t at = file.find("\n" + prefix) + 1;
    file.replace(at, file.find('\n', at) - at, line);
    return file;
  }

  TFixedSettings Settings;
  TSearch Search{Settings};
  TSavedRun Saved;
  std::string File;
};

bool SameRun(const TSavedRun& a, const TSavedRun& b) { return RunFile(a, "x") == RunFile(b, "x"); }

}  // namespace

TEST_F(RunFileTest, ReadsBackWhatItWrote) {
  const auto read = ReadRunFile(File);
  ASSERT_TRUE(std::holds_alternative<TSavedRun>(read)) << std::get<TRunFileError>(read).English;
  const TSavedRun& run = std::get<TSavedRun>(read);
  EXPECT_TRUE(SameRun(run, Saved));
  EXPECT_EQ(run.StartState, 777u);
  EXPECT_EQ(run.Generation, 300);
  EXPECT_EQ(run.BestScore, Search.Score());
  EXPECT_TRUE(File.starts_with("lurdan-run 2\nprogram lurdan 1.01\n"));
  EXPECT_TRUE(File.ends_with("\nend\n"));
}

// Each refused with the line it stopped at, in both languages.
TEST_F(RunFileTest, RefusesWhatItDoesNotFullyUnderstand) {
  const struct {
    const char* name;
    std::string file;
    const char* english;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"another file", "<svg>\n", "line 1: not a run file"},
      {"a newer version", Replaced("lurdan-run", "lurdan-run 3").substr(0),
       "line 1: format version 3 is newer"},
      {"version 0", "lurdan-run 0\n", "line 1: the version must be"},
      {"no program", Replaced("program", "program"), "line 2: expected 'program'"},
      {"count 0", Replaced("start", "start numbers 0 size 61 mutate 1 variation 1 state 0"),
       "line 3: numbers must be a whole number from 1 to 100"},
      {"size 101", Replaced("sliders", "sliders numbers 12 size 101 mutate 1 variation 1"),
       "line 4: size must be"},
      {"mutate 51", Replaced("sliders", "sliders numbers 12 size 61 mutate 51 variation 1"),
       "line 4: mutate must be"},
      {"variation 0", Replaced("sliders", "sliders numbers 12 size 61 mutate 1 variation 0"),
       "line 4: variation must be"},
      {"a state too large", Replaced("state", "state 4294967296"), "line 6: state must be"},
      {"a sign", Replaced("state", "state -1"), "line 6: state must be"},
      {"a leading zero", Replaced("state", "state 01"), "line 6: state must be"},
      {"two spaces", Replaced("state", "state  1"), "line 6: expected 'state X'"},
      {"generation 0", Replaced("generation", "generation 0 best 5"), "line 5: the generation"},
      {"outside the field", Replaced("square", "square 570 100 20 20"),
       "line 9: the square lies outside the field"},
      {"an area of no size bred with", Replaced("square", "square 100 100 40 40"),
       "line 9: the square's area is no square's of a size the run bred with"},
      {"a change that changes nothing",
       Replaced("changes", "changes 1\nchange 5 size 61 mutate 1 variation 1"),
       "line 8: each change comes later than the one before and changes a slider"},
      {"changes out of order",
       Replaced("changes",
                "changes 2\nchange 5 size 60 mutate 1 variation 1\n"
                "change 5 size 61 mutate 1 variation 1"),
       "line 9: each change comes later"},
      {"a change after the latest generation",
       Replaced("changes", "changes 1\nchange 301 size 60 mutate 1 variation 1"),
       "line 8: the change's generation must be a whole number from 1 to 300"},
      {"a carriage return alone", Replaced("end", "end\rx"), "is not plain text"},
      {"Windows line endings", Replaced("end", "end\r"),
       "line 465 ends in CR LF, as Windows ends lines"},
      {"a version too large for a number", Replaced("lurdan-run", "lurdan-run 99999999999"),
       "line 1: format version 99999999999 is newer than this program's 2: the file was made by "
       "a newer program"},
      {"not UTF-8", Replaced("program", "program lurdan \xFF"), "is not plain text"},
      {"a step too few", Replaced("course", "course 1"), "the course's last step is not the best"},
      {"steps out of order", Replaced("step 1 ", "step 2 999999999"), "the course begins"},
      {"a spread above 1", Replaced("step 1 ", "step 1 174736 1.5"),
       "the step's spread must be a number from 0 to 1"},
      {"a spread with a sign", Replaced("step 1 ", "step 1 174736 -0.25"), "the step's spread"},
      {"a spread in another notation", Replaced("step 1 ", "step 1 174736 3.0887596e-1"),
       "the step's spread"},
      {"a spread of more digits than it is written with",
       Replaced("step 1 ", "step 1 174736 0.308775960"), "the step's spread"},
      {"a step without a spread after one with a spread", Replaced("step 2 ", "step 2 163117"),
       "line 346: a step without a spread after one with a spread"},
      {"a spread in version 1", Replaced("lurdan-run", "lurdan-run 1"),
       "line 345: expected 'step G S', one a line"},
      {"no end", File.substr(0, File.size() - 4), "the file ends early"},
      {"cut in the last line", File.substr(0, File.size() - 1), "the last line has no end"},
      {"more after the end", File + "end\n", "there is more after 'end'"},
  };
  for (const auto& c : cases) {
    const auto read = ReadRunFile(c.file);
    ASSERT_TRUE(std::holds_alternative<TRunFileError>(read)) << c.name;
    const TRunFileError& error = std::get<TRunFileError>(read);
    EXPECT_NE(error.English.find(c.english), std::string::npos) << c.name << ": " << error.English;
    EXPECT_FALSE(error.German.empty()) << c.name;
    EXPECT_EQ(error.English.find('\n'), std::string::npos) << c.name;
  }
}

// A file of the first version has no spreads: it is read, and the run taken up from it goes on
// exactly, its course with spreads from then on and an empty cell for each step before.
TEST_F(RunFileTest, AFileOfTheFirstVersionGoesOnWithoutItsEarlierSpreads) {
  std::string first = Replaced("lurdan-run", "lurdan-run 1");
  for (std::size_t at = first.find("\nstep "); at != std::string::npos;
       at = first.find("\nstep ", at + 1)) {
    const std::size_t spread = first.find(' ', first.find(' ', at + 6) + 1);
    first.erase(spread, first.find('\n', spread) - spread);
  }
  const auto read = ReadRunFile(first);
  ASSERT_TRUE(std::holds_alternative<TSavedRun>(read)) << std::get<TRunFileError>(read).English;
  const TSavedRun& old = std::get<TSavedRun>(read);
  EXPECT_TRUE(old.Spreads.empty());
  EXPECT_EQ(old.Improvements, Saved.Improvements);

  const auto goOn = [](TSearch& search) {
    for (int g = 0; g < 200; ++g) search.RunGeneration();
    search.RecordLastSpread();
    return CourseCsv(*search.History().Current());
  };
  TSearch takenUp(Settings);
  takenUp.CreatePicture();
  ASSERT_EQ(takenUp.Open(old), TSearch::TOpened::Opened);
  takenUp.Resume();
  const std::string course = goOn(takenUp);
  Search.Resume();
  const std::string whole = goOn(Search);
  // The same lines, but for the spreads of the steps before the file's last generation.
  std::istringstream a(course), b(whole);
  std::string lineA, lineB;
  int emptied = 0, kept = 0;
  while (std::getline(a, lineA) && std::getline(b, lineB)) {
    const std::size_t comma = lineB.rfind(',');
    ASSERT_EQ(lineA.substr(0, comma + 1), lineB.substr(0, comma + 1));
    const long long generation = lineA.starts_with("generation") ? 0 : std::stoll(lineA);
    if (generation > 0 && generation < Saved.Generation) {
      EXPECT_EQ(lineA.substr(comma + 1), "") << lineA;
      ++emptied;
    } else {
      EXPECT_EQ(lineA, lineB);
      ++kept;
    }
  }
  EXPECT_FALSE(std::getline(a, lineA) || std::getline(b, lineB));
  EXPECT_EQ(emptied, std::count_if(Saved.Improvements.begin(), Saved.Improvements.end(),
                                   [&](const TImprovement& i) { return i.Generation < 300; }));
  EXPECT_GT(kept, 2);
  // Saved again, its file says which steps have a spread: the later ones.
  const std::string again = RunFile(takenUp.Save(), "x");
  const auto readAgain = ReadRunFile(again);
  ASSERT_TRUE(std::holds_alternative<TSavedRun>(readAgain));
  EXPECT_EQ(RunFile(std::get<TSavedRun>(readAgain), "x"), again);
  EXPECT_NE(again.find("\nstep 298 73679\n"), std::string::npos);
  EXPECT_EQ(std::get<TSavedRun>(readAgain).Spreads.size() + static_cast<std::size_t>(emptied),
            takenUp.History().Current()->Improvements().size());
}

TEST_F(RunFileTest, MoreOrFewerLayoutsOrSquaresAreRefused) {
  const std::size_t layout1 = File.find("layout 1\n");
  const std::size_t square = File.find("square", layout1);
  std::string fewerSquares = File;
  fewerSquares.erase(square, File.find('\n', square) + 1 - square);
  std::string moreSquares = File;
  moreSquares.insert(square, "square 100 100 10 10\n");
  std::string fewerLayouts = File;
  fewerLayouts.erase(File.find("layout 15\n"), File.find("course") - File.find("layout 15\n"));
  std::string moreLayouts = File;
  moreLayouts.insert(File.find("course"), "layout 16\n");
  for (const std::string* file : {&fewerSquares, &moreSquares, &fewerLayouts, &moreLayouts}) {
    EXPECT_TRUE(std::holds_alternative<TRunFileError>(ReadRunFile(*file)));
  }
}

// A file cut at any byte is refused; a byte changed anywhere is refused or read as what it
// says, never as something else: a file read is written back to the same bytes.
TEST_F(RunFileTest, CutOrChangedFilesAreRefusedOrReadExactly) {
  for (std::size_t length = 0; length < File.size(); ++length) {
    ASSERT_TRUE(std::holds_alternative<TRunFileError>(ReadRunFile(File.substr(0, length))))
        << "cut at " << length;
  }
  std::mt19937 random(5);  // the test's own sequence, the same every time
  int accepted = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    std::string changed = File;
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int c = 0; c < changes; ++c) {
      const std::size_t at = random() % changed.size();
      changed[at] = static_cast<char>(random() % 256);
    }
    const auto read = ReadRunFile(changed);
    if (const auto* run = std::get_if<TSavedRun>(&read)) {
      ++accepted;
      const std::string program =
          changed.substr(changed.find('\n') + 9,
                         changed.find('\n', changed.find('\n') + 1) - changed.find('\n') - 9);
      EXPECT_EQ(RunFile(*run, program), changed) << "trial " << trial;
    }
  }
  EXPECT_LT(accepted, 4000);
}

// What the reader cannot see, the search that takes the run up does: layouts that do not give
// the best score written beside them.
TEST_F(RunFileTest, ALayoutChangedWithinTheFieldIsRefusedWhenTakenUp) {
  std::string changed = File;
  for (int i = 0; i < LayoutCount; ++i) {
    const std::size_t layout = changed.find("layout " + std::to_string(i) + "\n");
    const std::size_t first = changed.find("square", layout);
    const std::size_t second = changed.find('\n', first) + 1;
    const std::string secondLine = changed.substr(second, changed.find('\n', second) + 1 - second);
    changed.replace(first, second - first, secondLine);  // the first square onto the second
  }
  const auto read = ReadRunFile(changed);
  ASSERT_TRUE(std::holds_alternative<TSavedRun>(read));
  TFixedSettings settings;
  settings.Numbers = 20;
  TSearch search(settings);
  search.CreatePicture();
  EXPECT_EQ(search.Open(std::get<TSavedRun>(read)), TSearch::TOpened::WrongBestScore);
  EXPECT_EQ(search.State(), TRunState::NoRun);
  EXPECT_FALSE(RefusalOf(TSearch::TOpened::WrongBestScore).German.empty());
}

// What the writer writes, the reader reads: a run grown past what a run file holds, by its
// generation or by its file's size, is refused with the reason instead of written, and a run
// just within the limits reads back.
TEST_F(RunFileTest, ARunPastWhatAFileHoldsIsNotWritten) {
  // A course of `steps` improvements, every line but the first and last as long as the others,
  // so that the file's size grows by a line a step.
  const auto withCourse = [&](long long steps) {
    TSavedRun run = Saved;
    run.Generation = 3'000'000'000LL;
    run.Improvements = {{1, 2'000'000'000}};
    for (long long k = 1; k < steps - 1; ++k) {
      run.Improvements.push_back({1'000'000'000 + k, static_cast<int>(1'500'000'000 - k)});
    }
    run.Improvements.push_back({2'000'000'000, run.BestScore});
    run.Spreads.clear();  // as a run taken up from a file of the first version has none
    return run;
  };
  const std::size_t lineBytes = std::string("step 1000000001 1499999999\n").size();
  // The file's size for a course of n steps: a line a step, and the digits of n in its count.
  const std::size_t small = RunFile(withCourse(10), "x").size();
  const auto bytesFor = [&](long long n) {
    return small + static_cast<std::size_t>(n - 10) * lineBytes + std::to_string(n).size() - 2;
  };
  long long fitting = 10 + static_cast<long long>((RunFileMaxBytes - small) / lineBytes);
  while (bytesFor(fitting) > RunFileMaxBytes) --fitting;
  while (bytesFor(fitting + 1) <= RunFileMaxBytes) ++fitting;
  TSavedRun atTheLastGeneration = Saved;
  atTheLastGeneration.Generation = RunFileMaxGeneration;
  TSavedRun pastTheLastGeneration = Saved;
  pastTheLastGeneration.Generation = RunFileMaxGeneration + 1;
  const struct {
    const char* what;
    TSavedRun run;
    const char* refusal;  // empty where it is written
  } cases[] = {
      {"at the latest generation a file holds", atTheLastGeneration, ""},
      {"past it", pastTheLastGeneration, "the run is past generation 1000000000000000"},
      {"as large as a run file may be", withCourse(fitting), ""},
      {"a line larger", withCourse(fitting + 1), "the run file would take 67108"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = SavableRunFile(c.run, "x");
    if (*c.refusal == '\0') {
      ASSERT_TRUE(std::holds_alternative<std::string>(file))
          << std::get<TRunFileError>(file).English;
      const auto read = ReadRunFile(std::get<std::string>(file));
      ASSERT_TRUE(std::holds_alternative<TSavedRun>(read)) << std::get<TRunFileError>(read).English;
      EXPECT_TRUE(SameRun(std::get<TSavedRun>(read), c.run));
    } else {
      ASSERT_TRUE(std::holds_alternative<TRunFileError>(file));
      const TRunFileError& error = std::get<TRunFileError>(file);
      EXPECT_TRUE(error.English.starts_with(c.refusal)) << error.English;
      EXPECT_TRUE(error.German.starts_with("der Lauf ist über Generation 1.000.000.000.000.000") ||
                  error.German.starts_with("die Lauf-Datei würde 67.108."))
          << error.German;
    }
  }
}
