// lurdan-trace: runs the optimisation without a window, as a click on "Rechtecke erstellen" and
// the idle loop would, and prints every generation's best score on a line of its own.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command_line.h"
#include "engine/fixed_settings.h"
#include "engine/generation_picture.h"
#include "engine/search.h"
#include "offscreen_fonts.h"
#include "option_table.h"
#include "output/animation.h"
#include "output/csv.h"
#include "output/file_format.h"
#include "output/picture_files.h"
#include "output/replace_file.h"
#include "output/run_file.h"
#include "output/terminal_text.h"
#include "trace_files.h"
#include "trace_signals.h"

namespace {

// The largest state of the random generator.
constexpr long long MaxState = std::numeric_limits<std::uint32_t>::max();

// What the command line sets: the sliders the engine reads, and the trace's own settings.
struct TTraceSettings : TFixedSettings {
  int Generations = 1000;
  long long StartState = TRandom::FixedState;
  // The file names' bytes as given.
  std::optional<std::string> Picture;
  std::optional<std::string> GenerationPicture;
  std::optional<std::string> Layout;
  std::optional<std::string> Course;
  std::optional<std::string> SaveRun;
  std::optional<std::string> Animation;
  std::optional<std::string> GenerationAnimation;
  std::optional<std::string> Run;  // read, not written
};

using TTraceOption = TOption<TTraceSettings>;
using TNumber = TWhole<TTraceSettings, int>;
using TState = TWhole<TTraceSettings, long long>;  // a generator's state, 0 to 2^32 - 1
using TFile = TFileName<TTraceSettings>;

std::string UsageText();
std::string VersionText() { return "lurdan-trace " LURDAN_VERSION "\n"; }

// Each option once, in the order the usage shows them.
const TTraceOption Options[] = {
    {"--numbers", "N", "squares per layout", TNumber{&TTraceSettings::Numbers, 1, 100}},
    {"--size", "S", "half a square's side in pixels", TNumber{&TTraceSettings::Size, 0, 100}},
    {"--mutate", "P", "percent of bred squares thrown to a random place",
     TNumber{&TTraceSettings::Mutate, 0, 50}},
    {"--variation", "V", "largest shift of a bred square in pixels",
     TNumber{&TTraceSettings::Variation, 1, 100}},
    {"--generations", "G", "at most this many generations",
     TNumber{&TTraceSettings::Generations, 1, 1'000'000'000}},
    {"--target", "T", "the run ends at this best score or less",
     TNumber{&TTraceSettings::Stop, 0, 2'000'000'000}},
    {"--start-state", "N", "the random generator's state when the squares are seeded",
     TState{&TTraceSettings::StartState, 0, MaxState}},
    {"--run", "FILE", "go on from the run saved in FILE, with its settings, for G more generations",
     TFile{&TTraceSettings::Run}},
    {"--picture", "FILE", "write the last picture to FILE, as SVG if it ends in .svg, else PNG",
     TFile{&TTraceSettings::Picture}},
    {"--generation-picture", "FILE", "write the whole last generation to FILE, as --picture does",
     TFile{&TTraceSettings::GenerationPicture}},
    {"--layout", "FILE", "write the last generation's best layout to FILE as CSV",
     TFile{&TTraceSettings::Layout}},
    {"--course", "FILE", "write the run's course to FILE as CSV, as the history window saves it",
     TFile{&TTraceSettings::Course}},
    {"--save-run", "FILE", "write the run to FILE as it stands at the end, to go on with later",
     TFile{&TTraceSettings::SaveRun}},
    {"--animation", "FILE", "write the run to FILE as an animated GIF, a frame an improvement",
     TFile{&TTraceSettings::Animation}},
    {"--generation-animation", "FILE", "the same of the whole generation, as --generation-picture",
     TFile{&TTraceSettings::GenerationAnimation}},
    {"--help", "", "show this text", TText{UsageText}},
    {"--version", "", "show the program's name and version", TText{VersionText}},
};

std::string UsageText() {
  // The synopsis in lines of at most 80 columns, continued under the first option.
  const std::string indent(19, ' ');
  std::string synopsis = "usage: lurdan-trace";
  std::size_t lineLength = synopsis.size();
  for (const TTraceOption& option : Options) {
    if (std::holds_alternative<TText>(option.Kind)) continue;
    const std::string item = " [" + std::string(option.Name) + " " + option.Placeholder + "]";
    if (lineLength + item.size() > 80) {
      synopsis += "\n" + indent;
      lineLength = indent.size();
    }
    synopsis += item;
    lineLength += item.size();
  }
  return synopsis +
         "\n"
         "       lurdan-trace --help | --version\n"
         "\n"
         "Runs what a click on \"Rechtecke erstellen\" and the idle loop do, without a window, "
         "and\n"
         "prints each generation's best score on a line of its own, until a score is 100 or less "
         "or\n"
         "G generations have run.\n"
         "\n" +
         OptionLines(Options, 17) +
         "\n"
         "Exit status: 0 on success, 1 if the output or the picture could not be written, 2 on "
         "a\n"
         "wrong invocation, 128 + N when stopped by signal N (Ctrl-C: 130).\n";
}

// Reads the command line into settings; exits on --help, --version or a wrong argument.
void ParseArguments(int argc, char** argv, TTraceSettings& settings) {
  const std::vector<bool> seen = ReadOptions(argc, argv, Options, settings);
  // A run taken up goes on as it was: with the sliders and the generator it was saved with.
  if (settings.Run) {
    for (std::size_t i = 0; i < std::size(Options); ++i) {
      const std::string_view name = Options[i].Name;
      const bool setting =
          std::holds_alternative<TState>(Options[i].Kind) ||
          (std::holds_alternative<TNumber>(Options[i].Kind) && name != "--generations");
      if (seen[i] && setting) {
        Fail(WrongInvocation,
             std::string(name) + ": the file of --run gives the settings and the state");
      }
    }
  }
}

// The run saved in path; exits on a file that is not a whole run file of this program's.
TSavedRun ReadRun(const std::string& path) {
  auto read = LoadRunFile(path);
  if (const auto* error = std::get_if<TRunFileError>(&read)) {
    Fail(WrongInvocation, "--run '" + path + "': " + error->English);
  }
  return std::get<TSavedRun>(std::move(read));
}

}  // namespace

int main(int argc, char** argv) {
  StartCommandLine("lurdan-trace");
  CatchStopSignals();
  TTraceSettings settings;
  ParseArguments(argc, argv, settings);
  // The animation's strip is written in Tahoma, which takes Qt's fonts, on its platform without a
  // screen; the other outputs need none of it, and start faster without.
  std::optional<TOffscreenFonts> fonts;
  if (settings.Animation || settings.GenerationAnimation) fonts.emplace(argv[0]);
  // The course's step list is all the trace writes of it: of its layouts it keeps the fewest.
  TSearch search(settings, 0);
  // The files asked for, in the order they are written, each with what goes into it at the end.
  std::vector<TOutput> files;
  if (settings.Picture) {
    files.push_back(
        {"--picture", *settings.Picture,
         [&, format = FileFormatOf(*settings.Picture, {TFileFormat::Svg}, TFileFormat::Png)] {
           return PictureFile(search.FieldPicture(), format);
         }});
  }
  if (settings.GenerationPicture) {
    files.push_back({"--generation-picture", *settings.GenerationPicture,
                     [&, format = FileFormatOf(*settings.GenerationPicture, {TFileFormat::Svg},
                                               TFileFormat::Png)] {
                       return GenerationPictureFile(search.Population(), format);
                     }});
  }
  if (settings.Layout) {
    files.push_back({"--layout", *settings.Layout,
                     [&] { return LayoutCsv(*search.FieldPicture().ShownLayout()); }});
  }
  if (settings.Course) {
    files.push_back(
        {"--course", *settings.Course, [&] { return CourseCsv(*search.History().Current()); }});
  }
  std::string savedRun;  // made once the run is over
  TAnimation animation;
  if (settings.Animation) {
    files.push_back({"--animation", *settings.Animation, [&] { return animation.Finish(); }});
  }
  TAnimation generationAnimation;
  TBitmap generationPicture;
  if (settings.GenerationAnimation) {
    files.push_back({"--generation-animation", *settings.GenerationAnimation,
                     [&] { return generationAnimation.Finish(); }});
    generationPicture.SetWidth(FieldWidth);
    generationPicture.SetHeight(FieldHeight);
  }
  if (settings.SaveRun) {
    files.push_back({"--save-run", *settings.SaveRun, [&] { return savedRun; }});
  }
  CheckOutputs(files, settings.Run);

  search.CreatePicture();
  long long lastGeneration = settings.Generations;
  bool printed = true;
  if (settings.Run) {
    // Taken up paused where it stood; its latest generation is printed already.
    // Its latest generation runs again with the sliders it bred with; then it goes on with
    // those it was saved with.
    const TSavedRun run = ReadRun(*settings.Run);
    SetSliders(settings, run.Read());
    const TSearch::TOpened opened = search.Open(run);
    if (opened != TSearch::TOpened::Opened) {
      Fail(WrongInvocation, "--run '" + *settings.Run + "': " + RefusalOf(opened).English);
    }
    SetSliders(settings, run.Now);
    search.Resume();
    lastGeneration += run.Generation;
  } else if (StopSignal == 0) {
    search.Random().SetState(static_cast<std::uint32_t>(settings.StartState));
    search.Create();
    printed = PrintScore(search.Score());
  }
  // A frame at each improvement: the first generation, and each that lowered the best score.
  const auto frame = [&] {
    if (!(settings.Animation || settings.GenerationAnimation)) return;
    if (search.History().Current() == nullptr) return;
    const std::vector<TImprovement>& improvements = search.History().Current()->Improvements();
    if (improvements.empty() || improvements.back().Generation != search.Generation()) return;
    if (settings.Animation) animation.Add(search.Picture(), search.Generation(), search.Score());
    if (settings.GenerationAnimation) {
      TGenerationPainter().Paint(search.Population().LastGeneration(), generationPicture);
      generationAnimation.Add(generationPicture, search.Generation(), search.Score());
    }
  };
  frame();
  while (printed && StopSignal == 0 && search.Running() && search.Generation() < lastGeneration) {
    search.RunGeneration();
    printed = PrintScore(search.Score());
    frame();
  }

  // Stopped: the lines printed are whole, and no picture of an unfinished run is written.
  TakeHeldBackSignals();
  if (StopSignal != 0) return 128 + StopSignal;
  search.RecordLastSpread();
  // A run grown past what a run file holds is said, before anything is written.
  if (settings.SaveRun) {
    auto file = SavableRunFile(search.Save(), "lurdan-trace " LURDAN_VERSION);
    if (const auto* error = std::get_if<TRunFileError>(&file)) {
      Fail(WriteFailed, "--save-run '" + *settings.SaveRun + "': " + error->English);
    }
    savedRun = std::get<std::string>(std::move(file));
  }
  return WriteOutputs(files);
}
