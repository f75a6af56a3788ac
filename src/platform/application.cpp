#include "platform/application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

void SetUpApplication() {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // Debian's fonts-wine ships a free Tahoma where fontconfig does not look. Without it Qt
  // quietly falls back to a similar sans-serif font, and the labels size themselves to it.
  for (const char* file :
       {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    QFontDatabase::addApplicationFont(file);
  }
}
