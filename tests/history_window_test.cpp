// The history window as a user meets it: opened with Ctrl+H, its course as the trace prints it,
// an improvement chosen by keys or pointer and shown as the trace paints that generation, the
// course saved and the layout copied.

#include "window/history_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

#include <sstream>

#include "engine/fixed_settings.h"
#include "engine/search.h"
#include "event_loop.h"
#include "output/animation.h"
#include "output/course_plot.h"
#include "output/csv.h"
#include "output/german_number.h"
#include "trace_run.h"
#include "window/main_window.h"
#include "window/spoken_words.h"

namespace {

// What the window says of improvement of course beside its layout: the generation, the score,
// and how far apart that generation's layouts lay.
QString ChosenTextOf(const TCourse& course, std::size_t improvement) {
  const TImprovement& chosen = course.Improvements()[improvement];
  QString text = QString("Generation %1: min. Überlagerungsfläche %2 px²")
                     .arg(GermanNumber(chosen.Generation), GermanNumber(chosen.Score));
  if (const std::optional<double> spread = course.SpreadOf(improvement)) {
    text += ", Streuung " + QString::number(*spread, 'f', 3).replace('.', ',');
  }
  return text;
}

class HistoryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<TForm1>();
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }

  // A run of the window's search to its end (or to a cap), as the idle loop runs it.
  void RunToEnd(long long cap = 1'000'000) {
    Form->Button_createRechtClick();
    while (Form->Search().Running() && Form->Search().Generation() < cap) {
      Form->Search().RunGeneration();
    }
    Form->Search().Pause();  // held where the cap stopped it, so the idle loop runs no more
  }

  THistoryWindow* OpenWithCtrlH() {
    QTest::keyClick(Form->ScrollBar_Size, Qt::Key_H, Qt::ControlModifier);
    THistoryWindow* history = Form->History;
    if (history != nullptr) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(history));
    }
    return history;
  }

  // The shown improvement's picture as the window shows it.
  static QImage Shown(const THistoryWindow& history) {
    QApplication::processEvents();
    return history.Picture->Picture().convertToFormat(QImage::Format_RGB32);
  }

  std::unique_ptr<TForm1> Form;
};

// A course file without its spreads.
std::string TwoColumns(const std::string& csv) {
  std::istringstream in(csv);
  std::string two;
  for (std::string line; std::getline(in, line);) two += line.substr(0, line.rfind(',')) + "\n";
  return two;
}

// The improvements as the trace's score lines give them: the first line, each lower than all
// before it, and the last.
std::string CourseOfTraceLines(const std::string& lines) {
  std::istringstream in(lines);
  std::string csv = "generation,score\n";
  long long generation = 0;
  long long best = -1;
  long long last = 0;
  bool lastListed = false;
  for (std::string line; std::getline(in, line);) {
    ++generation;
    last = std::stoll(line);
    lastListed = best < 0 || last < best;
    if (lastListed) {
      best = last;
      csv += std::to_string(generation) + "," + line + "\n";
    }
  }
  if (!lastListed) csv += std::to_string(generation) + "," + std::to_string(last) + "\n";
  return csv;
}

QImage TracePicture(const std::string& arguments) {
  const auto file = OwnFolder() / "trace-picture.png";
  const TRun run = RunTrace(arguments + " --picture '" + file.string() + "'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

TEST_F(HistoryWindowTest, OpensWithCtrlHAsAWindowOfItsOwnWithTheFocusOnThePlot) {
  EXPECT_EQ(Form->History, nullptr) << "made when first opened";
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  EXPECT_TRUE(history->isWindow());
  EXPECT_EQ(history->windowTitle(), "Lurdan 1.01 – Verlauf");
  EXPECT_TRUE(RunUntil([&] { return history->Plot->hasFocus(); }));
  QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(history->Plot);
  EXPECT_EQ(plot->text(QAccessible::Name), "Verlauf");
  EXPECT_TRUE(plot->state().focusable);
  EXPECT_EQ(plot->text(QAccessible::Description), "Noch kein Lauf");
  EXPECT_EQ(history->ChosenText(), "Noch kein Lauf");
  // Opened again, it is the same window, brought to the front.
  Form->activateWindow();
  Form->OpenHistory();
  EXPECT_EQ(Form->History, history);
  EXPECT_TRUE(history->isVisible());
}

// The plot has room for its decades: at least 45 % of the window's height, above the chosen
// improvement's layout, which is shown whole at three quarters of its size; the window fits a
// screen of 1024 by 768 with its frame.
TEST_F(HistoryWindowTest, ThePlotHasNearlyHalfTheWindow) {
  RunToEnd(500);
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  const QWidget* content = history->widget();
  EXPECT_GE(history->Plot->height(), 0.45 * content->height());
  EXPECT_LE(content->height(), 768 - 80);
  EXPECT_EQ(history->Picture->size(), QSize(FieldWidth * 3 / 4, FieldHeight * 3 / 4));
  EXPECT_GE(history->Picture->y(), history->Plot->geometry().bottom());
  // Shown smaller, the layout is all there: the picture's own pixels scaled, not cut.
  const QImage shown = history->Picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage whole =
      history->Picture->Picture()
          .scaled(history->Picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, whole);
}

// Recorded while the window was closed: opened after the run, it shows all of it, and closing
// and opening it again loses nothing.
TEST_F(HistoryWindowTest, ShowsTheCourseAsTheTracePrintsItAndTheNewestImprovement) {
  RunToEnd();
  const auto traced = OwnFolder() / "course.csv";
  const TRun trace = RunTrace("--generations 100000 --course '" + traced.string() + "'");
  ASSERT_EQ(trace.Status, 0);
  const TCourse& course = *Form->Search().History().Current();
  EXPECT_EQ(CourseCsv(course), Slurp(traced));
  EXPECT_EQ(TwoColumns(CourseCsv(course)), CourseOfTraceLines(trace.Out));
  EXPECT_EQ(course.Improvements().size(), 276u);

  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  const TImprovement newest = course.Improvements().back();
  EXPECT_EQ(history->ChosenText(), ChosenTextOf(course, course.Improvements().size() - 1));
  EXPECT_EQ(Shown(*history), Form->ImagePaint->Picture().convertToFormat(QImage::Format_RGB32));
  QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(history->Plot);
  EXPECT_EQ(plot->text(QAccessible::Description),
            QString("Fläche von %1 auf %2 in %3 Generationen, 276 Verbesserungen, "
                    "kleinstmöglich 0, Startzustand 0; 15 Rechtecke, Größe 61, Variation 1, "
                    "Mutation 1; gezeigt Generation %3, Fläche %2")
                .arg(SpokenNumber(course.Improvements().front().Score), SpokenNumber(newest.Score),
                     SpokenNumber(15376)));

  history->close();
  Form->OpenHistory();
  EXPECT_EQ(history->ChosenText(), ChosenTextOf(course, course.Improvements().size() - 1));
}

// Home, Right and Right again choose the third improvement: its layout is the one the trace
// paints after that many generations, to the pixel, and a screen reader hears the choice.
TEST_F(HistoryWindowTest, AChosenImprovementIsTheLayoutTheTracePaintsAtItsGeneration) {
  RunToEnd();
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  const TCourse& course = *Form->Search().History().Current();
  struct TChoice {
    std::vector<Qt::Key> Keys;
    std::size_t Improvement;
  };
  const std::size_t last = course.Improvements().size() - 1;
  for (const TChoice& choice :
       {TChoice{{Qt::Key_Home}, 0}, TChoice{{Qt::Key_Right, Qt::Key_Right}, 2},
        TChoice{{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}, 0},
        TChoice{{Qt::Key_End, Qt::Key_Left}, last - 1},
        TChoice{{Qt::Key_Right, Qt::Key_Right}, last}}) {
    for (const Qt::Key key : choice.Keys) QTest::keyClick(history->Plot, key);
    const TImprovement chosen = course.Improvements()[choice.Improvement];
    ASSERT_EQ(history->Plot->ShownImprovement()->Generation, chosen.Generation);
    EXPECT_EQ(history->ChosenText(), ChosenTextOf(course, choice.Improvement));
    if (choice.Improvement == 2 || choice.Improvement == last - 1) {
      EXPECT_EQ(Shown(*history), TracePicture("--generations " + std::to_string(chosen.Generation)))
          << "generation " << chosen.Generation;
    }
  }
  // Pointing at the plot chooses the improvement whose step is under the pointer: between the
  // last two, far apart, the one before.
  const TPlotScales scales(Form->Search().History(), history->Plot->size());
  const TImprovement before = course.Improvements()[last - 1];
  const int x = static_cast<int>(
      std::lround(scales.X((before.Generation + course.Improvements()[last].Generation) / 2)));
  QTest::mouseClick(history->Plot, Qt::LeftButton, {}, QPoint(x, 50));
  EXPECT_EQ(history->Plot->ShownImprovement()->Generation, before.Generation);
  QTest::mouseClick(history->Plot, Qt::LeftButton, {}, QPoint(2, 50));  // left of the axis
  EXPECT_EQ(history->Plot->ShownImprovement()->Generation, 1);
  EXPECT_EQ(Shown(*history), TracePicture("--generations 1"));
}

// The newest run is followed as it goes on; a new run forgets the choice made in the old one.
TEST_F(HistoryWindowTest, FollowsTheRunningSearchAndForgetsAChoiceWithANewRun) {
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  RunToEnd(200);
  EXPECT_TRUE(RunUntil([&] {
    return history->ChosenText().startsWith(
        QString("Generation %1:")
            .arg(GermanNumber(
                Form->Search().History().Current()->Improvements().back().Generation)));
  }));
  QTest::keyClick(history->Plot, Qt::Key_Home);
  EXPECT_TRUE(history->ChosenText().startsWith("Generation 1:"));
  Form->Button_deleteClick();  // the run is kept among the earlier ones, and still chosen from
  EXPECT_TRUE(history->ChosenText().startsWith("Generation 1:"));
  Form->ScrollBar_Numbers->setValue(30);
  RunToEnd(50);
  const TCourse& course = *Form->Search().History().Current();
  EXPECT_EQ(course.Settings().Count, 30);
  EXPECT_EQ(Form->Search().History().Earlier().size(), 1u);
  EXPECT_TRUE(RunUntil([&] {
    return history->Plot->ShownImprovement()->Generation == course.Improvements().back().Generation;
  }));
}

// The history window as a screen reader hears it: the plot's description names the run, its
// settings, the improvement shown and, while true, that the run cannot end; Return hears the
// shown improvement again; Escape closes the window.
// The legend is a list a screen reader walks, a run an item, the newest first: its settings,
// best score and whether it ended.
TEST_F(HistoryWindowTest, TheLegendIsAListAScreenReaderWalks) {
  RunToEnd();
  Form->ScrollBar_Numbers->setValue(17);
  RunToEnd(40);
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(history->Plot);
  ASSERT_EQ(chart->childCount(), 1);
  QAccessibleInterface* legend = chart->child(0);
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->role(), QAccessible::List);
  EXPECT_EQ(legend->text(QAccessible::Name), "Legende");
  EXPECT_EQ(legend->parent(), chart);
  ASSERT_EQ(legend->childCount(), 2);
  const THistory& runs = Form->Search().History();
  // Each with how far it came: the current run so far, the earlier one to its end.
  const QStringList expected{
      SettingsText(*runs.Current(), SpokenNumber) + "; aktueller Lauf; bisher " +
          SpokenNumber(runs.Current()->LastGeneration()) + " Generationen",
      SettingsText(runs.Earlier()[0], SpokenNumber) + "; Ende nach " +
          SpokenNumber(runs.Earlier()[0].LastGeneration()) + " Generationen"};
  for (int i = 0; i < 2; ++i) {
    QAccessibleInterface* line = legend->child(i);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->role(), QAccessible::ListItem);
    EXPECT_EQ(line->text(QAccessible::Name), expected[i]);
    EXPECT_EQ(legend->indexOfChild(line), i);
    EXPECT_EQ(line->parent(), legend);
    EXPECT_NE(QAccessible::uniqueId(line), 0u);
  }
  EXPECT_TRUE(expected[0].startsWith("17 Rechtecke, Größe 61, Variation 1, Mutation 1, Start "));
}

TEST_F(HistoryWindowTest, IsHeardAsItIsSeenAndClosesWithEscape) {
  Form->ScrollBar_Numbers->setValue(17);
  RunToEnd(40);
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  const QString description =
      QAccessible::queryAccessibleInterface(history->Plot)->text(QAccessible::Description);
  const TImprovement newest = Form->Search().History().Current()->Improvements().back();
  EXPECT_TRUE(description.contains(
      QString(
          "; 17 Rechtecke, Größe 61, Variation 1, Mutation 1; gezeigt Generation %1, Fläche %2; "
          "dieser Lauf kann nicht von selbst enden")
          .arg(newest.Generation)
          .arg(newest.Score)))
      << description.toStdString();
  QTest::keyClick(history->Plot, Qt::Key_Return);
  QStringList heard;
  for (const QWidget* notification : history->Announcer->findChildren<QWidget*>()) {
    if (notification->isVisible()) heard << notification->accessibleName();
  }
  EXPECT_TRUE(
      heard.contains(QString("Generation %1, Fläche %2").arg(newest.Generation).arg(newest.Score)))
      << heard.join(" | ").toStdString();
  QTest::keyClick(history->Plot, Qt::Key_Escape);
  EXPECT_FALSE(history->isVisible());
}

// End lets go of a choice: the label follows the running search's next improvements again.
TEST_F(HistoryWindowTest, EndFollowsTheRunAgain) {
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  RunToEnd(100);
  QTest::keyClick(history->Plot, Qt::Key_Home);
  QTest::keyClick(history->Plot, Qt::Key_End);
  const TCourse& course = *Form->Search().History().Current();
  const long long newest = course.Improvements().back().Generation;
  Form->Search().Resume();
  while (course.Improvements().back().Generation == newest) Form->Search().RunGeneration();
  Form->Search().Pause();
  EXPECT_TRUE(RunUntil([&] {
    return history->ChosenText().startsWith(
        QString("Generation %1:").arg(GermanNumber(course.Improvements().back().Generation)));
  })) << history->ChosenText().toStdString();
}

// Saving by the name's ending: the course as CSV, the plot as PNG or SVG; through the checks
// the picture's saving makes, so a pipe is refused.
TEST_F(HistoryWindowTest, SavesTheCourseAsCsvPngOrSvgAndRefusesAPipe) {
  Form->ScrollBar_Numbers->setValue(100);
  Form->ScrollBar_Size->setValue(100);
  RunToEnd(300);
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  const auto folder = OwnFolder();
  const QString csv = QString::fromStdString((folder / "verlauf.csv").string());
  EXPECT_EQ(history->SaveCourse(csv, TFileFormat::Csv), "");
  // Saved while it runs: its last line, too, has its spread.
  const auto traced = folder / "trace.csv";
  const TRun trace =
      RunTrace("--numbers 100 --size 100 --generations 300 --course '" + traced.string() + "'");
  EXPECT_EQ(Slurp(folder / "verlauf.csv"), Slurp(traced));
  EXPECT_EQ(TwoColumns(Slurp(traced)), CourseOfTraceLines(trace.Out));
  const QString png = QString::fromStdString((folder / "verlauf.PNG").string());
  EXPECT_EQ(history->SaveCourse(png, TFileFormat::Png), "");
  const QImage plot(png, "PNG");
  EXPECT_EQ(plot.size(), history->Plot->size());
  int red = 0;
  for (int y = 0; y < plot.height(); ++y) {
    for (int x = 0; x < plot.width(); ++x) red += plot.pixel(x, y) == qRgb(255, 0, 0);
  }
  EXPECT_GT(red, 300) << "the course in the score's red";
  const QString svg = QString::fromStdString((folder / "verlauf.svg").string());
  EXPECT_EQ(history->SaveCourse(svg, TFileFormat::Svg), "");
  const std::string svgText = Slurp(folder / "verlauf.svg");
  EXPECT_NE(svgText.find("kleinstmöglich"), std::string::npos);
  EXPECT_NE(svgText.find("Dieser Lauf kann nicht von selbst enden"), std::string::npos);
  const std::string svgPng = (folder / "svg.png").string();
  ASSERT_EQ(
      std::system(
          ("rsvg-convert -o '" + svgPng + "' '" + (folder / "verlauf.svg").string() + "'").c_str()),
      0);
  const QImage drawn = QImage(QString::fromStdString(svgPng)).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(drawn.size(), history->Plot->size());
  // The legend's texts keep the width Tahoma gives them, whatever font rsvg-convert finds in
  // its stead (fontconfig has no Tahoma here): they start where the PNG's start, right of the
  // run's line.
  const TFigure figure = history->Plot->Figure();
  const auto named = std::find_if(figure.Texts.begin(), figure.Texts.end(), [](const TPlotText& t) {
    return t.Text.startsWith("100 Rechtecke");
  });
  ASSERT_NE(named, figure.Texts.end());
  const QRect legend(
      QPoint(static_cast<int>(named->Baseline.x()) - 3, static_cast<int>(named->Baseline.y()) - 10),
      QPoint(figure.Size.width() - 1, static_cast<int>(named->Baseline.y()) + 2));
  const auto firstInk = [&](const QImage& image) {
    for (int x = legend.left(); x <= legend.right(); ++x) {
      for (int y = legend.top(); y <= legend.bottom(); ++y) {
        const QRgb pixel = image.pixel(x, y);
        if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 96) return x;
      }
    }
    return legend.right();
  };
  const QImage painted = plot.convertToFormat(QImage::Format_RGB32);
  EXPECT_LE(std::abs(firstInk(drawn) - firstInk(painted)), 1)
      << "the SVG's legend starts at " << firstInk(drawn) << ", the PNG's at " << firstInk(painted)
      << ", the box at " << legend.left();

  const std::string fifo = (folder / "pipe.csv").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  EXPECT_EQ(history->SaveCourse(QString::fromStdString(fifo), TFileFormat::Csv),
            QString::fromStdString("Der Verlauf konnte nicht als „" + fifo +
                                   "“ gespeichert werden: Das ist keine gewöhnliche Datei, "
                                   "sondern eine Pipe, ein Gerät oder ein Socket."));
}

// An earlier run, chosen with Down or by a click on its line in the legend, is walked as the
// newest is: Left and Right step through its improvements, the picture is its layout there,
// Ctrl+C copies that and Ctrl+S saves its course.
// The run as an animation: a frame an improvement whose layout the course keeps, each the
// field as the trace paints it at that generation, the generation and score beside it.
TEST_F(HistoryWindowTest, SavesTheRunAsAnAnimationOfItsImprovements) {
  RunToEnd(200);
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  const QString gif = QString::fromStdString((OwnFolder() / "lauf.gif").string());
  EXPECT_EQ(history->SaveAnimation(gif), "");
  QImageReader reader(gif, "GIF");
  const TCourse& course = *Form->Search().History().Current();
  ASSERT_EQ(reader.imageCount(), static_cast<int>(course.KeptLayouts().size()));
  // The last frame: the run's best layout at its last improvement, as the trace paints it.
  const QImage last = [&] {
    QImage frame;
    for (int i = 0; i < reader.imageCount(); ++i) frame = reader.read();
    return frame.convertToFormat(QImage::Format_RGB32);
  }();
  const auto& best = course.Improvements().back();
  const auto picture = OwnFolder() / "best.png";
  ASSERT_EQ(RunTrace("--generations " + std::to_string(best.Generation) + " --picture '" +
                     picture.string() + "'")
                .Status,
            0);
  EXPECT_EQ(last.copy(0, 0, FieldWidth, FieldHeight),
            QImage(QString::fromStdString(picture.string())).convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(last.width(), FieldWidth + TAnimation::StripWidth) << "the strip beside the field";
}

TEST_F(HistoryWindowTest, AnyRunInTheLegendCanBeChosenWalkedCopiedAndSaved) {
  RunToEnd(120);
  RunToEnd(60);
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  const TCourse& earlier = Form->Search().History().Earlier()[0];
  const TCourse& current = *Form->Search().History().Current();
  ASSERT_GE(earlier.KeptLayouts().size(), 3u);
  for (const bool byClick : {false, true}) {
    if (byClick) {
      QTest::keyClick(history->Plot, Qt::Key_Up);
      ASSERT_EQ(history->Plot->ShownCourse(), &current);
      const TPlotScales scales(Form->Search().History(), history->Plot->size());
      double y = scales.Bottom;
      while (y < history->Plot->height() && scales.LegendRunAt(y) != &earlier) ++y;
      ASSERT_NE(scales.LegendRunAt(y), nullptr) << "no line of the earlier run in the legend";
      QTest::mouseClick(history->Plot, Qt::LeftButton, {}, QPoint(100, static_cast<int>(y) + 1));
    } else {
      QTest::keyClick(history->Plot, Qt::Key_Down);
    }
    ASSERT_EQ(history->Plot->ShownCourse(), &earlier);
    EXPECT_EQ(history->Plot->ShownImprovement()->Generation,
              earlier.Improvements().back().Generation);
    QTest::keyClick(history->Plot, Qt::Key_Home);
    QTest::keyClick(history->Plot, Qt::Key_Right);
    const TImprovement second = earlier.Improvements()[earlier.KeptLayouts()[1].Improvement];
    ASSERT_EQ(history->Plot->ShownImprovement()->Generation, second.Generation);
    EXPECT_EQ(history->ChosenText(), ChosenTextOf(earlier, earlier.KeptLayouts()[1].Improvement));
  }
  EXPECT_EQ(
      Shown(*history),
      TracePicture(
          "--generations " +
          std::to_string(earlier.Improvements()[earlier.KeptLayouts()[1].Improvement].Generation)));
  QTest::keyClick(history->Plot, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            Shown(*history));
  const auto folder = OwnFolder();
  const QString csv = QString::fromStdString((folder / "frueher.csv").string());
  EXPECT_EQ(history->SaveCourse(csv, TFileFormat::Csv), "");
  EXPECT_EQ(Slurp(folder / "frueher.csv"), CourseCsv(earlier));
}

TEST_F(HistoryWindowTest, CtrlCCopiesTheShownLayoutAtFullSize) {
  RunToEnd();
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  QTest::keyClick(history->Plot, Qt::Key_Home);
  QTest::keyClick(history->Plot, Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(FieldWidth, FieldHeight));
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), Shown(*history));
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), TracePicture("--generations 1"));
  QStringList heard;
  for (const QWidget* notification : history->Announcer->findChildren<QWidget*>()) {
    if (notification->isVisible()) heard << notification->accessibleName();
  }
  EXPECT_TRUE(heard.contains("Bild kopiert")) << heard.join(" | ").toStdString();
}

// Opened on whatever platform the window runs on, without a key (a compositor may not make the
// window active): the Wayland test runs this one under weston.
TEST(HistoryWindowPlatform, OpensBesideTheMainWindow) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.OpenHistory();
  ASSERT_NE(form.History, nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.History));
  EXPECT_TRUE(form.History->isWindow());
  EXPECT_TRUE(form.isVisible()) << "the main window stays";
}

// Sliders moved during a run are in the chart's words and in its legend's, as on the screen.
TEST(CourseView, TellsTheSlidersMovedDuringARun) {
  THistory history;
  history.Start({15, 61, 1, 1}, 0);
  TCourse& course = *history.Current();
  TLayout layout(15);
  for (int g = 1; g <= 300; ++g) {
    if (g == 120) course.RecordRead(g, {15, 55, 1, 1});
    if (g == 250) course.RecordRead(g, {15, 55, 1, 5});
    course.Record(g, 20'000 - g, layout);
  }
  TCourseView view(history, nullptr);
  const QString moved =
      "; Schieber bewegt: Größe von 61 auf 55 ab Generation 120; Mutation von "
      "1 auf 5 ab Generation 250";
  EXPECT_TRUE(view.Describe().contains(moved)) << view.Describe().toStdString();
  ASSERT_EQ(view.LegendInWords().size(), 1);
  EXPECT_TRUE(view.LegendInWords()[0].contains(moved)) << view.LegendInWords()[0].toStdString();
}

// A run opened from its file is told apart from the run it was saved from.
TEST(CourseView, TellsARunOpenedFromItsFile) {
  THistory history;
  TLayout layout(15);
  history.Start({15, 61, 1, 1}, 0);
  history.Current()->Record(1, 500, layout);
  history.Start({15, 61, 1, 1}, 0);
  history.Current()->Restore({{1, 500}}, {}, {}, 1);
  history.Current()->Record(2, 400, layout);
  TCourseView view(history, nullptr);
  EXPECT_TRUE(view.ShownRunInWords().startsWith("Lauf 1 von 2, der neueste, aus einer Datei: "))
      << view.ShownRunInWords().toStdString();
  ASSERT_EQ(view.LegendInWords().size(), 2);
  EXPECT_TRUE(view.LegendInWords()[0].contains("; aus einer Datei"));
  EXPECT_FALSE(view.LegendInWords()[1].contains("aus einer Datei"));
}

// In a run long enough to thin its layouts out, only the kept ones can be chosen; one chosen
// and then let go gives way to the kept one before it.
TEST(CourseView, ChoosesAmongTheKeptLayoutsOnly) {
  TLayout layout(100);
  for (int i = 0; i < 100; ++i) Place(layout[i], 100 + i, 100 + i, 50, 50);
  const std::size_t layoutBytes = sizeof(TKeptLayout) + layout.size() * sizeof(TRect);
  const long long firstRound = TCourse::LayoutBytes / layoutBytes;  // just before thinning
  THistory history;
  history.Start({100, 100, 1, 1}, 0);
  TCourse& course = *history.Current();
  long long generation = 0;
  const auto improve = [&](long long count) {
    for (long long i = 0; i < count; ++i) {
      ++generation;
      course.Record(generation, static_cast<int>(10'000'000 - generation), layout);
    }
  };
  improve(firstRound - 1);
  ASSERT_EQ(course.KeptLayouts().size(), course.Improvements().size());
  QWidget window;
  TCourseView view(history, &window);
  view.resize(760, 220);
  int chosen = 0;
  view.Chosen = [&] { ++chosen; };
  QTest::keyClick(&view, Qt::Key_Home);
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(view.ShownImprovement()->Generation, 2);
  EXPECT_EQ(chosen, 2);

  improve(10);  // thinned out: generation 2 is let go, 1 and 3 stay
  ASSERT_LT(course.KeptLayouts().size(), course.Improvements().size());
  EXPECT_EQ(view.ShownImprovement()->Generation, 1) << "the kept one before";
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(view.ShownImprovement()->Generation, 3);
  improve(2);
  EXPECT_EQ(view.ShownImprovement()->Generation, 3) << "a choice holds as the run goes on";
  QTest::keyClick(&view, Qt::Key_End);
  EXPECT_EQ(view.ShownImprovement()->Generation, generation);
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(view.ShownImprovement()->Generation, generation) << "no further than the newest";
  improve(2);
  EXPECT_EQ(view.ShownImprovement()->Generation, generation) << "after End it follows the run";
  QTest::keyClick(&view, Qt::Key_Home);
  QTest::keyClick(&view, Qt::Key_Left);
  EXPECT_EQ(view.ShownImprovement()->Generation, 1) << "no further than the first";
  for (const TKeptLayout& kept : course.KeptLayouts()) {
    ASSERT_EQ(kept.Edges.size(), layout.size());
  }
}

}  // namespace

// L, or the check item of the window's context menu, makes the generations linear, and back.
TEST_F(HistoryWindowTest, LSwitchesTheGenerationsBetweenLogarithmicAndLinear) {
  RunToEnd(100);
  THistoryWindow* history = OpenWithCtrlH();
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->contextMenuPolicy(), Qt::ActionsContextMenu);
  const QList<QAction*> actions = history->actions();
  const auto item = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
    return action->text() == "Generationen logarithmisch";
  });
  ASSERT_NE(item, actions.end());
  EXPECT_TRUE((*item)->isCheckable());
  EXPECT_TRUE((*item)->isChecked());
  EXPECT_TRUE(history->Plot->LogGenerations());
  QTest::keyClick(history->Plot, Qt::Key_L);
  EXPECT_FALSE(history->Plot->LogGenerations());
  EXPECT_FALSE((*item)->isChecked());
  (*item)->trigger();
  EXPECT_TRUE(history->Plot->LogGenerations());
}
