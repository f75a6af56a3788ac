#include "platform/application.h"

#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// What Qt says while it starts, held back until it is known whether it could start at all.
struct THeldMessage {
  QtMsgType Type;
  const char* File;
  int Line;
  const char* Function;
  const char* Category;  // Qt's category names, file and function names live as long as Qt
  QString Text;
};
std::vector<THeldMessage> HeldMessages;

// Qt's words, on one line: its platform messages span several, with empty ones between.
QString OneLine(const QString& text) { return text.simplified(); }

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // The one thing that stops Qt from starting here is a platform it cannot open: no display,
    // or a platform that is not there. Qt's own reason follows, with what it said before.
    QString reason;
    for (const THeldMessage& held : HeldMessages) reason += OneLine(held.Text) + "; ";
    reason += OneLine(text);
    std::fprintf(stderr, "lurdan: Es konnte keine Anzeige geöffnet werden (Qt: %s)\n",
                 reason.toLocal8Bit().constData());
    std::_Exit(1);
  }
  HeldMessages.push_back(
      {type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(const char* programPath) {
  // QApplication keeps references to both for its whole life.
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(programPath), nullptr};
  // On a scaled screen the window grows by a whole number, so that each pixel of the picture
  // becomes a square block of screen pixels; 150 % gives 2, as Qt rounds.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  const QtMessageHandler previous = qInstallMessageHandler(HoldWhileStarting);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  for (const THeldMessage& held : HeldMessages) {
    const QMessageLogContext context(held.File, held.Line, held.Function, held.Category);
    qt_message_output(held.Type, context, held.Text);
  }
  HeldMessages.clear();
  return application;
}

void SetUpApplication() {
  QApplication::setApplicationName("lurdan");
  QApplication::setApplicationVersion(LURDAN_VERSION);
  QApplication::setDesktopFileName("lurdan");
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QString(":/icons/%1x%1/lurdan.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);

  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // Debian's fonts-wine ships a free Tahoma where fontconfig does not look. Without it Qt
  // quietly falls back to a similar sans-serif font, and the labels size themselves to it.
  for (const char* file :
       {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    QFontDatabase::addApplicationFont(file);
  }
  // Every text Qt shows by itself (a slider's context menu, say) in German, whatever the
  // user's language.
  auto* translator = new QTranslator(qApp);
  if (translator->load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
}
