// lurdan-trace: runs the optimisation without a window, as a click on "Rechtecke erstellen" and
// the idle loop would, and prints every generation's best score on a line of its own.
//
//   lurdan-trace [--numbers N] [--size S] [--mutate P] [--variation V] [--generations G]
//                [--picture FILE.png]

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <QImage>

#include "engine.h"
#include "fixed_controls.h"
#include "platform/bitmap_image.h"

namespace {

struct TOption {
  const char* Name;
  int Min;
  int Max;
  int* Value;
  bool Seen = false;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "lurdan-trace: %s\n", message.c_str());
  std::exit(2);
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
}

bool SavePicture(const TBitmap& buffer, const char* path) {
  QImage image(buffer.Width(), buffer.Height(), BitmapImageFormat);
  CopyToImage(buffer, image);
  return image.save(QString::fromLocal8Bit(path), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  TFixedControls controls;
  int generations = 1000;
  TOption options[] = {{"--numbers", 1, 100, &controls.Numbers},
                       {"--size", 0, 100, &controls.Size},
                       {"--mutate", 0, 50, &controls.Mutate},
                       {"--variation", 1, 100, &controls.Variation},
                       {"--generations", 1, 1'000'000'000, &generations}};
  const char* picture = nullptr;

  for (int a = 1; a < argc; ++a) {
    const std::string name = argv[a];
    TOption* option = nullptr;
    for (TOption& candidate : options) {
      if (name == candidate.Name) option = &candidate;
    }
    if (option == nullptr && name != "--picture") Fail(name + ": unknown option");
    if (a + 1 >= argc) Fail(name + ": missing value");
    const char* value = argv[++a];
    if (option == nullptr) {
      if (picture != nullptr) Fail(name + ": given more than once");
      if (*value == '\0') Fail(name + ": empty file name");
      picture = value;
      continue;
    }
    if (option->Seen) Fail(name + ": given more than once");
    option->Seen = true;
    const std::optional<int> number = ParseInt(value);
    if (!number || *number < option->Min || *number > option->Max) {
      Fail(name + ": expected a whole number from " + std::to_string(option->Min) + " to " +
           std::to_string(option->Max) + ", got '" + value + "'");
    }
    *option->Value = *number;
  }

  TArrangement engine(controls);
  engine.CreateBuffer();
  engine.ClearAll();
  engine.SeedPopulation();
  for (int g = 0; g < generations; ++g) {
    engine.RunGeneration();
    std::printf("%d\n", controls.Score);
    if (controls.Score <= StopScore) break;
  }
  std::fflush(stdout);

  if (picture != nullptr && !SavePicture(engine.Buffer, picture)) {
    std::fprintf(stderr, "lurdan-trace: --picture: cannot write '%s'\n", picture);
    return 1;
  }
  return 0;
}
