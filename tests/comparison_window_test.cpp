// The comparison window as a user meets it: a form that says why beside each field what it
// cannot take, runs in the background that are lurdan-experiment's runs, paused, taken up and
// cancelled, a folder saved that is the tool's and one of the tool's opened, a setting's median
// run watched in the main window, and the history's runs of different settings compared.

#include "window/comparison_window.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <sstream>

#include "event_loop.h"
#include "experiment/comparison_sentence.h"
#include "trace_run.h"
#include "window/comparison_form.h"
#include "window/history_window.h"
#include "window/main_window.h"

namespace {

namespace fs = std::filesystem;
using TState = TComparisonRuns::TState;

class ComparisonWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<TForm1>();
    Form->show();
    PressOnTheMainWindow(Qt::Key_E);
    Window = Form->Comparison;
    ASSERT_NE(Window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
  }

  // Ctrl and key on the main window, made the active one first, as a user's key would reach it.
  void PressOnTheMainWindow(Qt::Key key) {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(Form->ScrollBar_Size, key, Qt::ControlModifier);
  }

  // A small comparison whose runs end within a few hundred generations.
  void Fill(const QString& mutate, const QString& runs, const QString& budget) {
    Window->Edit_numbers->setText("15");
    Window->Edit_size->setText("50");
    Window->Edit_mutate->setText(mutate);
    Window->Edit_variation->setText("1");
    Window->Edit_runs->setText(runs);
    Window->Edit_budget->setText(budget);
  }

  bool RunsToTheEnd() {
    return RunUntil([&] { return Window->Runs.State() == TState::Ended; });
  }

  std::unique_ptr<TForm1> Form;
  TComparisonWindow* Window = nullptr;
};

// Each file of folder by its name within it, runs.csv without the seconds (the machine's own).
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes = Slurp(entry.path());
    if (entry.path().filename() == "runs.csv") {
      std::istringstream lines(bytes);
      bytes.clear();
      for (std::string line; std::getline(lines, line);) {
        bytes += line.substr(0, line.rfind(',')) + "\n";
      }
    }
    files[fs::relative(entry.path(), folder).string()] = bytes;
  }
  return files;
}

// Runs lurdan-experiment with arguments into a folder of its own, and expects the saved folder
// to be the tool's, file for file; the number of files.
std::size_t ExpectTheToolsFolder(const fs::path& saved, const std::string& arguments) {
  const fs::path tool = OwnFolder() / ("tool-" + saved.filename().string());
  const TRun run =
      RunTrace(arguments + " --quiet --out '" + tool.string() + "'", "", "", LURDAN_EXPERIMENT);
  EXPECT_EQ(run.Status, 0) << run.Err;
  const auto toolFiles = FolderFiles(tool);
  const auto savedFiles = FolderFiles(saved);
  EXPECT_EQ(savedFiles.size(), toolFiles.size());
  for (const auto& [name, bytes] : toolFiles) {
    EXPECT_TRUE(savedFiles.contains(name) && savedFiles.at(name) == bytes) << name;
  }
  return savedFiles.size();
}

TEST_F(ComparisonWindowTest, TheFormSaysBesideAFieldWhyItCannotStart) {
  EXPECT_EQ(Window->windowTitle(), "Lurdan 1.01 – Vergleich");
  EXPECT_EQ(Window->Edit_numbers->text(), "15") << "prefilled with the sliders";
  EXPECT_EQ(Window->Edit_size->text(), "61");
  EXPECT_EQ(Window->Edit_runs->text(), "30");
  EXPECT_EQ(Window->Edit_budget->text(), "100.000");
  EXPECT_TRUE(Window->Button_start->isEnabled());
  struct TCase {
    QLineEdit* TComparisonWindow::*Field;
    const char* Typed;
    const char* Problem;  // empty where Starten may be pressed
  };
  const TCase cases[] = {
      {&TComparisonWindow::Edit_mutate, "0, 1, 2, 5, 10", ""},
      {&TComparisonWindow::Edit_mutate, "0,1", ""},
      {&TComparisonWindow::Edit_mutate, "0, 51", "51 liegt nicht im Bereich von 0 bis 50."},
      {&TComparisonWindow::Edit_mutate, "", "Bitte einen Wert oder eine Liste eingeben."},
      {&TComparisonWindow::Edit_mutate, "1,,2",
       "Zwischen zwei Kommas oder am Ende fehlt ein Wert."},
      {&TComparisonWindow::Edit_mutate, "1; 2",
       "„1; 2“ ist keine ganze Zahl; mehrere Werte durch Kommas trennen."},
      {&TComparisonWindow::Edit_mutate, "2, 2", "2 steht zweimal in der Liste."},
      {&TComparisonWindow::Edit_size, "-1",
       "„-1“ ist keine ganze Zahl; mehrere Werte durch "
       "Kommas trennen."},
      {&TComparisonWindow::Edit_budget, "20000", ""},
      {&TComparisonWindow::Edit_budget, "1.000.000.001",
       "1.000.000.001 liegt nicht im Bereich von 1 bis 1.000.000.000."},
      {&TComparisonWindow::Edit_budget, "10.00", "„10.00“ ist keine ganze Zahl."},
      {&TComparisonWindow::Edit_runs, "0", "0 liegt nicht im Bereich von 1 bis 1.000.000."},
      {&TComparisonWindow::Edit_startState, "4294967295", ""},
      {&TComparisonWindow::Edit_startState, "4294967296",
       "4.294.967.296 liegt nicht im Bereich von 0 bis 4.294.967.295."},
  };
  for (const TCase& c : cases) {
    QLineEdit* field = Window->*c.Field;
    const QString before = field->text();
    field->setText(c.Typed);
    const QString problem = c.Problem;
    EXPECT_EQ(Window->Button_start->isEnabled(), problem.isEmpty()) << c.Typed;
    // The problem stands in the label beside the field, and is what a screen reader hears of it.
    EXPECT_EQ(field->accessibleDescription().toStdString(),
              (problem.isEmpty() ? field->toolTip() : problem).toStdString())
        << c.Typed;
    field->setText(before);
  }
  // Too large a plan is said beside the runs.
  Window->Edit_numbers->setText("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
  Window->Edit_variation->setText("1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
  EXPECT_FALSE(Window->Button_start->isEnabled());
  EXPECT_EQ(Window->Edit_runs->accessibleDescription().toStdString(),
            "110 Einstellungen, mehr als die 100, die ein Vergleich haben kann.");
}

// The window's comparison, saved, is the folder lurdan-experiment makes of the same plan; the
// tool's folder, opened, shows the same table; a folder that is not a whole one is refused.
TEST_F(ComparisonWindowTest, ItsFolderIsTheToolsAndTheToolsIsOpened) {
  Fill("0, 1", "6", "4.000");
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  EXPECT_EQ(Window->Runs.State(), TState::Running);
  ASSERT_TRUE(RunsToTheEnd());
  EXPECT_EQ(Window->Runs.Done().Records.size(), 12u);
  EXPECT_EQ(Window->Sentence().toStdString(),
            "Mutationsrate 1 % endet am häufigsten und am schnellsten: 6 von 6 Läufen, erwartet "
            "nach 118 Generationen; sicher besser als 0 %.");
  // Tab goes from the commands to the answer, then into the table at its first cell.
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
  Window->Button_save->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Window->Button_save, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Window->Label_sentence);
  QTest::keyClick(Window->Label_sentence, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Window->Table);
  EXPECT_EQ(Window->Table->currentRow(), 0);
  const fs::path saved = OwnFolder() / "saved";
  EXPECT_EQ(Window->SaveTo(QString::fromStdString(saved.string())), "");
  EXPECT_EQ(
      ExpectTheToolsFolder(saved, "--numbers 15 --size 50 --mutate 0,1 --runs 6 --budget 4000"),
      12u + 12u)
      << "a course each, the plan, runs, the courses, summary, targets, scores, pictures";
  const fs::path tool = OwnFolder() / "tool-saved";

  // Opened in a fresh program, the tool's folder shows the same comparison, ended.
  Form.reset();
  SetUp();
  EXPECT_EQ(Window->OpenFrom(QString::fromStdString(tool.string())), "");
  EXPECT_EQ(Window->Runs.State(), TState::Ended);
  EXPECT_EQ(Window->Edit_mutate->text(), "0, 1");
  EXPECT_EQ(Window->Edit_budget->text(), "4.000");
  ASSERT_EQ(Window->Table->rowCount(), 2);
  EXPECT_EQ(Window->Table->item(1, 0)->text(), "Mutationsrate 1 %");
  EXPECT_EQ(Window->Table->item(1, 2)->text(), "6");
  EXPECT_EQ(Window->Table->item(1, 3)->text(), "100,0 %");
  EXPECT_EQ(Window->Table->item(1, 4)->text(), "61–100 %") << "Wilson's interval for 6 of 6";
  EXPECT_EQ(Window->Table->item(1, 6)->text(), "116") << "the tool's median, 116";
  EXPECT_EQ(Window->Table->item(1, 8)->text(), "118");
  EXPECT_EQ(Window->Table->item(1, 10)->text(), "beste");
  EXPECT_EQ(Window->Table->item(0, 11)->text(), "ja, schlechter");

  // A course missing: refused, in one sentence, and the comparison shown stays.
  fs::remove(tool / "courses" / "setting-2-run-3.csv");
  const QString refused = Window->OpenFrom(QString::fromStdString(tool.string()));
  EXPECT_TRUE(
      refused.endsWith("ist kein ganzes Experiment: 1 Lauf ohne ganzen Verlauf in "
                       "courses."))
      << refused.toStdString();
  EXPECT_EQ(Window->Runs.Done().Records.size(), 12u);
  const fs::path none = OwnFolder() / "none";
  fs::create_directory(none);
  EXPECT_TRUE(Window->OpenFrom(QString::fromStdString(none.string()))
                  .endsWith("ist kein ganzes Experiment: ihm fehlt die Datei experiment.txt."));
  // Nor is the comparison saved over a folder of other things.
  std::ofstream(none / "notes.txt") << "mine";
  EXPECT_TRUE(
      Window->SaveTo(QString::fromStdString(none.string())).contains("enthält schon anderes"));
  EXPECT_EQ(Slurp(none / "notes.txt"), "mine");
  EXPECT_FALSE(fs::exists(none / "experiment.txt"));
}

// Paused, the runs under way end and are kept and no other starts; "Weiter" runs the rest and
// "Abbrechen" keeps what is done. Closing the window pauses it.
TEST_F(ComparisonWindowTest, PausedTakenUpAndCancelledItKeepsItsRuns) {
  Fill("0, 1", "200", "4.000");
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return !Window->Runs.Done().Records.empty(); }));
  EXPECT_EQ(Window->Button_pause->text(), "Anhalten");
  QTest::mouseClick(Window->Button_pause, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return Window->Runs.State() == TState::Paused; }));
  EXPECT_EQ(Window->Button_pause->text(), "Weiter");
  const std::size_t paused = Window->Runs.Done().Records.size();
  EXPECT_LT(paused, 400u);
  EXPECT_EQ(Window->Runs.RunsLeft().size(), 400u - paused);
  // Each run kept is the one the run order gives, none twice.
  std::set<TRunKey> keys;
  for (const TRunRecord& record : Window->Runs.Done().Records) keys.insert(record.Key);
  EXPECT_EQ(keys.size(), paused);
  QTest::mouseClick(Window->Button_pause, Qt::LeftButton);
  EXPECT_EQ(Window->Runs.State(), TState::Running);
  ASSERT_TRUE(RunUntil([&] { return Window->Runs.Done().Records.size() > paused; }));
  Window->close();
  ASSERT_TRUE(RunUntil([&] { return Window->Runs.State() == TState::Paused; }));
  const std::size_t closed = Window->Runs.Done().Records.size();
  PressOnTheMainWindow(Qt::Key_E);
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(Window->Edit_runs->text(), "200") << "the comparison is shown again";
  QTest::mouseClick(Window->Button_pause, Qt::LeftButton);
  EXPECT_EQ(Window->Runs.State(), TState::Running);
  QTest::mouseClick(Window->Button_cancel, Qt::LeftButton);
  ASSERT_TRUE(RunsToTheEnd());
  EXPECT_GE(Window->Runs.Done().Records.size(), closed);
  EXPECT_FALSE(Window->Runs.RunsLeft().empty());
  EXPECT_TRUE(Window->Sentence().startsWith("Bisher: ")) << Window->Sentence().toStdString();
  EXPECT_TRUE(Window->Button_start->isEnabled());
}

// A comparison cancelled half way and saved is one lurdan-experiment goes on with: the tool runs
// only the rest, and ends as the whole experiment does.
TEST_F(ComparisonWindowTest, ASavedHalfComparisonIsOneTheToolGoesOnWith) {
  // Runs that never end within their 2.000 generations, so that many are still to come.
  Fill("0, 1", "60", "2.000");
  Window->Edit_size->setText("61");
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return Window->Runs.Done().Records.size() >= 5; }));
  Window->Runs.Cancel();
  ASSERT_TRUE(RunsToTheEnd());
  const std::size_t done = Window->Runs.Done().Records.size();
  ASSERT_LT(done, 120u);
  const fs::path half = OwnFolder() / "half";
  ASSERT_EQ(Window->SaveTo(QString::fromStdString(half.string())), "");
  const std::string plan = "--numbers 15 --size 61 --mutate 0,1 --runs 60 --budget 2000 --out '";
  const TRun goneOn = RunTrace(plan + half.string() + "'", "", "", LURDAN_EXPERIMENT);
  ASSERT_EQ(goneOn.Status, 0) << goneOn.Err;
  EXPECT_NE(goneOn.Err.find(std::to_string(done) + " done already"), std::string::npos)
      << goneOn.Err;
  const fs::path whole = OwnFolder() / "whole";
  ASSERT_EQ(RunTrace(plan + whole.string() + "' --quiet", "", "", LURDAN_EXPERIMENT).Status, 0);
  EXPECT_EQ(Slurp(half / "summary.csv"), Slurp(whole / "summary.csv"));
  EXPECT_EQ(Slurp(half / "median-course.csv"), Slurp(whole / "median-course.csv"));
}

// A comparison started again with more values, runs and generations keeps the runs it ran: each
// under its setting's new place, those the shorter budget ended gone on from their last state,
// and it ends as the grown experiment run whole by the tool, file for file.
TEST_F(ComparisonWindowTest, StartedAgainGrownItKeepsItsRunsAndEndsAsTheWhole) {
  Fill("1", "3", "300");
  Window->Edit_size->setText("61");  // no run ends within 300 generations
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  ASSERT_TRUE(RunsToTheEnd());
  ASSERT_EQ(Window->Runs.Done().Records.size(), 3u);
  ASSERT_EQ(Window->Runs.Done().StateFiles.size(), 3u) << "each run's last state kept";
  Fill("0, 1", "4", "600");
  Window->Edit_size->setText("61");
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  EXPECT_TRUE(Window->Runs.Done().Records.empty())
      << "runs the longer budget goes on with are not done yet";
  EXPECT_EQ(Window->Runs.RunsLeft().size(), 8u);
  ASSERT_TRUE(RunsToTheEnd());
  const fs::path grown = OwnFolder() / "grown";
  ASSERT_EQ(Window->SaveTo(QString::fromStdString(grown.string())), "");
  ExpectTheToolsFolder(grown, "--numbers 15 --size 61 --mutate 0,1 --runs 4 --budget 600");
  // The same plan again, or more runs of it, runs only what is new.
  Window->Edit_runs->setText("5");
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  EXPECT_EQ(Window->Runs.Done().Records.size(), 8u);
  EXPECT_EQ(Window->Runs.RunsLeft().size(), 2u);
  ASSERT_TRUE(RunsToTheEnd());
  // A smaller budget is another comparison: nothing is kept.
  Window->Edit_budget->setText("500");
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  EXPECT_TRUE(Window->Runs.Done().Records.empty());
  EXPECT_EQ(Window->Runs.RunsLeft().size(), 10u);
}

// "Schlechtere früh aufgeben" races the settings as lurdan-experiment --race does: the same
// steps, the same runs kept (none of those that went ahead of the race), the same folder.
TEST_F(ComparisonWindowTest, ARaceInTheWindowIsTheToolsRace) {
  Fill("1, 2, 5", "20", "5.000");
  Window->Edit_size->setText("45, 50");
  Window->Check_race->setChecked(true);
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  ASSERT_TRUE(RunsToTheEnd());
  EXPECT_LT(Window->Runs.Done().Records.size(), 120u) << "the race spared runs";
  ASSERT_TRUE(Window->Runs.Race() && !Window->Runs.Race()->LeftAfter().empty());
  const std::size_t dropped = Window->Runs.Race()->LeftAfter().begin()->first;
  EXPECT_TRUE(Window->Table->item(static_cast<int>(dropped), 0)->text().contains("aufgegeben nach"))
      << Window->Table->item(static_cast<int>(dropped), 0)->text().toStdString();
  const fs::path raced = OwnFolder() / "raced";
  ASSERT_EQ(Window->SaveTo(QString::fromStdString(raced.string())), "");
  ExpectTheToolsFolder(raced, "--size 45,50 --mutate 1,2,5 --runs 20 --budget 5000 --race");
}

// A setting's median run, watched in the main window, ends exactly as the comparison's did.
TEST_F(ComparisonWindowTest, ASettingsMedianRunEndsInTheMainWindowAsItDidInTheComparison) {
  Fill("0, 1", "5", "4.000");
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  ASSERT_TRUE(RunsToTheEnd());
  Window->Table->setCurrentCell(1, 0);
  ASSERT_TRUE(Window->Button_watch->isEnabled());
  // The median of five runs by cost: the third.
  std::vector<TRunRecord> runs;
  for (const TRunRecord& r : Window->Runs.Done().Records) {
    if (r.Key.Setting == 1) runs.push_back(r);
  }
  std::sort(runs.begin(), runs.end(),
            [](const TRunRecord& a, const TRunRecord& b) { return a.Generations < b.Generations; });
  const TRunRecord median = runs[2];
  QTest::mouseClick(Window->Button_watch, Qt::LeftButton);
  EXPECT_EQ(Form->ScrollBar_Size->Position(), 50);
  EXPECT_EQ(Form->ScrollBar_Mutate->Position(), 1);
  ASSERT_TRUE(RunUntil([&] { return Form->Search().State() == TRunState::Ended; }));
  EXPECT_EQ(Form->Search().Generation(), median.Generations);
  EXPECT_EQ(Form->Search().Score(), median.BestScore);
  EXPECT_EQ(Form->Search().History().Current()->StartState(), median.StartState);
  // Its end picture is the trace's of the same run.
  const auto file = OwnFolder() / "median-run.png";
  const TRun trace = RunTrace("--numbers 15 --size 50 --mutate 1 --variation 1 --start-state " +
                              std::to_string(median.StartState) +
                              " --generations 4000 --picture '" + file.string() + "'");
  ASSERT_EQ(trace.Status, 0) << trace.Err;
  QApplication::processEvents();
  EXPECT_EQ(Form->ImagePaint->Picture().convertToFormat(QImage::Format_RGB32),
            QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32));
}

// Runs of two settings in the history: it says that single runs cannot tell them apart, and
// its button compares exactly those two settings.
TEST_F(ComparisonWindowTest, TheHistorysRunsOfDifferentSettingsAreComparedAsThey) {
  Window->close();
  const auto runFor = [&](long long generations) {
    Form->Button_createRechtClick();
    while (Form->Search().Running() && Form->Search().Generation() < generations) {
      Form->Search().RunGeneration();
    }
  };
  runFor(50);
  PressOnTheMainWindow(Qt::Key_H);
  THistoryWindow* history = Form->History;
  ASSERT_NE(history, nullptr);
  EXPECT_FALSE(history->Button_compare->isVisible()) << "one run, nothing to compare";
  Form->ScrollBar_Mutate->setValue(3);
  Form->ScrollBar_Numbers->setValue(20);
  runFor(50);
  Form->Search().Pause();
  history->Follow();
  ASSERT_TRUE(history->Button_compare->isVisible());
  EXPECT_TRUE(history->Label_compare->isVisible());
  QTest::mouseClick(history->Button_compare, Qt::LeftButton);
  EXPECT_TRUE(Window->isVisible());
  EXPECT_FALSE(Window->Edit_mutate->isVisible()) << "the settings listed, not lists";
  EXPECT_TRUE(Window->Label_listed->text().contains("15 Rechtecke, Größe 61 px, Mutationsrate 1 %"))
      << Window->Label_listed->text().toStdString();
  QTest::mouseClick(Window->Button_start, Qt::LeftButton);
  const std::vector<TRunSettings> listed{{15, 61, 1, 1}, {20, 61, 1, 3}};
  EXPECT_EQ(Window->Runs.Plan().Settings(), listed);
  EXPECT_EQ(Window->Runs.RunsInAll(), 60u);
  Window->Runs.Cancel();
  ASSERT_TRUE(RunsToTheEnd());
}

}  // namespace
