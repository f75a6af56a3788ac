// The picture's menu on Qt's offscreen platform: its items, when copying and saving are
// offered, and watching every generation, which runs the same generations, only slower.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <vector>

#include "engine/fixed_controls.h"
#include "engine/random.h"
#include "output/bitmap_image.h"
#include "output/picture_files.h"
#include "window/main_window.h"

namespace {

// Records every score the search tells the window, after the window has shown it.
void RecordScores(TForm1& form, std::vector<int>& scores) {
  auto& told = form.Search().Events.ScoreChanged;
  told = [&scores, show = told](int score) {
    show(score);
    scores.push_back(score);
  };
}

bool Running(const TForm1& form) { return form.Label_Ready->text() != "Programm bereit"; }

// Lets the event loop run until done() says yes, for up to two minutes. QTest::qWaitFor would
// sleep 10 ms between passes, and so slow the idle loop down to a hundred generations a second.
template <typename TCondition>
bool RunUntil(TCondition done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 120'000) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

TEST(PictureMenu, HoldsItsCommandsAndOffersThemOnceALayoutIsShown) {
  ResetRandom();
  TForm1 form;
  form.show();
  QStringList texts;
  for (const QAction* action : form.PictureMenu->actions()) texts.push_back(action->text());
  QFile items(LURDAN_PICTURE_MENU_ITEMS);
  ASSERT_TRUE(items.open(QIODevice::ReadOnly | QIODevice::Text));
  EXPECT_EQ(texts, QString::fromUtf8(items.readAll()).split('\n', Qt::SkipEmptyParts));
  EXPECT_EQ(QFontInfo(form.PictureMenu->font()).family(), "Tahoma");
  EXPECT_TRUE(form.PictureMenu->Action_watch->isCheckable());
  EXPECT_FALSE(form.PictureMenu->Action_watch->isChecked());
  EXPECT_EQ(form.PictureMenu->Action_copy->shortcut(), QKeySequence(QKeySequence::Copy));
  EXPECT_EQ(form.PictureMenu->Action_save->shortcut(), QKeySequence(QKeySequence::Save));
  const auto offered = [&] {
    return form.PictureMenu->Action_copy->isEnabled() && form.PictureMenu->Action_save->isEnabled();
  };
  EXPECT_FALSE(offered()) << "nothing to copy before the first run";
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  EXPECT_TRUE(offered());
  QTest::mouseClick(form.Button_delete, Qt::LeftButton);
  EXPECT_FALSE(offered()) << "nothing to copy once cleared";
}

TEST(PictureMenu, CopyPutsThePictureAsItIsOnTheClipboard) {
  ResetRandom();
  TForm1 form;
  form.show();
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return !Running(form); }));
  form.PictureMenu->Action_copy->trigger();
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(FieldWidth, FieldHeight));
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
            ImageOf(form.Search().Picture()).convertToFormat(QImage::Format_RGB32));
}

// Watched, a run shows a generation a frame; switched back halfway, it goes on at full speed.
// Either way it runs the generations a run at full speed runs, to the same end.
TEST(PictureMenu, WatchingEveryGenerationRunsTheSameGenerations) {
  ResetRandom();
  TFixedControls controls;
  TArrangement engine(controls);
  engine.CreateBuffer();
  engine.ClearAll();
  engine.SeedPopulation();
  std::vector<int> expected;
  do {
    engine.RunGeneration();
    expected.push_back(controls.Score);
  } while (controls.Score > StopScore);
  ASSERT_GT(expected.size(), 100u);

  ResetRandom();
  TForm1 form;
  std::vector<int> scores;
  RecordScores(form, scores);
  form.show();
  form.PictureMenu->Action_watch->setChecked(true);
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return scores.size() >= 30; }));
  EXPECT_TRUE(Running(form));
  form.PictureMenu->Action_watch->setChecked(false);
  ASSERT_TRUE(RunUntil([&] { return !Running(form); }));
  scores.erase(scores.begin());  // the 0 that clearing shows
  EXPECT_EQ(scores, expected);
  EXPECT_EQ(ImageOf(form.Search().Picture()), ImageOf(engine.Buffer));
  EXPECT_TRUE(form.PictureMenu->Action_copy->isEnabled());
}

// F5 pauses a run where it is and the program sleeps; F6 steps one generation at a time; F5
// again goes on; out of turn the keys do nothing. Keys reach the window wherever the focus is.
TEST(PictureMenu, PausesStepsAndGoesOnByKeys) {
  ResetRandom();
  TForm1 form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const TSearch& search = form.Search();
  TPictureMenu& menu = *form.PictureMenu;
  EXPECT_FALSE(menu.Action_pause->isEnabled()) << "no run to pause";
  EXPECT_FALSE(menu.Action_step->isEnabled());
  QTest::keyClick(form.ScrollBar_Size, Qt::Key_F5);
  EXPECT_EQ(search.State(), TRunState::NoRun);

  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return search.Generation() >= 20; }));
  EXPECT_FALSE(menu.Action_step->isEnabled()) << "no step while running";
  QTest::keyClick(form.ScrollBar_Size, Qt::Key_F6);
  QTest::keyClick(form.ScrollBar_Size, Qt::Key_F5);
  ASSERT_EQ(search.State(), TRunState::Paused);
  EXPECT_EQ(form.Label_Ready->text(), "Optimierung angehalten");
  EXPECT_EQ(menu.Action_pause->text(), "Weiter");
  EXPECT_TRUE(menu.Action_step->isEnabled());
  EXPECT_EQ(form.Label_area->text().toInt(), search.Score());
  ASSERT_TRUE(RunUntil([&] { return !form.ApplicationEvents1->Awake(); })) << "sleeps paused";
  const long long pausedAt = search.Generation();
  QApplication::processEvents();
  EXPECT_EQ(search.Generation(), pausedAt);

  for (int step = 1; step <= 3; ++step) {
    QTest::keyClick(form.Button_delete, Qt::Key_F6);
    EXPECT_EQ(search.Generation(), pausedAt + step);
    EXPECT_EQ(search.State(), TRunState::Paused);
  }
  QTest::keyClick(form.ScrollBar_Mutate, Qt::Key_F5);
  EXPECT_EQ(search.State(), TRunState::Running);
  EXPECT_EQ(form.Label_Ready->text(), "Optimierung läuft ...");
  EXPECT_EQ(menu.Action_pause->text(), "Anhalten");
  ASSERT_TRUE(RunUntil([&] { return search.Generation() > pausedAt + 10; })) << "goes on";

  QTest::keyClick(form.ScrollBar_Size, Qt::Key_F5);
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  EXPECT_EQ(search.State(), TRunState::Running) << "a new run starts unpaused";
  QTest::keyClick(form.ScrollBar_Size, Qt::Key_F5);
  QTest::mouseClick(form.Button_delete, Qt::LeftButton);
  EXPECT_EQ(search.State(), TRunState::NoRun);
  EXPECT_EQ(form.Label_Ready->text(), "Programm bereit");
  EXPECT_FALSE(menu.Action_pause->isEnabled());
}

// Ctrl+G shows the whole last generation, as the trace writes it, and again the best layout;
// before any layout it does nothing.
TEST(PictureMenu, CtrlGShowsTheWholeGeneration) {
  ResetRandom();
  TFixedControls controls;
  TArrangement engine(controls);
  engine.CreateBuffer();
  engine.ClearAll();
  engine.SeedPopulation();
  do engine.RunGeneration();
  while (controls.Score > StopScore);
  const QImage expected = QImage::fromData(
      QByteArray::fromStdString(GenerationPictureFile(engine, TPictureFormat::Png)));

  ResetRandom();
  TForm1 form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(form.ScrollBar_Size, Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(form.PictureMenu->Action_whole->isChecked()) << "grey before any layout";
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return !Running(form); }));
  const QImage best = form.ImagePaint->Picture().copy();
  QTest::keyClick(form.ScrollBar_Size, Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(form.Search().ShowsWholeGeneration());
  EXPECT_EQ(form.ImagePaint->Picture().convertToFormat(QImage::Format_RGB32),
            expected.convertToFormat(QImage::Format_RGB32));
  QTest::keyClick(form.Button_delete, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(form.ImagePaint->Picture(), best);
}

}  // namespace
