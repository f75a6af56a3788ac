#include <QApplication>

#include "main.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  SetUpApplication();
  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
