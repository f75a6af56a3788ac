// The main window, driven as a user drives it, on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <memory>

#include "window/main_window.h"
#include "window_invariants.h"

namespace {

QColor TextColorOf(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

QColor PixelOf(const TForm1& form, int x, int y) {
  return form.ImagePaint->Picture().pixelColor(x, y);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Form = NewForm(); }

  // A fresh start of the program: the random generator as it is when the program starts.
  static std::unique_ptr<TForm1> NewForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    QApplication::processEvents();
    return form;
  }

  // Lets the event loop run, and with it the idle hook, for a number of passes.
  static void RunPasses(int passes) {
    for (int pass = 0; pass < passes; ++pass) QApplication::processEvents();
  }

  int Score() const { return Form->Label_area->text().toInt(); }
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void ExpectReady() const {
    EXPECT_EQ(Form->Label_Ready->text(), "Programm bereit");
    EXPECT_EQ(TextColorOf(Form->Label_Ready), QColor(Qt::white));
  }
  void ExpectRunning() const {
    EXPECT_EQ(Form->Label_Ready->text(), "Optimierung läuft ...");
    EXPECT_EQ(TextColorOf(Form->Label_Ready), QColor(Qt::red));
  }

  std::unique_ptr<TForm1> Form;
};

TEST_F(WindowTest, StartsWithTheDeclaredSettingsAndDerivedAreas) {
  EXPECT_EQ(Form->windowTitle(), "Lurdan 1.01");
  const struct {
    QLabel* label;
    const char* caption;
  } cases[] = {
      {Form->Label1, "Rechtecke per Click: "},
      {Form->Label_Numbers, "15"},
      {Form->Label2, "min. Überlagerungsfläche:"},
      {Form->Label_area, "0"},
      {Form->Label3, "Mutationsrate:"},
      {Form->Label_Mutate, "1"},
      {Form->Label4, "Variationsweite:"},
      {Form->Label_Variation, "1"},
      {Form->Label5, "Rechteckgröße:"},
      {Form->Label_Size, "61"},
      {Form->Label6, "Feldfläche ges.:"},
      {Form->Label_gesArea, "232000"},
      {Form->Label8, "Rechteckfläche ges.:"},
      {Form->Label_gesRecht, "223260"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.label->text(), QString::fromUtf8(c.caption));
  EXPECT_EQ(Form->Button_createRecht->text(), "Rechtecke erstellen");
  EXPECT_EQ(Form->Button_delete->text(), "Rechtecke löschen");
  EXPECT_EQ(TextColorOf(Form->Label_area), QColor(Qt::red));
  EXPECT_TRUE(QFontInfo(Form->Label_Ready->font()).bold());
  ExpectReady();
  EXPECT_EQ(Form->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_TRUE(Form->ImagePaint->Empty());
  EXPECT_EQ(Form->ImagePaint->size(), QSize(580, 400));
}

TEST_F(WindowTest, AtStartTheIdleLoopSleeps) {
  RunPasses(5);
  EXPECT_FALSE(Form->ApplicationEvents1->Awake());
  EXPECT_EQ(Form->Label_area->text(), "0");
}

TEST_F(WindowTest, IdleHandlerIsNotEnteredAgainFromANestedLoop) {
  int depth = 0;
  int deepest = 0;
  int calls = 0;
  Form->ApplicationEvents1->OnIdle = [&](QObject*, bool& done) {
    ++calls;
    deepest = std::max(deepest, ++depth);
    if (calls < 5) {
      for (int pass = 0; pass < 5; ++pass) QApplication::processEvents();  // a nested loop
      done = false;
    }
    --depth;
  };
  Form->ApplicationEvents1->Wake();
  RunPasses(20);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(calls, 5);
  EXPECT_FALSE(Form->ApplicationEvents1->Awake());
}

TEST_F(WindowTest, EveryTextShowsWholeInsideTheWindow) {
  const QRect client = Form->rect();
  for (QLabel* label : Form->findChildren<QLabel*>()) {
    const QFontMetrics metrics(label->font());
    const QRect text = metrics.tightBoundingRect(label->text());
    const QRect inside = label->contentsRect();
    EXPECT_GE(inside.width(), metrics.horizontalAdvance(label->text()))
        << label->text().toStdString();
    // The label draws its text from the top of its contents, with the baseline at the ascent.
    EXPECT_GE(inside.top() + metrics.ascent() + text.top(), 0) << label->text().toStdString();
    const QRect inWindow(label->mapTo(Form.get(), QPoint(0, 0)), label->size());
    EXPECT_TRUE(client.contains(inWindow)) << label->text().toStdString();
  }
  for (QPushButton* button : {Form->Button_createRecht, Form->Button_delete}) {
    EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8);
    EXPECT_TRUE(client.contains(button->geometry()));
  }
}

TEST_F(WindowTest, SlidersAnswerTheKeyboardWithinTheirRange) {
  TScrollBar* bar = Form->ScrollBar_Numbers;
  bar->setFocus();
  const struct {
    Qt::Key key;
    int position;
  } steps[] = {{Qt::Key_Right, 16},     {Qt::Key_Left, 15},   {Qt::Key_PageDown, 20},
               {Qt::Key_PageUp, 15},    {Qt::Key_End, 100},   {Qt::Key_Right, 100},
               {Qt::Key_PageDown, 100}, {Qt::Key_Home, 1},    {Qt::Key_Left, 1},
               {Qt::Key_PageUp, 1},     {Qt::Key_PageDown, 6}};
  for (const auto& step : steps) {
    QTest::keyClick(bar, step.key);
    EXPECT_EQ(bar->Position(), step.position) << "key " << step.key;
    EXPECT_EQ(Form->Label_Numbers->text(), QString::number(step.position));
  }
}

TEST_F(WindowTest, DraggingTheThumbStopsTwoShortOfMax) {
  const struct {
    TScrollBar* bar;
    QLabel* label;
    int largest;
  } cases[] = {{Form->ScrollBar_Numbers, Form->Label_Numbers, 98},
               {Form->ScrollBar_Size, Form->Label_Size, 98},
               {Form->ScrollBar_Mutate, Form->Label_Mutate, 48},
               {Form->ScrollBar_Variantion, Form->Label_Variation, 98}};
  for (const auto& c : cases) {
    c.bar->setSliderDown(true);
    c.bar->setSliderPosition(c.bar->maximum());
    c.bar->setSliderDown(false);
    EXPECT_EQ(c.bar->Position(), c.largest);
    EXPECT_EQ(c.label->text(), QString::number(c.largest));
    c.bar->setSliderDown(true);
    c.bar->setSliderPosition(c.bar->minimum());
    c.bar->setSliderDown(false);
    EXPECT_EQ(c.bar->Position(), c.bar->minimum());
  }
}

TEST_F(WindowTest, TabMovesThroughButtonsThenSlidersThenThePicture) {
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  EXPECT_EQ(QApplication::focusWidget(), Form->Button_createRecht) << "the focus it opens with";
  const QWidget* chain[] = {Form->Button_delete,     Form->ScrollBar_Numbers,
                            Form->ScrollBar_Mutate,  Form->ScrollBar_Variantion,
                            Form->ScrollBar_Size,    Form->ImagePaint,
                            Form->Button_createRecht};
  for (const QWidget* next : chain) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
}

TEST_F(WindowTest, DerivedAreasFollowTheSliders) {
  const struct {
    int numbers;
    int size;
    const char* total;
  } cases[] = {{15, 0, "0"}, {100, 100, "4000000"}, {1, 1, "4"}, {15, 61, "223260"}};
  for (const auto& c : cases) {
    Form->ScrollBar_Numbers->setValue(c.numbers);
    Form->ScrollBar_Size->setValue(c.size);
    EXPECT_EQ(Form->Label_Numbers->text(), QString::number(c.numbers));
    EXPECT_EQ(Form->Label_Size->text(), QString::number(c.size));
    EXPECT_EQ(Form->Label_gesRecht->text(), c.total);
    EXPECT_EQ(Form->Label_gesArea->text(), "232000");
  }
  Form->ScrollBar_Mutate->setValue(50);
  Form->ScrollBar_Variantion->setValue(100);
  EXPECT_EQ(Form->Label_Mutate->text(), "50");
  EXPECT_EQ(Form->Label_Variation->text(), "100");
}

TEST_F(WindowTest, OneSquarePerLayoutIsDoneAtOnceAndTheLoopSleeps) {
  Form->ScrollBar_Numbers->setValue(1);
  Click(Form->Button_createRecht);
  EXPECT_EQ(Form->Label_area->text(), "0");
  ExpectReady();
  RunPasses(5);
  EXPECT_FALSE(Form->ApplicationEvents1->Awake());
  const TBaseRecht& square = Form->Search().Population().Layout(0)[0];
  EXPECT_EQ(PixelOf(*Form, square.CenterX(), square.CenterY()), QColor(Qt::red));
}

TEST_F(WindowTest, CreatingRunsGenerationsUntilDeleted) {
  Click(Form->Button_createRecht);
  ExpectRunning();
  EXPECT_EQ(Score(), 107460);  // the first generation runs at once
  RunPasses(20);
  EXPECT_TRUE(Form->ApplicationEvents1->Awake());
  EXPECT_LT(Score(), 98210);

  Click(Form->Button_delete);
  ExpectReady();
  EXPECT_EQ(Form->Label_area->text(), "0");
  RunPasses(20);
  EXPECT_EQ(Form->Label_area->text(), "0");
  EXPECT_FALSE(Form->ApplicationEvents1->Awake());
  for (const TLayout& layout : Form->Search().Population().Layouts()) EXPECT_TRUE(layout.empty());
  EXPECT_EQ(PixelOf(*Form, 0, 0), QColor(0, 0x80, 0));  // the frame stays
  for (int y = 1; y < FieldHeight - 1; y += 5) {
    for (int x = 1; x < FieldWidth - 1; x += 5) ASSERT_EQ(PixelOf(*Form, x, y), QColor(Qt::black));
  }
}

TEST_F(WindowTest, DeletingRightAfterStartLeavesABlackPictureWithoutFrame) {
  Click(Form->Button_delete);
  EXPECT_FALSE(Form->ImagePaint->Empty());
  EXPECT_EQ(PixelOf(*Form, 0, 0), QColor(Qt::black));
  EXPECT_EQ(PixelOf(*Form, 300, 200), QColor(Qt::black));
}

TEST_F(WindowTest, CreatingWhileRunningStartsAgainWithTheCurrentSliders) {
  Click(Form->Button_createRecht);
  RunPasses(10);
  Form->ScrollBar_Numbers->setValue(30);
  Form->ScrollBar_Size->setValue(20);
  for (const TLayout& layout : Form->Search().Population().Layouts())
    EXPECT_EQ(layout.size(), 15u) << "moved too soon";
  Click(Form->Button_createRecht);
  // After the first generation the four best are still the seeded squares of half side 20;
  // the others are bred from them at the same area.
  int seededLayouts = 0;
  for (const TLayout& layout : Form->Search().Population().Layouts()) {
    ASSERT_EQ(layout.size(), 30u);
    bool seeded = true;
    for (const TBaseRecht& r : layout) {
      EXPECT_LE(std::abs(4 * r.HalfWidth() * r.HalfHeight() - 40 * 40), 2 * r.HalfWidth());
      seeded &= r.HalfWidth() == 20 && r.HalfHeight() == 20;
    }
    seededLayouts += seeded;
  }
  EXPECT_GE(seededLayouts, ParentCount);
  RunPasses(5);
  if (Score() > ProgramStopScore) ExpectRunning();
}

TEST_F(WindowTest, ShownScoreNeverRisesWhileSlidersMove) {
  Form->ScrollBar_Numbers->setValue(40);
  Form->ScrollBar_Size->setValue(35);
  Click(Form->Button_createRecht);
  int last = Score();
  for (int pass = 0; pass < 300; ++pass) {
    if (pass % 7 == 0) Form->ScrollBar_Size->setValue(pass % 101);
    if (pass % 11 == 0) Form->ScrollBar_Mutate->setValue(pass % 51);
    if (pass % 13 == 0) Form->ScrollBar_Variantion->setValue(1 + pass % 100);
    RunPasses(1);
    ASSERT_LE(Score(), last) << "pass " << pass;
    last = Score();
  }
}

TEST_F(WindowTest, SameSettingsAndClicksGiveTheSameScoresAfterAFreshStart) {
  const auto scores = [](TForm1& form) {
    form.ScrollBar_Numbers->setValue(25);
    form.ScrollBar_Size->setValue(45);
    form.ScrollBar_Mutate->setValue(3);
    QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
    std::vector<int> shown;
    for (int pass = 0; pass < 40; ++pass) {
      shown.push_back(form.Label_area->text().toInt());
      RunPasses(1);
    }
    return shown;
  };
  const std::vector<int> first = scores(*Form);
  Form.reset();
  Form = NewForm();
  EXPECT_EQ(scores(*Form), first);
}

TEST_F(WindowTest, ExtremeSettingsKeepTheWindowConsistent) {
  const struct {
    const char* name;
    int numbers, size, mutate, variation;
    int sizeDuringRun;  // the size slider is moved there once the run goes on
    bool ends;          // by itself, within the passes given
  } cases[] = {
      {"points", 100, 0, 1, 1, 0, true},
      {"zero-width bars bred at size 0", 60, 12, 5, 10, 0, true},
      {"one square", 1, 100, 50, 100, 100, true},
      {"thrown about: mutation 50, shift 100", 50, 30, 50, 100, 30, false},
      {"100 squares of size 100", 100, 100, 1, 1, 100, false},
  };
  for (const auto& c : cases) {
    Form = NewForm();
    Form->ScrollBar_Numbers->setValue(c.numbers);
    Form->ScrollBar_Size->setValue(c.size);
    Form->ScrollBar_Mutate->setValue(c.mutate);
    Form->ScrollBar_Variantion->setValue(c.variation);
    Click(Form->Button_createRecht);
    Form->ScrollBar_Size->setValue(c.sizeDuringRun);
    int lastScore = -1;
    for (int pass = 0; pass < 400; ++pass) {
      RunPasses(1);
      const std::string broken = BrokenInvariant(*Form, lastScore);
      ASSERT_EQ(broken, "") << c.name << ", pass " << pass;
    }
    EXPECT_EQ(Score() <= ProgramStopScore, c.ends) << c.name << ": score " << Score();
    Click(Form->Button_delete);
    lastScore = -1;
    EXPECT_EQ(BrokenInvariant(*Form, lastScore), "") << c.name;
    EXPECT_EQ(Form->Label_area->text(), "0");
    RunPasses(3);
    EXPECT_FALSE(Form->ApplicationEvents1->Awake()) << c.name;
  }
}

}  // namespace
