// A long random sequence of everything a user can do to the window, checking after every
// action what must always hold. The sequence is seeded: set LURDAN_MONKEY_SEED to replay one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <random>
#include <sstream>

#include "window/main_window.h"
#include "window_invariants.h"

namespace {

constexpr int ActionCount = 10000;

unsigned MonkeySeed() {
  const QByteArray seed = qgetenv("LURDAN_MONKEY_SEED");
  return seed.isEmpty() ? 20261215u : seed.toUInt();
}

class TMonkey {
 public:
  TMonkey(TForm1& form, unsigned seed) : Form(form), Chance(seed) {}

  // Does one random thing and says what it did.
  std::string Act() {
    TScrollBar* bars[] = {Form.ScrollBar_Numbers, Form.ScrollBar_Size, Form.ScrollBar_Mutate,
                          Form.ScrollBar_Variantion};
    const char* names[] = {"Numbers", "Size", "Mutate", "Variantion"};
    const int which = Pick(0, 3);
    TScrollBar* bar = bars[which];
    std::ostringstream did;
    const int kind = Pick(0, 99);
    if (kind < 6) {
      QTest::mouseClick(Form.Button_createRecht, Qt::LeftButton);
      did << "click 'Rechtecke erstellen'";
    } else if (kind < 9) {
      QTest::mouseClick(Form.Button_delete, Qt::LeftButton);
      did << "click 'Rechtecke löschen'";
    } else if (kind < 45) {
      const QAbstractSlider::SliderAction actions[] = {
          QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
          QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderPageStepSub,
          QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum};
      const int action = Pick(0, 5);
      bar->triggerAction(actions[action]);
      did << "slider " << names[which] << " action " << action;
    } else if (kind < 65) {
      const Qt::Key keys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                              Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
      const char* keyNames[] = {"Left", "Right", "PageUp", "PageDown", "Home", "End"};
      const int key = Pick(0, 5);
      bar->setFocus();
      QTest::keyClick(bar, keys[key]);
      did << "slider " << names[which] << " key " << keyNames[key];
    } else if (kind < 80) {
      // A drag, often past either end.
      const int to = Pick(bar->minimum() - 10, bar->maximum() + 10);
      bar->setSliderDown(true);
      bar->setSliderPosition(to);
      bar->setSliderDown(false);
      did << "drag " << names[which] << " to " << to;
    } else {
      const int passes = Pick(1, 8);
      for (int pass = 0; pass < passes; ++pass) QApplication::processEvents();
      did << passes << " passes of the loop";
    }
    return did.str();
  }

  bool StartedARun(const std::string& action) const { return action.rfind("click", 0) == 0; }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Chance); }

  TForm1& Form;
  std::mt19937 Chance;
};

TEST(Monkey, AnySequenceOfInputKeepsTheWindowConsistent) {
  const unsigned seed = MonkeySeed();
  TForm1 form;
  form.show();
  QApplication::processEvents();
  TMonkey monkey(form, seed);
  int lastScore = -1;
  int generationsSeen = 0;
  for (int step = 0; step < ActionCount; ++step) {
    const std::string action = monkey.Act();
    if (monkey.StartedARun(action)) lastScore = -1;
    const int before = lastScore;
    const std::string broken = BrokenInvariant(form, lastScore);
    if (!broken.empty()) {
      FAIL() << "seed " << seed << ", action " << step << " (" << action << "): " << broken;
    }
    generationsSeen += before >= 0 && lastScore < before;
  }
  EXPECT_GT(generationsSeen, 100) << "the monkey hardly ever let a run go on";
}

}  // namespace
