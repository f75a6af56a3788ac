// The entry of the test programs that need a QApplication: on the offscreen platform unless
// told otherwise, since test discovery at build time and CI have no display.

#include <gtest/gtest.h>

#include <QApplication>

#include "window/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  SetUpApplication();
  return RUN_ALL_TESTS();
}
