#include "main.h"
#include "platform/application.h"

int main(int /*argc*/, char** argv) {
  const auto application = OpenApplication(argv[0]);
  SetUpApplication();
  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
