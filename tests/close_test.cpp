// Closing the window ends the program's event loop promptly with status 0, whatever goes on;
// the sanitizer build checks at exit that nothing leaked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "window/main_window.h"

namespace {

// Runs the program as its entry does, closes the window after `prepare` and `closeAfterMs`, and
// returns the loop's exit status; `elapsedMs` is how long the loop took to end after the close.
int RunAndClose(const std::function<void(TForm1&)>& prepare, int closeAfterMs, qint64& elapsedMs) {
  TForm1 Form1;
  Form1.show();
  QElapsedTimer sinceClose;
  QTimer::singleShot(0, &Form1, [&] { prepare(Form1); });
  QTimer::singleShot(closeAfterMs, &Form1, [&] {
    sinceClose.start();
    Form1.close();
  });
  const int status = QApplication::exec();
  elapsedMs = sinceClose.elapsed();
  return status;
}

TEST(Close, EndsTheLoopWithStatusZeroWhateverGoesOn) {
  const struct {
    const char* when;
    std::function<void(TForm1&)> prepare;
  } cases[] = {
      {"right after start", [](TForm1&) {}},
      {"while a run goes on",
       [](TForm1& form) {
         form.ScrollBar_Numbers->setValue(100);
         form.ScrollBar_Size->setValue(100);
         QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
       }},
      {"after a finished run",
       [](TForm1& form) {
         form.ScrollBar_Numbers->setValue(1);
         QTest::mouseClick(form.Button_createRecht, Qt::LeftButton);
       }},
  };
  for (const auto& c : cases) {
    qint64 elapsedMs = 0;
    EXPECT_EQ(RunAndClose(c.prepare, 300, elapsedMs), 0) << c.when;
    EXPECT_LT(elapsedMs, 1000) << c.when;
  }
}

}  // namespace
