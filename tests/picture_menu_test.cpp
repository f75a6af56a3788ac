// The picture's menu on Qt's offscreen platform: its items, when copying and saving are
// offered, and watching every generation, which runs the same generations, only slower.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <vector>

#include "fixed_controls.h"
#include "main.h"
#include "platform/bitmap_image.h"
#include "platform/random.h"

namespace {

// The window, with every score it is shown recorded.
class TRecordingForm : public TForm1 {
 public:
  std::vector<int> Scores;

 protected:
  void ShowScore(int score) override {
    Scores.push_back(score);
    TForm1::ShowScore(score);
  }
};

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
  std::vector<QString> texts;
  for (const QAction* action : form.PictureMenu->actions()) texts.push_back(action->text());
  EXPECT_EQ(texts, (std::vector<QString>{"Jede Generation zeigen", "Bild kopieren",
                                         "Bild speichern unter …"}));
  EXPECT_EQ(QFontInfo(form.PictureMenu->font()).family(), "Tahoma");
  EXPECT_TRUE(form.Action_watch->isCheckable());
  EXPECT_FALSE(form.Action_watch->isChecked());
  EXPECT_EQ(form.Action_copy->shortcut(), QKeySequence(QKeySequence::Copy));
  EXPECT_EQ(form.Action_save->shortcut(), QKeySequence(QKeySequence::Save));
  const auto offered = [&] {
    return form.Action_copy->isEnabled() && form.Action_save->isEnabled();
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
  form.Action_copy->trigger();
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(FieldWidth, FieldHeight));
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
            ImageOf(form.Buffer).convertToFormat(QImage::Format_RGB32));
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
  TRecordingForm form;
  form.show();
  form.Action_watch->setChecked(true);
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return form.Scores.size() >= 30; }));
  EXPECT_TRUE(Running(form));
  form.Action_watch->setChecked(false);
  ASSERT_TRUE(RunUntil([&] { return !Running(form); }));
  form.Scores.erase(form.Scores.begin());  // the 0 that clearing shows
  EXPECT_EQ(form.Scores, expected);
  EXPECT_EQ(ImageOf(form.Buffer), ImageOf(engine.Buffer));
  EXPECT_TRUE(form.Action_copy->isEnabled());
}

}  // namespace
