// The trace program, run as a user runs it.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fixed_settings.h"
#include "engine/search.h"
#include "output/csv.h"
#include "trace_run.h"

// Runs the built trace program through RunTrace and judges it by its exit status, its two output
// streams and the files it writes. Expected values come from pinned figures, from a second run of
// the program, or from a TSearch driven in this process with the same settings. Driving one
// follows a fixed order: CreatePicture, then Create, which makes generation 1, then RunGeneration
// for each further one. Files lie under OwnFolder and are quoted for the shell wherever they go
// into a command.
TEST(Trace, DefaultsPrintTheKnownFirstScores) {
  const TRun run = RunTrace("--generations 5");
  EXPECT_EQ(run.Status, 0);
  // One line for each generation, also where the score stays as it was: 96086 stands twice.
  EXPECT_EQ(run.Out, "107460\n98210\n96086\n96086\n95257\n");
  EXPECT_EQ(run.Err, "");
}

// Pins whole runs, so that a faster scoring or painting cannot change a single score.
TEST(Trace, LongRunsEndWhereTheyAlwaysHave) {
  const struct {
    const char* arguments;
    std::size_t lines;
    const char* last;
  } cases[] = {{"", 1000, "3437\n"},
               {"--numbers 100 --size 100 --generations 200", 200, "34218616\n"}};
  for (const auto& c : cases) {
    const TRun run = RunTrace(c.arguments);
    EXPECT_EQ(static_cast<std::size_t>(std::count(run.Out.begin(), run.Out.end(), '\n')), c.lines);
    // The newline put before the last score makes the whole last line count: without it, 13437
    // would pass for 3437.
    EXPECT_TRUE(run.Out.ends_with(std::string("\n") + c.last)) << c.arguments;
  }
}

TEST(Trace, StopsAtTheFirstScoreOfOneHundredOrLess) {
  // A single square scores 0 at once, so the run ends after one line though no limit is given.
  const TRun run = RunTrace("--numbers 1");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "0\n");
  const TRun several = RunTrace("--numbers 20 --size 30 --mutate 5 --variation 5");
  EXPECT_EQ(several.Status, 0);
  std::istringstream lines(several.Out);
  std::vector<int> scores;
  for (std::string line; std::getline(lines, line);) scores.push_back(std::stoi(line));
  // An assertion, as back() below must not meet an empty list, and the loop needs scores before
  // the last to check.
  ASSERT_GT(scores.size(), 2u);
  // Leaves out the last score, which alone may be 100 or less. Adding to g, not subtracting from
  // the unsigned size, cannot wrap round on an empty list.
  for (std::size_t g = 0; g + 1 < scores.size(); ++g) EXPECT_GT(scores[g], 100) << g;
  EXPECT_LE(scores.back(), 100);
}

TEST(Trace, SameArgumentsGiveTheSameRun) {
  const std::string arguments = "--numbers 30 --size 40 --mutate 5 --variation 3 --generations 50";
  // Both runs capture into the same files. That does no harm, as RunTrace has read them into
  // strings before it returns and the two calls cannot overlap.
  EXPECT_EQ(RunTrace(arguments).Out, RunTrace(arguments).Out);
}

TEST(Trace, WritesThePictureAsPng) {
  const auto path = OwnFolder() / "picture.png";
  // Takes away any earlier picture, so that the one read below can only come from this run.
  std::filesystem::remove(path);
  const TRun run = RunTrace("--generations 2 --picture '" + path.string() + "'");
  EXPECT_EQ(run.Status, 0);
  const QImage image(QString::fromStdString(path.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 580);
  EXPECT_EQ(image.height(), 400);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0x80, 0));  // the green frame
}

TEST(Trace, BadArgumentsFailWithOneLineNamingTheOption) {
  // Each row gives arguments and a text the error must hold. The numbers next to a range's end
  // matter most: 0 and 101 squares are refused here, while other tests run with 1 and 100.
  // 99999999999999 is too large for 32 bits but not for 64, 99999999999999999999 for both. An
  // empty argument has no name to quote, so its row looks for the message's wording.
  const struct {
    const char* arguments;
    const char* option;
  } cases[] = {
      {"--numbers 0", "--numbers"},
      {"--numbers 101", "--numbers"},
      {"--size -1", "--size"},
      {"--size 101", "--size"},
      {"--mutate 51", "--mutate"},
      {"--variation 0", "--variation"},
      {"--variation 101", "--variation"},
      {"--generations 0", "--generations"},
      {"--generations 99999999999999", "--generations"},
      {"--numbers abc", "--numbers"},
      {"--numbers 5x", "--numbers"},
      {"--numbers ''", "--numbers"},
      {"--numbers ' 5'", "--numbers"},
      {"--size", "--size"},
      {"--picture", "--picture"},
      {"--picture ''", "--picture"},
      {"--numbers 5 --numbers 6", "--numbers"},
      {"--colour 3", "--colour"},
      {"-n 3", "-n"},
      {"15", "15"},
      {"--numbers=5", "--numbers=5"},
      {"--numbers 1e2", "--numbers"},
      {"--numbers 0x10", "--numbers"},
      {"--size +5", "--size"},
      {"--mutate 99999999999999999999", "--mutate"},
      {"--generations -5", "--generations"},
      {"--variation", "--variation"},
      {"--picture a.png --picture b.png", "--picture"},
      {"--generations 5 --generations 5", "--generations"},
      {"''", "unknown option"},
      // Standard output goes to a file here: the picture would replace the scores.
      {"--picture /dev/stdout", "where standard output goes"},
  };
  for (const auto& c : cases) {
    const TRun run = RunTrace(c.arguments);
    EXPECT_EQ(run.Status, 2) << c.arguments;
    // No score may come out before the arguments have been found good.
    EXPECT_EQ(run.Out, "") << c.arguments;
    EXPECT_NE(run.Err.find(c.option), std::string::npos) << c.arguments << ": " << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.arguments;
  }
}

TEST(Trace, UnwritablePictureIsAnError) {
  // A missing folder stops the write even for root, whom a folder without write permission would
  // not.
  const TRun run = RunTrace("--generations 1 --picture /nonexistent-folder/x.png");
  EXPECT_NE(run.Status, 0);
  EXPECT_NE(run.Err.find("--picture"), std::string::npos);
}

// The SVG, drawn at the picture's size, is the PNG pixel for pixel, whatever the layout: large
// squares overlapping, squares of size 0, one square, squares thrown about.
TEST(Trace, TheSvgDrawsThePngsPixels) {
  const auto dir = OwnFolder();
  const auto png = dir / "lurdan-trace-svg.png";
  const auto svg = dir / "lurdan-trace-svg.svg";
  const auto drawn = dir / "lurdan-trace-svg-drawn.png";
  for (const char* settings : {"--generations 5", "--numbers 100 --size 100 --generations 30",
                               "--numbers 100 --size 0 --generations 3", "--numbers 1 --size 100",
                               "--numbers 40 --size 3 --variation 100 --mutate 50 --generations 50",
                               "--numbers 7 --size 100 --mutate 0 --generations 20"}) {
    SCOPED_TRACE(settings);
    // The program runs once for each format, told apart by the file's ending. The two files can be
    // compared because the same settings give the same run.
    ASSERT_EQ(RunTrace(std::string(settings) + " --picture '" + png.string() + "'").Status, 0);
    ASSERT_EQ(RunTrace(std::string(settings) + " --picture '" + svg.string() + "'").Status, 0);
    EXPECT_TRUE(Slurp(svg).starts_with("<?xml"));
    const std::string render =
        "rsvg-convert -w 580 -h 400 '" + svg.string() + "' -o '" + drawn.string() + "'";
    ASSERT_EQ(std::system(render.c_str()), 0);
    // QImage compares the format as well as the pixels, so both pictures are brought to one format
    // first.
    const QImage expected =
        QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QImage(QString::fromStdString(drawn.string())).convertToFormat(QImage::Format_RGB32),
              expected);
  }
  for (const auto& file : {png, svg, drawn}) std::filesystem::remove(file);
}

// The layout written is the last generation's best, square by square in the layout's order.
TEST(Trace, TheLayoutIsTheEnginesBest) {
  const auto csv = OwnFolder() / "layout.csv";
  ASSERT_EQ(
      RunTrace("--numbers 30 --size 40 --mutate 5 --generations 40 --layout '" + csv.string() + "'")
          .Status,
      0);
  // Variation is not among the arguments above, so it keeps its default on both sides.
  TFixedSettings settings;  // as the trace program starts
  settings.Numbers = 30;
  settings.Size = 40;
  settings.Mutate = 5;
  TSearch search(settings);
  search.CreatePicture();
  search.Create();
  while (search.Running() && search.Generation() < 40) search.RunGeneration();
  std::string expected = "left,top,right,bottom\n";
  // One row a square below the header, so 30 squares make 31 lines. The order of the rows counts,
  // as the texts are compared whole.
  for (const TBaseRecht& r : *search.FieldPicture().ShownLayout()) {
    expected += std::to_string(r.Left()) + "," + std::to_string(r.Top()) + "," +
                std::to_string(r.Right()) + "," + std::to_string(r.Bottom()) + "\n";
  }
  EXPECT_EQ(Slurp(csv), expected);
  std::filesystem::remove(csv);
}

// The course written is the run's as the window records it: every improvement and the last
// generation, whether the run ends or is cut short, and the scores printed agree with it.
TEST(Trace, TheCourseIsTheRunsAsTheWindowRecordsIt) {
  const auto csv = OwnFolder() / "course.csv";
  // The numbers repeat what the arguments say, for the search run here; 15 is the program's
  // default, which the first row leaves out.
  const struct {
    const char* arguments;
    int numbers, generations;
  } cases[] = {{"--generations 40000", 15, 40000}, {"--numbers 40 --generations 500", 40, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const TRun run = RunTrace(std::string(c.arguments) + " --course '" + csv.string() + "'");
    ASSERT_EQ(run.Status, 0);
    TFixedSettings settings;
    settings.Numbers = c.numbers;
    TSearch search(settings);
    search.CreatePicture();
    search.Create();
    // Each generation's spread, from its layouts as they were scored.
    std::vector<float> spreads{static_cast<float>(search.Population().ScoredSpread())};
    while (search.Running() && search.Generation() < c.generations) {
      search.RunGeneration();
      // Generation g's spread lands at index g - 1, as the one from Create is already at index 0.
      spreads.push_back(static_cast<float>(search.Population().ScoredSpread()));
    }
    search.RecordLastSpread();
    // Holds the whole file against the history of the search. The rest of the loop checks the rows
    // again, by the program's own printed scores.
    EXPECT_EQ(Slurp(csv), CourseCsv(*search.History().Current()));
    // The course's rows are the printed scores where they fell, and the last line, each with
    // its generation's spread.
    std::istringstream printed(run.Out);
    std::istringstream rows(Slurp(csv));
    std::string line;
    // The header has to be read off first: std::stoll below would throw on it.
    std::getline(rows, line);
    EXPECT_EQ(line, "generation,score,spread");
    std::vector<std::string> scores;
    while (std::getline(printed, line)) scores.push_back(line);
    long long rowsRead = 0;
    while (std::getline(rows, line)) {
      // In a row such as 12,96086,0.5 the commas are at 2 and 8, so the score is the 5 characters
      // from 3 on, and it is compared with scores[11].
      const std::size_t comma = line.find(',');
      const std::size_t second = line.find(',', comma + 1);
      const long long generation = std::stoll(line.substr(0, comma));
      // Stops the test before a generation past the printed scores is used as an index.
      ASSERT_LE(generation, static_cast<long long>(scores.size()));
      EXPECT_EQ(line.substr(comma + 1, second - comma - 1), scores[generation - 1])
          << "generation " << generation;
      EXPECT_EQ(line.substr(second + 1), SpreadText(spreads[generation - 1]))
          << "generation " << generation;
      ++rowsRead;
    }
    // Without this, a file with no rows would pass the loop unchecked.
    EXPECT_GT(rowsRead, 10);
    EXPECT_TRUE(Slurp(csv).ends_with(std::to_string(scores.size()) + "," + scores.back() + "," +
                                     SpreadText(spreads.back()) + "\n"));
  }
  std::filesystem::remove(csv);
}

// A run saved at the end and taken up again prints just what the run never stopped prints after
// it, and ends with the same pictures and the same saved run.
TEST(Trace, ARunSavedAndGoneOnWithIsTheRunNeverStopped) {
  const auto folder = OwnFolder() / "saved-run";
  std::filesystem::create_directories(folder);
  // Gives the path in single quotes for the command line; Slurp below needs it without them.
  const auto file = [&](const char* name) {
    std::string quoted = "'";
    quoted += (folder / name).string();
    return quoted + "'";
  };
  // The first run makes `first` generations and the second `then` more, against one run of their
  // sum. The row with 1 saves straight after the seeding.
  const struct {
    const char* settings;
    int first, then;
  } cases[] = {{"", 500, 500},
               {"--numbers 30 --size 40 --mutate 5 --variation 3 --start-state 99", 1, 700},
               {"--numbers 100 --size 100", 30, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    const TRun whole =
        RunTrace(std::string(c.settings) + " --generations " + std::to_string(c.first + c.then) +
                 " --picture " + file("whole.png") + " --save-run " + file("whole.lurdan"));
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    const TRun first = RunTrace(std::string(c.settings) + " --generations " +
                                std::to_string(c.first) + " --save-run " + file("first.lurdan"));
    ASSERT_EQ(first.Status, 0) << first.Err;
    // Only the saved run is given, not the settings, so they and the generator's state must come
    // from the file. Here --generations counts from where the run was taken up: 500 after 500
    // matches a whole run of 1000.
    const TRun then =
        RunTrace("--run " + file("first.lurdan") + " --generations " + std::to_string(c.then) +
                 " --picture " + file("then.png") + " --save-run " + file("then.lurdan"));
    ASSERT_EQ(then.Status, 0) << then.Err;
    EXPECT_EQ(first.Out + then.Out, whole.Out);
    EXPECT_EQ(Slurp(folder / "then.png"), Slurp(folder / "whole.png"));
    // Equal byte for byte, so the saved file may not show that the run was once interrupted.
    EXPECT_EQ(Slurp(folder / "then.lurdan"), Slurp(folder / "whole.lurdan"));
  }
  std::filesystem::remove_all(folder);
}

// The start state is the one the generator has when the squares are seeded: the default is
// the first run's, and another gives the run a search gives from it.
TEST(Trace, TheStartStateSeedsTheRun) {
  EXPECT_EQ(RunTrace("--generations 50 --start-state 0").Out, RunTrace("--generations 50").Out);
  // 4294967295 is the largest 32-bit state, which a signed 32-bit reading would refuse.
  for (const std::uint32_t state : {1u, 123456789u, 4294967295u}) {
    const TRun run =
        RunTrace("--numbers 20 --generations 50 --start-state " + std::to_string(state));
    ASSERT_EQ(run.Status, 0);
    TFixedSettings settings;
    settings.Numbers = 20;
    TSearch search(settings);
    search.CreatePicture();
    // Must come before Create, which draws the first squares from the generator.
    search.Random().SetState(state);
    search.Create();
    std::string expected = std::to_string(search.Score()) + "\n";
    // Create gave the first score, so 49 more follow. Only the count is asked, not Running(), so
    // these runs must not end before generation 50.
    while (search.Generation() < 50) {
      search.RunGeneration();
      expected += std::to_string(search.Score()) + "\n";
    }
    EXPECT_EQ(run.Out, expected) << state;
  }
}
