// Keeping a run: saved from the window as it stands, opened in another window paused where it
// stood, and going on from there to the end the run would have had.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include "engine/fixed_settings.h"
#include "event_loop.h"
#include "output/bitmap_image.h"
#include "output/course_plot.h"
#include "output/german_number.h"
#include "output/run_file.h"
#include "window/history_window.h"
#include "window/main_window.h"
#include "window/run_commands.h"
#include "window/spoken_words.h"

namespace {

QStringList Heard(const TForm1& form) {
  QStringList heard;
  for (const QWidget* notification : form.Announcer->findChildren<QWidget*>()) {
    if (notification->isVisible()) heard << notification->accessibleName();
  }
  return heard;
}

class RunCommandsTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return QDir(Folder.path()).filePath(name); }

  // Runs the defaults in form to generation, pauses there, and saves the run as name.
  void SavePausedAt(TForm1& form, long long generation, const char* name) {
    QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
    ASSERT_TRUE(RunUntil([&] { return form.Search().Generation() >= generation; }));
    form.PictureMenu->Action_pause->trigger();
    ASSERT_EQ(form.Search().State(), TRunState::Paused);
    ASSERT_EQ(SaveRun(form.Search(), Path(name)), "");
  }

  // The bytes of the file name in the folder; none where it cannot be read.
  QByteArray Bytes(const char* name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir Folder;
};

}  // namespace

TEST_F(RunCommandsTest, ASavedRunOpensPausedAndGoesOnToTheEndOfTheRunNeverSaved) {
  // The defaults' run to its end, with nobody looking.
  TFixedSettings settings;
  TSearch alone(settings);
  alone.CreatePicture();
  alone.Create();
  while (alone.Running()) alone.RunGeneration();

  TForm1 first;
  first.show();
  QTest::mouseClick(first.Button_createRecht, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return first.Search().Generation() >= 300; }));
  first.PictureMenu->Action_pause->trigger();
  ASSERT_EQ(first.Search().State(), TRunState::Paused);
  EXPECT_TRUE(first.PictureMenu->Action_saveRun->isEnabled());
  ASSERT_EQ(SaveRun(first.Search(), Path("lauf.lurdan")), "");
  const long long savedAt = first.Search().Generation();
  const int savedScore = first.Search().Score();

  TForm1 second;
  second.show();
  second.ScrollBar_Numbers->setValue(40);  // the file's sliders take their place
  second.ScrollBar_Mutate->setValue(9);
  ASSERT_EQ(second.OpenRun(Path("lauf.lurdan")), "");
  const TSearch& search = second.Search();
  EXPECT_EQ(search.State(), TRunState::Paused);
  EXPECT_EQ(search.Generation(), savedAt);
  EXPECT_EQ(second.Label_area->text().toInt(), savedScore);
  EXPECT_EQ(second.Label_Ready->text(), "Optimierung angehalten");
  EXPECT_EQ(second.ScrollBar_Numbers->Position(), 15);
  EXPECT_EQ(second.ScrollBar_Mutate->Position(), 1);
  EXPECT_EQ(second.Label_Numbers->text(), "15");
  EXPECT_TRUE(Heard(second).contains(QString("Lauf geöffnet: Generation %1, Fläche %2, angehalten")
                                         .arg(SpokenNumber(savedAt), SpokenNumber(savedScore))))
      << Heard(second).join(" | ").toStdString();
  EXPECT_TRUE(RunUntil([&] { return !second.ApplicationEvents1->Awake(); })) << "paused, it sleeps";
  EXPECT_EQ(search.Generation(), savedAt);

  second.PictureMenu->Action_pause->trigger();  // "Weiter"
  ASSERT_TRUE(RunUntil([&] { return search.State() == TRunState::Ended; }));
  EXPECT_EQ(search.Generation(), alone.Generation());
  EXPECT_EQ(search.Score(), alone.Score());
  EXPECT_EQ(ImageOf(search.Picture()), ImageOf(alone.Picture()));
  EXPECT_EQ(second.ImagePaint->Picture(), ImageOf(alone.Picture()));
}

// A run that cannot end is told so when it is opened, as when it is created; asked to save a
// run where there is none, the window says so.
TEST_F(RunCommandsTest, WhatARunCannotDoIsHeard) {
  TForm1 first;
  first.show();
  SaveRunAs(&first, first.Search(), *first.Announcer);
  EXPECT_TRUE(Heard(first).contains("Kein Lauf zum Speichern"))
      << Heard(first).join(" | ").toStdString();
  first.ScrollBar_Numbers->setValue(17);
  QTest::mouseClick(first.Button_createRecht, Qt::LeftButton);
  first.PictureMenu->Action_pause->trigger();
  ASSERT_EQ(SaveRun(first.Search(), Path("siebzehn.lurdan")), "");

  TForm1 second;
  second.show();
  ASSERT_EQ(second.OpenRun(Path("siebzehn.lurdan")), "");
  EXPECT_TRUE(Heard(second).contains(
      "Die Quadrate sind zusammen größer als das Feld: die Suche kann nicht von selbst enden"))
      << Heard(second).join(" | ").toStdString();
}

// A file that is not a run, or a run that does not fit, is refused in one sentence, and the
// window goes on with what it had, the sliders as they were.
TEST_F(RunCommandsTest, WhatCannotBeOpenedChangesNothing) {
  TForm1 form;
  form.show();
  SavePausedAt(form, 50, "good.lurdan");
  const QByteArray bytes = Bytes("good.lurdan");
  ASSERT_FALSE(bytes.isEmpty());
  const auto write = [&](const char* name, const QByteArray& content) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  };
  write("cut.lurdan", bytes.left(bytes.size() / 2));
  write("picture.lurdan", QByteArray("\x89PNG\r\n\x1a\n", 8));
  QByteArray lower = bytes;  // a best score that its layouts do not give
  const int best = lower.indexOf(" best ") + 6;
  const int end = lower.indexOf('\n', best);
  const QByteArray score = lower.mid(best, end - best);
  lower.replace(best, end - best, QByteArray::number(score.toInt() - 1));
  const int step = lower.lastIndexOf("step ");
  const int stepScore = lower.indexOf(' ', step + 5) + 1;  // "step G S X": S, before the spread
  lower.replace(stepScore, lower.indexOf(' ', stepScore) - stepScore,
                QByteArray::number(score.toInt() - 1));
  write("lower.lurdan", lower);

  form.ScrollBar_Size->setValue(44);
  const long long generation = form.Search().Generation();
  const QImage picture = form.ImagePaint->Picture().copy();
  for (const char* name : {"cut.lurdan", "picture.lurdan", "lower.lurdan", "none.lurdan"}) {
    SCOPED_TRACE(name);
    const QString said = form.OpenRun(Path(name));
    EXPECT_TRUE(
        said.startsWith(QString("Der Lauf „%1“ konnte nicht geöffnet werden: ").arg(Path(name))))
        << said.toStdString();
    EXPECT_FALSE(said.contains('\n'));
    EXPECT_EQ(form.Search().State(), TRunState::Paused);
    EXPECT_EQ(form.Search().Generation(), generation);
    EXPECT_EQ(form.ScrollBar_Size->Position(), 44);
    EXPECT_EQ(form.ImagePaint->Picture(), picture);
  }
  EXPECT_TRUE(form.OpenRun(Path("lower.lurdan")).contains("verändert"));
}

// Saving the run waits for a run with a generation, and ends with the run.
TEST_F(RunCommandsTest, SavingTheRunIsOfferedWhileThereIsOne) {
  TForm1 form;
  form.show();
  QAction* save = form.PictureMenu->Action_saveRun;
  EXPECT_FALSE(save->isEnabled());
  EXPECT_TRUE(form.PictureMenu->Action_openRun->isEnabled());
  EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  EXPECT_EQ(form.PictureMenu->Action_openRun->shortcut(), QKeySequence(QKeySequence::Open));
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  EXPECT_TRUE(save->isEnabled());
  ASSERT_TRUE(RunUntil([&] { return form.Search().State() == TRunState::Ended; }));
  EXPECT_TRUE(save->isEnabled()) << "an ended run can be kept too";
  QTest::mouseClick(form.Button_delete, Qt::LeftButton);
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(SaveRun(form.Search(), Path("nothing.lurdan")), "");
  EXPECT_FALSE(QFile::exists(Path("nothing.lurdan")));
}

// A run grown past what a run file holds is not saved: the window says why, and writes nothing.
TEST_F(RunCommandsTest, ARunPastWhatAFileHoldsIsNotSaved) {
  TForm1 form;
  form.show();
  SavePausedAt(form, 20, "lauf.lurdan");
  TSavedRun run = form.Search().Save();
  run.Generation = RunFileMaxGeneration + 1;
  EXPECT_EQ(SaveRun(run, Path("spät.lurdan")),
            "Der Lauf konnte nicht als „" + Path("spät.lurdan") +
                "“ gespeichert werden: der Lauf ist über Generation 1.000.000.000.000.000 hinaus, "
                "die letzte, die eine Lauf-Datei fasst");
  EXPECT_FALSE(QFile::exists(Path("spät.lurdan")));
}

// A picture or plot saved from the windows says which run it shows: the program, the settings
// the run was created with and its start state; the history's legend and the plot's words
// name the start state too.
TEST_F(RunCommandsTest, SavedPicturesAndThePlotNameTheRunsStartState) {
  TForm1 form;
  form.show();
  form.ScrollBar_Numbers->setValue(20);
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return form.Search().Generation() >= 40; }));
  form.PictureMenu->Action_pause->trigger();
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);  // a second run, another state
  const std::uint32_t start = form.Search().History().Current()->StartState();
  ASSERT_NE(start, TRandom::FixedState);
  const QString described = QString(
                                "Lauf mit 20 Rechtecken, Größe 61, Variation 1, Mutation 1, "
                                "Startzustand %1")
                                .arg(start);

  ASSERT_EQ(form.PictureMenu->SavePicture(Path("bild.png"), TFileFormat::Png), "");
  const QImage png(Path("bild.png"));
  EXPECT_EQ(png.text("Software"), "lurdan 1.01");
  EXPECT_EQ(png.text("Description"), described);
  ASSERT_EQ(form.PictureMenu->SavePicture(Path("bild.svg"), TFileFormat::Svg), "");
  QFile svg(Path("bild.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QString svgText = QString::fromUtf8(svg.readAll());
  EXPECT_TRUE(svgText.contains("<title>lurdan 1.01</title>\n<desc>" + described + "</desc>"))
      << svgText.left(400).toStdString();

  form.OpenHistory();
  ASSERT_EQ(form.History->SaveCourse(Path("verlauf.png"), TFileFormat::Png), "");
  EXPECT_EQ(QImage(Path("verlauf.png")).text("Description"), described);
  // Two runs of the same sliders: the legend says those once, and each run by its start state.
  bool legendNamesIt = false, legendSharesTheSliders = false;
  for (const TPlotText& text : form.History->Plot->Figure().Texts) {
    legendNamesIt |= text.Text.startsWith("Start " + QString::number(start) + ": beste ");
    legendSharesTheSliders |=
        text.Text == "Alle: 20 Rechtecke, Größe 61 px, Variation 1 px, Mutation 1 %";
  }
  EXPECT_TRUE(legendSharesTheSliders);
  EXPECT_TRUE(legendNamesIt);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(form.History->Plot)
                  ->text(QAccessible::Description)
                  .contains(QString(", Startzustand %1; 20 Rechtecke").arg(start)));
}

// A slider moved during a run belongs to it: the history's legend shows the move with the
// generation that first bred with it, the newest three of many, and a run file keeps them.
TEST_F(RunCommandsTest, SliderMovesShowInTheLegendAndAreKept) {
  TForm1 form;
  form.show();
  form.ScrollBar_Numbers->setValue(20);
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  form.PictureMenu->Action_pause->trigger();
  const auto legend = [&] {
    QStringList texts;
    for (const TPlotText& text : form.History->Plot->Figure().Texts) texts << text.Text;
    return texts;
  };
  form.ScrollBar_Size->setValue(55);
  form.PictureMenu->Action_step->trigger();
  const long long moved = form.Search().Generation();
  form.OpenHistory();
  EXPECT_TRUE(legend().contains(QString("Größe 61 → 55 ab Generation %1").arg(moved)))
      << legend().join(" | ").toStdString();

  for (int step = 0; step < 4; ++step) {
    form.ScrollBar_Mutate->setValue(2 + step);
    if (step == 3) form.ScrollBar_Variantion->setValue(7);
    form.PictureMenu->Action_step->trigger();
  }
  const QStringList texts = legend();
  // The newest three changes, and how many came before, on a line of their own.
  EXPECT_TRUE(texts.contains(QString("2 frühere Änderungen; Mutation 2 → 3 ab Generation %1; "
                                     "Mutation 3 → 4 ab Generation %2; Variation 1 → 7, Mutation "
                                     "4 → 5 ab Generation %3")
                                 .arg(form.Search().Generation() - 2)
                                 .arg(form.Search().Generation() - 1)
                                 .arg(form.Search().Generation())))
      << texts.join(" | ").toStdString();

  ASSERT_EQ(SaveRun(form.Search(), Path("bewegt.lurdan")), "");
  TForm1 other;
  other.show();
  ASSERT_EQ(other.OpenRun(Path("bewegt.lurdan")), "");
  EXPECT_EQ(other.Search().History().Current()->Changes().size(), 5u);
  EXPECT_EQ(other.ScrollBar_Variantion->Position(), 7);
  EXPECT_EQ(other.ScrollBar_Size->Position(), 55);
}

// A new run no longer throws away the one before it: in the history window Down chooses an
// earlier run, heard with its settings and marked in the legend, and Return takes it up again,
// paused where it stood, with its sliders; the run it replaces is kept in its turn.
TEST_F(RunCommandsTest, AnEarlierRunIsChosenInTheHistoryAndTakenUpAgain) {
  TForm1 form;
  form.show();
  form.ScrollBar_Numbers->setValue(20);
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return form.Search().Generation() >= 60; }));
  form.PictureMenu->Action_pause->trigger();
  const long long aGeneration = form.Search().Generation();
  const int aScore = form.Search().Score();
  form.ScrollBar_Numbers->setValue(30);
  form.ScrollBar_Mutate->setValue(6);
  QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);  // run B
  ASSERT_TRUE(RunUntil([&] { return form.Search().Generation() >= 20; }));
  form.OpenHistory();
  THistoryWindow& history = *form.History;

  QTest::keyClick(history.Plot, Qt::Key_Down);
  ASSERT_EQ(history.Plot->ChosenRun(), std::optional<std::size_t>(0));
  QStringList heard;
  for (const QWidget* notification : history.Announcer->findChildren<QWidget*>()) {
    if (notification->isVisible()) heard << notification->accessibleName();
  }
  EXPECT_TRUE(heard.contains(QString("Lauf 2 von 2, der älteste: 20 Rechtecke, Größe 61, "
                                     "Variation 1, Mutation 1, Start 0: beste %1; Eingabe setzt "
                                     "ihn fort")
                                 .arg(SpokenNumber(aScore))))
      << heard.join(" | ").toStdString();
  bool marked = false;
  for (const TPlotText& text : history.Plot->Figure().Texts) {
    marked |= text.Text.startsWith("» 20 Rechtecke");
  }
  EXPECT_TRUE(marked);

  QTest::keyClick(history.Plot, Qt::Key_Return);
  const TSearch& search = form.Search();
  EXPECT_EQ(search.State(), TRunState::Paused);
  EXPECT_EQ(search.Generation(), aGeneration);
  EXPECT_EQ(search.Score(), aScore);
  EXPECT_EQ(form.ScrollBar_Numbers->Position(), 20);
  EXPECT_EQ(form.ScrollBar_Mutate->Position(), 1);
  EXPECT_FALSE(history.Plot->ChosenRun());
  ASSERT_EQ(search.History().Earlier().size(), 1u);
  const TSavedRun* b = search.History().Earlier()[0].LastState();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Start.Count, 30);
  ASSERT_EQ(SaveRun(*b, Path("b.lurdan")), "");
  TForm1 other;
  other.show();
  ASSERT_EQ(other.OpenRun(Path("b.lurdan")), "");
  EXPECT_EQ(other.Search().Generation(), b->Generation);
  EXPECT_EQ(other.ScrollBar_Mutate->Position(), 6);
}

// A run file dropped on the window is taken up as if opened.
TEST_F(RunCommandsTest, ADroppedRunFileIsOpened) {
  TForm1 first;
  first.show();
  SavePausedAt(first, 30, "gezogen.lurdan");

  TForm1 form;
  form.show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Path("gezogen.lurdan"))});
  QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  EXPECT_EQ(form.Search().State(), TRunState::Paused);
  EXPECT_EQ(form.Search().Generation(), first.Search().Generation());
  EXPECT_EQ(form.ImagePaint->Picture(), first.ImagePaint->Picture());
}

// A dropped file is only read: whatever the drag source offers, the drop is taken as a copy, or
// as a link, and never as a move, after which a file manager deletes the file; offered only a
// move, the window takes no drop at all.
TEST_F(RunCommandsTest, ADropIsTakenAsACopyOrALinkNeverAsAMove) {
  TForm1 first;
  first.show();
  SavePausedAt(first, 30, "gezogen.lurdan");
  const struct {
    const char* what;
    Qt::DropActions offered;
    Qt::DropAction proposed;
    std::optional<Qt::DropAction> taken;
  } cases[] = {
      {"copy proposed", Qt::CopyAction | Qt::MoveAction, Qt::CopyAction, Qt::CopyAction},
      {"move proposed, copy offered", Qt::CopyAction | Qt::MoveAction, Qt::MoveAction,
       Qt::CopyAction},
      {"move proposed, link offered", Qt::MoveAction | Qt::LinkAction, Qt::MoveAction,
       Qt::LinkAction},
      {"move alone", Qt::MoveAction, Qt::MoveAction, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TForm1 form;
    form.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("gezogen.lurdan"))});
    QDragEnterEvent enter(QPoint(300, 200), c.offered, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(c.proposed);
    QApplication::sendEvent(&form, &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken.has_value());
    QDragMoveEvent move(QPoint(310, 210), c.offered, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(c.proposed);
    QApplication::sendEvent(&form, &move);
    EXPECT_EQ(move.isAccepted(), c.taken.has_value());
    QDropEvent drop(QPointF(310, 210), c.offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(c.proposed);
    QApplication::sendEvent(&form, &drop);
    EXPECT_EQ(drop.isAccepted(), c.taken.has_value());
    if (c.taken) {
      EXPECT_EQ(enter.dropAction(), *c.taken);
      EXPECT_EQ(move.dropAction(), *c.taken);
      EXPECT_EQ(drop.dropAction(), *c.taken);
      EXPECT_EQ(form.Search().Generation(), first.Search().Generation());
    } else {
      EXPECT_EQ(form.Search().State(), TRunState::NoRun);
    }
    EXPECT_TRUE(QFile::exists(Path("gezogen.lurdan")));
  }
}

// Several files dropped at once: the window says why it opened none of them.
TEST_F(RunCommandsTest, SeveralFilesDroppedSayWhyNoneIsOpened) {
  TForm1 first;
  first.show();
  SavePausedAt(first, 30, "eins.lurdan");
  ASSERT_EQ(SaveRun(first.Search(), Path("zwei.lurdan")), "");
  TForm1 form;
  form.show();
  QMimeData data;
  data.setUrls(
      {QUrl::fromLocalFile(Path("eins.lurdan")), QUrl::fromLocalFile(Path("zwei.lurdan"))});
  QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted()) << "taken, so that the drop can say why nothing happens";
  QString said;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      said = box->text();
      box->accept();
    }
  });
  answer.start(10);
  QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  EXPECT_EQ(said,
            "Es wurden 2 Dateien abgelegt; geöffnet wird nur ein Lauf auf einmal. Bitte "
            "eine Datei allein ablegen.");
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_EQ(form.Search().State(), TRunState::NoRun);
}

// The largest run files take a while to read: meanwhile the window shows a busy cursor and its
// event loop goes on (it draws, and timers run), and the cursor is back once the run is open.
TEST_F(RunCommandsTest, ALargeRunIsReadWhileTheWindowShowsItIsBusy) {
  TForm1 first;
  first.show();
  SavePausedAt(first, 30, "klein.lurdan");
  const QByteArray text = Bytes("klein.lurdan");
  ASSERT_FALSE(text.isEmpty());
  // The same run with a course of two million steps made up, as long as the reader takes.
  const qsizetype generation = text.indexOf("\ngeneration ") + 1;
  const qsizetype generationEnd = text.indexOf('\n', generation);
  const QByteArray best = text.mid(generation, generationEnd - generation).split(' ').back();
  QByteArray large = text.left(generation) + "generation 3000000000 best " + best +
                     text.mid(generationEnd, text.indexOf("\ncourse ") + 1 - generationEnd);
  constexpr int Steps = 2'000'000;
  large += "course " + QByteArray::number(Steps) + "\nstep 1 2000000000\n";
  for (int k = 1; k < Steps - 1; ++k) {
    large += "step " + QByteArray::number(1'000'000'000 + k) + " " +
             QByteArray::number(1'500'000'000 - k) + "\n";
  }
  large += "step 2000000000 " + best + "\nend\n";
  QFile file(Path("gross.lurdan"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(large);
  file.close();

  TForm1 form;
  form.show();
  int ticks = 0;
  int busy = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    ++ticks;
    const QCursor* cursor = QApplication::overrideCursor();
    busy += cursor != nullptr && cursor->shape() == Qt::WaitCursor;
  });
  watch.start(0);
  ASSERT_EQ(form.OpenRun(Path("gross.lurdan")).toStdString(), "");
  watch.stop();
  EXPECT_GT(ticks, 0) << "the event loop stood still while the file was read";
  EXPECT_EQ(busy, ticks);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(form.Search().Generation(), 3'000'000'000LL);
  EXPECT_EQ(form.Search().State(), TRunState::Paused);
}
