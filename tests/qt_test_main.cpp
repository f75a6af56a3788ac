// The entry of the test programs that need a QApplication: on the offscreen platform unless
// told otherwise, since test discovery at build time and CI have no display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "window/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a runtime folder Qt makes /tmp/runtime-USER, which every test process beside this
  // one would share: this one has its own, removed at its end.
  QTemporaryDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  }
  QApplication application(argc, argv);
  SetUpApplication();
  return RUN_ALL_TESTS();
}
