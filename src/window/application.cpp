#include "window/application.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QSettings>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "output/fonts.h"
#include "window/fitting_scales.h"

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

// The question FittingScales answers, of the screens Qt found.
TScaleQuestion ScaleQuestion(QSize windowSize) {
  TScaleQuestion question{windowSize,
                          UsualFrame,
                          {},
                          qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS"),
                          qEnvironmentVariable("QT_SCALE_FACTOR")};
  for (const QScreen* screen : QGuiApplication::screens()) {
    const qreal scale = screen->devicePixelRatio();
    question.Screens.push_back({screen->availableGeometry().size() * scale, scale});
  }
  return question;
}

std::unique_ptr<QApplication> StartQt(int& argc, char** argv) {
  const QtMessageHandler previous = qInstallMessageHandler(HoldWhileStarting);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  return application;
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(const char* programPath, QSize windowSize) {
  // QApplication keeps references to both for its whole life.
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(programPath), nullptr};
  // On a scaled screen the window grows by a whole number, so that each pixel of the picture
  // becomes a square block of screen pixels; 150 % gives 2, as Qt rounds.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // The window grows only by that whole number: the style sizes its parts (a slider's arrows,
  // say) for 96 dpi, not for the screen's own dpi, which at 120 dpi would grow them by a quarter
  // while the window stays at scale 1.
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
  auto application = StartQt(argc, argv);
  // A screen too small for the window at its scale gets a smaller one. Qt reads
  // QT_SCREEN_SCALE_FACTORS and QT_ENABLE_HIGHDPI_SCALING only while a QGuiApplication is made
  // (when it sets up its high-dpi scaling), so it starts again, with every screen's scale given
  // and none of its own worked out from the dpi. A user's own choice of scales stays as it is.
  if (const QString scales = FittingScales(ScaleQuestion(windowSize)); !scales.isEmpty()) {
    application.reset();
    HeldMessages.clear();  // said again as Qt starts again
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCREEN_SCALE_FACTORS", scales.toUtf8());
    application = StartQt(argc, argv);
  }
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
  AddTahoma();
  // Qt's file dialog keeps its history, its last folder and its sizes as settings of its own;
  // this program reads and writes no settings, so they go where nothing can be written or read,
  // and Qt holds them in memory for the session. (Our dialogs open in the folder last used by
  // themselves: DialogFolder.)
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, "/dev/null/lurdan-keeps-no-settings");
  }
  // Every text Qt shows by itself (a slider's context menu, say) in German, whatever the
  // user's language.
  auto* translator = new QTranslator(qApp);
  if (translator->load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
}
