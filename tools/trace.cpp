// lurdan-trace: runs the optimisation without a window, as a click on "Rechtecke erstellen" and
// the idle loop would, and prints every generation's best score on a line of its own.

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine.h"
#include "fixed_controls.h"
#include "platform/bitmap_image.h"
#include "replace_file.h"

namespace {

constexpr char Usage[] =
    "usage: lurdan-trace [--numbers N] [--size S] [--mutate P] [--variation V]\n"
    "                    [--generations G] [--picture FILE.png]\n"
    "\n"
    "Runs what a click on \"Rechtecke erstellen\" and the idle loop do, without a window, and\n"
    "prints each generation's best score on a line of its own, until a score is 100 or less or\n"
    "G generations have run.\n"
    "\n"
    "  --numbers N      squares per layout, 1 to 100 (15)\n"
    "  --size S         half a square's side in pixels, 0 to 100 (61)\n"
    "  --mutate P       percent of bred squares thrown to a random place, 0 to 50 (1)\n"
    "  --variation V    largest shift of a bred square in pixels, 1 to 100 (1)\n"
    "  --generations G  at most this many generations, 1 to 1000000000 (1000)\n"
    "  --picture FILE   at the end, write the last generation's picture to FILE as PNG\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 on success, 1 if the output or the picture could not be written, 2 on a\n"
    "wrong invocation, 128 + N when stopped by signal N (Ctrl-C: 130).\n";

enum TExitStatus { Success = 0, WriteFailed = 1, WrongInvocation = 2 };

volatile std::sig_atomic_t StopSignal = 0;

void OnStopSignal(int signal) { StopSignal = signal; }

// text with every control character and every byte that is not part of valid UTF-8 shown as
// \xNN, so that nothing a user typed can drive the terminal it is echoed to.
std::string Printable(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80                   ? 1
                         : byte >= 0xC2 && byte < 0xE0 ? 2
                         : byte >= 0xE0 && byte < 0xF0 ? 3
                         : byte >= 0xF0 && byte < 0xF5 ? 4
                                                       : 0;
    char32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
      if ((next & 0xC0) != 0x80) length = 0;
      code = code << 6 | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    const bool invalid =
        length == 0 || overlong || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000);
    if (invalid || control) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
      ++i;
    } else {
      shown.append(text.substr(i, length));
      i += length;
    }
  }
  return shown;
}

void Say(const std::string& message) {
  std::fprintf(stderr, "lurdan-trace: %s\n", Printable(message).c_str());
}

[[noreturn]] void Fail(TExitStatus status, const std::string& message) {
  Say(message);
  std::exit(status);
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
}

struct TOption {
  const char* Name;
  int Min;
  int Max;
  int* Value;
  bool Seen = false;
};

struct TSettings {
  int Generations = 1000;
  std::optional<std::string> Picture;  // the file name's bytes as given
};

// Reads the command line into controls and settings; exits on --help or a wrong argument.
//
// Qt's QCommandLineParser would do most of this, but its messages name an unknown option without
// its dashes, it takes forms this program refuses (--numbers=5), and it hands values back as
// QString, which loses the bytes of a file name that is not UTF-8.
TSettings ParseArguments(int argc, char** argv, TFixedControls& controls) {
  TSettings settings;
  TOption options[] = {{"--numbers", 1, 100, &controls.Numbers},
                       {"--size", 0, 100, &controls.Size},
                       {"--mutate", 0, 50, &controls.Mutate},
                       {"--variation", 1, 100, &controls.Variation},
                       {"--generations", 1, 1'000'000'000, &settings.Generations}};
  for (int a = 1; a < argc; ++a) {
    const std::string name = argv[a];
    if (name == "--help") {
      std::fputs(Usage, stdout);
      std::exit(std::fflush(stdout) == 0 ? Success : WriteFailed);
    }
    TOption* option = nullptr;
    for (TOption& candidate : options) {
      if (name == candidate.Name) option = &candidate;
    }
    if (option == nullptr && name != "--picture") {
      Fail(WrongInvocation, "'" + name + "': unknown option (see --help)");
    }
    if (a + 1 >= argc) Fail(WrongInvocation, name + ": missing value");
    const std::string value = argv[++a];
    if (option == nullptr) {
      if (settings.Picture) Fail(WrongInvocation, name + ": given more than once");
      if (value.empty()) Fail(WrongInvocation, name + ": empty file name");
      settings.Picture = value;
      continue;
    }
    if (option->Seen) Fail(WrongInvocation, name + ": given more than once");
    option->Seen = true;
    const std::optional<int> number = ParseInt(value);
    if (!number || *number < option->Min || *number > option->Max) {
      Fail(WrongInvocation, name + ": expected a whole number from " + std::to_string(option->Min) +
                                " to " + std::to_string(option->Max) + ", got '" + value + "'");
    }
    *option->Value = *number;
  }
  return settings;
}

// Every line is checked as it goes out, so that a full disk or a closed pipe stops the run at
// once instead of after it.
void PrintScore(int score) {
  if (std::printf("%d\n", score) < 0 || std::fflush(stdout) != 0) {
    Fail(WriteFailed, std::string("standard output: ") + std::strerror(errno));
  }
}

QByteArray Png(const TBitmap& buffer) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  ImageOf(buffer).save(&device, "PNG");
  return bytes;
}

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // Past a file size limit a write then fails with EFBIG instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  // A file opened later must never take the place of a closed standard output.
  if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
    Fail(WriteFailed, std::string("standard output: ") + std::strerror(errno));
  }
  TUnwatchedControls controls;
  const TSettings settings = ParseArguments(argc, argv, controls);
  if (settings.Picture) {
    const std::string reason = CheckReplaceable(*settings.Picture);
    if (!reason.empty()) Fail(WriteFailed, "--picture '" + *settings.Picture + "': " + reason);
  }
  CatchStopSignals();

  TArrangement engine(controls);
  engine.CreateBuffer();
  engine.ClearAll();
  engine.SeedPopulation();
  for (int g = 0; g < settings.Generations && StopSignal == 0; ++g) {
    engine.RunGeneration();
    PrintScore(controls.Score);
    if (controls.Score <= StopScore) break;
  }
  // Stopped: the lines printed are whole, and no picture of an unfinished run is written.
  if (StopSignal != 0) return 128 + StopSignal;

  if (settings.Picture) {
    const QByteArray png = Png(engine.Buffer);
    const std::string reason =
        ReplaceFile(*settings.Picture, std::string_view(png.constData(), png.size()));
    if (!reason.empty()) Fail(WriteFailed, "--picture '" + *settings.Picture + "': " + reason);
  }
  return Success;
}
