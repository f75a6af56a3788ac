#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <QFile>
#include <QFileInfo>

#include "output/standard_streams.h"
#include "window/application.h"
#include "window/main_window.h"

namespace {

constexpr char Help[] =
    "Aufruf: lurdan [DATEI.lurdan]\n"
    "       lurdan --help | --version\n"
    "Lurdan legt gleich große Quadrate so in ein Feld von 580 mal 400 Pixeln, dass sie sich\n"
    "möglichst wenig überlagern, durch eine evolutionäre Suche, der man im Fenster zusehen kann.\n"
    "Mit einer Lauf-Datei nimmt es den gespeicherten Lauf angehalten wieder auf.\n"
    "Alles Weitere geschieht im Fenster; andere Optionen nimmt das Programm nicht.\n"
    "Mehr dazu: man lurdan\n";

// --help and --version are answered without a display; any other argument is left alone.
int AnswerQuestion(const char* argument) {
  const char* text = std::strcmp(argument, "--help") == 0      ? Help
                     : std::strcmp(argument, "--version") == 0 ? "lurdan " LURDAN_VERSION "\n"
                                                               : nullptr;
  if (text == nullptr) return -1;
  const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
  if (!written) std::fprintf(stderr, "lurdan: Standardausgabe: %s\n", std::strerror(errno));
  return written ? 0 : 1;
}

// The run file named on the command line: the last argument that ends in ".lurdan", as a file
// manager passes it. Qt's options and their values never end so.
const char* RunFileArgument(int argc, char** argv) {
  for (int a = argc - 1; a >= 1; --a) {
    const std::string_view argument = argv[a];
    if (argument.size() > 7 && argument.ends_with(".lurdan") && argument.front() != '-') {
      return argv[a];
    }
  }
  return nullptr;
}

// Without a session bus, D-Bus would start one for the program (dbus-launch), which writes
// under ~/.dbus and outlives the program; and where there is no bus, no screen reader listens.
void StartWithoutANewSessionBus() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo::exists(QFile::decodeName(runtime + "/bus"))) return;
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  for (int a = 1; a < argc; ++a) {
    if (const int status = AnswerQuestion(argv[a]); status >= 0) return status;
  }
  StartWithoutANewSessionBus();
  const auto application =
      OpenApplication(argv[0], QSize(TForm1::ClientWidth, TForm1::ClientHeight));
  SetUpApplication();
  TForm1 Form1;
  Form1.show();
  if (const char* run = RunFileArgument(argc, argv)) {
    Form1.OpenRunOrSay(QFile::decodeName(run));
  }
  return QApplication::exec();
}
