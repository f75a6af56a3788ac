/*
 * Writes a saved run as lines of plain text and reads such text back, checking every line against
 * what came before it. SavableRunFile wraps RunFile with the limits on generation and size;
 * LoadRunFile fetches the bytes of a path and hands them to ReadRunFile, which runs Read. Read
 * walks forward through a TReader, one line at a time, and the first fault throws a TStop that
 * ReadRunFile turns into a returned error. RunFile and Read must agree on the order and form of
 * the lines, so a change to one needs the same change in the other. Errors carry an English and a
 * German text.
 */
#include "output/run_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "output/csv.h"
#include "output/german_number.h"
#include "output/plain_file.h"
#include "output/replace_file.h"

namespace {

// Gives the nine words ReadSettings expects, without a line end, so that RunFile can add the state
// to the "start" line and make it eleven.
std::string SettingsLine(const char* keyword, const TRunSettings& s) {
  return std::string(keyword) + " numbers " + std::to_string(s.Count) + " size " +
         std::to_string(s.Size) + " mutate " + std::to_string(s.Mutation) + " variation " +
         std::to_string(s.Variation);
}

}  // namespace

// Checks nothing itself. The numbers of changes and of steps stand before their lines, because the
// reader loops by them; a layout has no such number, as the reader takes the squares from the
// "numbers" of the "start" line.
std::string RunFile(const TSavedRun& run, std::string_view program) {
  std::string file = "lurdan-run " + std::to_string(RunFileVersion) + "\n";
  file += "program " + std::string(program) + "\n";
  file += SettingsLine("start", run.Start) + " state " + std::to_string(run.StartState) + "\n";
  file += SettingsLine("sliders", run.Now) + "\n";
  file += "generation " + std::to_string(run.Generation) + " best " +
          std::to_string(run.BestScore) + "\n";
  file += "state " + std::to_string(run.State) + "\n";
  file += "changes " + std::to_string(run.Changes.size()) + "\n";
  // The count of squares is left out of a change: the reader fills it in from the start settings,
  // so a change cannot alter it.
  for (const TSettingsChange& change : run.Changes) {
    const TRunSettings& s = change.Settings;
    file += "change " + std::to_string(change.Generation) + " size " + std::to_string(s.Size) +
            " mutate " + std::to_string(s.Mutation) + " variation " + std::to_string(s.Variation) +
            "\n";
  }
  for (int i = 0; i < LayoutCount; ++i) {
    file += "layout " + std::to_string(i) + "\n";
    for (const TBaseRecht& r : run.Layouts[i]) {
      file += "square " + std::to_string(r.CenterX()) + " " + std::to_string(r.CenterY()) + " " +
              std::to_string(r.HalfWidth()) + " " + std::to_string(r.HalfHeight()) + "\n";
    }
  }
  file += "course " + std::to_string(run.Improvements.size()) + "\n";
  // The spreads belong to the last steps; a step before them has none.
  const std::size_t unspread =
      run.Improvements.size() - std::min(run.Spreads.size(), run.Improvements.size());
  // With 5 steps and 2 spreads unspread is 3, so steps 3 and 4 get spreads 0 and 1. With more
  // spreads than steps the min above makes it 0, where the unsigned subtraction would otherwise
  // wrap round.
  for (std::size_t i = 0; i < run.Improvements.size(); ++i) {
    const TImprovement& step = run.Improvements[i];
    file += "step " + std::to_string(step.Generation) + " " + std::to_string(step.Score);
    if (i >= unspread) file += " " + SpreadText(run.Spreads[i - unspread]);
    file += "\n";
  }
  return file + "end\n";
}

// Both limits are the ones the reader applies, so a run beyond them is refused at saving and not
// only when it is opened again. The generation is checked before any text is built; the size is
// known only afterwards.
std::variant<std::string, TRunFileError> SavableRunFile(const TSavedRun& run,
                                                        std::string_view program) {
  if (run.Generation > RunFileMaxGeneration) {
    return TRunFileError{"the run is past generation " + std::to_string(RunFileMaxGeneration) +
                             ", the latest a run file holds",
                         "der Lauf ist über Generation " +
                             GermanNumber(RunFileMaxGeneration).toStdString() +
                             " hinaus, die letzte, die eine Lauf-Datei fasst"};
  }
  std::string file = RunFile(run, program);
  if (file.size() > RunFileMaxBytes) {
    return TRunFileError{
        "the run file would take " + std::to_string(file.size()) + " bytes, more than the " +
            std::to_string(RunFileMaxBytes) + " a run file may have",
        "die Lauf-Datei würde " + GermanNumber(static_cast<long long>(file.size())).toStdString() +
            " Bytes groß, mehr als die " + GermanNumber(RunFileMaxBytes).toStdString() +
            ", die eine Lauf-Datei haben darf"};
  }
  return file;
}

namespace {

// 0 is free to serve as the mark, since splitting a line gives at least one word, even for an
// empty line.
constexpr std::size_t AnyWords = 0;

// Thrown by the reader where it stops; caught in ReadRunFile, never outside.
struct TStop {
  TRunFileError Error;
};

// Reads the file a line at a time, each a keyword and words after it separated by one space.
class TReader {
 public:
  // Only a view is kept, and the words Line returns point into the same bytes, so the bytes must
  // outlive the reader and those words.
  explicit TReader(std::string_view bytes) : FBytes(bytes) {}

  [[noreturn]] void Stop(const std::string& english, const std::string& german) const {
    const std::string line = std::to_string(FLine);
    throw TStop{{"line " + line + ": " + english, "Zeile " + line + ": " + german}};
  }

  // The next line's words; its first must be keyword, and the words must number count with it
  // (AnyWords: two or more).
  std::vector<std::string_view> Line(std::string_view keyword, std::size_t count,
                                     const std::string& english, const std::string& german) {
    ++FLine;
    if (FAt >= FBytes.size())
      Stop("the file ends early: " + english, "die Datei endet zu früh: " + german);
    const std::size_t end = FBytes.find('\n', FAt);
    if (end == std::string_view::npos) {
      Stop("the last line has no end: the file is cut short",
           "die letzte Zeile hört mitten auf: die Datei ist abgeschnitten");
    }
    const std::string_view line = FBytes.substr(FAt, end - FAt);
    FAt = end + 1;
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
      const std::size_t space = line.find(' ', start);
      // At the last word space is npos, and substr cuts the huge length down to what is left of
      // the line.
      words.push_back(line.substr(start, space - start));
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
    const bool counted = count == AnyWords ? words.size() >= 2 : words.size() == count;
    // Callers index the words without a check of their own, so the count has to be settled here.
    // The keyword is compared in the same step, and a wrong one gives the same message as a wrong
    // count.
    if (words.front() != keyword || !counted) Stop(english, german);
    // Two spaces in a row, or one at either end of the line, give an empty word. With AnyWords the
    // count alone would let "program  x" pass as three words.
    for (const std::string_view word : words) {
      if (word.empty()) Stop(english, german);
    }
    return words;
  }

  // Line sets FAt just past a line end, so this holds only if that line end was the last byte.
  bool AtEnd() const { return FAt == FBytes.size(); }

  // A whole number written plainly (no sign, no leading zero) from min to max.
  long long Number(std::string_view word, long long min, long long max, const char* english,
                   const char* german) const {
    long long value = 0;
    // "0" is plain, "07" is not, so that a number has one spelling only.
    const bool plain = !word.empty() && (word.size() == 1 || word.front() != '0');
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops quietly at the first character that is no digit, so "12a" gives 12 without
    // an error and is caught by comparing end. A number too large for long long is caught by
    // error.
    if (!plain || error != std::errc() || end != word.data() + word.size() || value < min ||
        value > max) {
      Stop(std::string(english) + " must be a whole number from " + std::to_string(min) + " to " +
               std::to_string(max),
           std::string(german) + " muss eine ganze Zahl von " + std::to_string(min) + " bis " +
               std::to_string(max) + " sein");
    }
    return value;
  }

 private:
  std::string_view FBytes;
  std::size_t FAt = 0;
  long long FLine = 0;
};

// Read as long long and checked against this limit, a state loses nothing in the cast to 32 bits;
// MaxScore does the same for int.
constexpr long long MaxState = std::numeric_limits<std::uint32_t>::max();
constexpr long long MaxScore = std::numeric_limits<int>::max();

// Reads the "start" line with a count of 11 and the "sliders" line with 9; the two words more are
// "state X". The words are handed back through the parameter so that the caller can read X from
// words[10].
TRunSettings ReadSettings(TReader& reader, std::string_view keyword, std::size_t count,
                          std::vector<std::string_view>& words) {
  const std::string english = "expected '" + std::string(keyword) +
                              " numbers N size S mutate P variation V" +
                              (count > 9 ? " state X'" : "'");
  const std::string german = "erwartet wird „" + std::string(keyword) +
                             " numbers N size S mutate P variation V" +
                             (count > 9 ? " state X“" : "“");
  words = reader.Line(keyword, count, english, german);
  // Line has checked only the keyword and the count; the names between the numbers are checked
  // here, before a number is taken from its place.
  if (words[1] != "numbers" || words[3] != "size" || words[5] != "mutate" ||
      words[7] != "variation" || (count > 9 && words[9] != "state")) {
    reader.Stop(english, german);
  }
  TRunSettings s{};
  s.Count = static_cast<int>(reader.Number(words[2], 1, 100, "numbers", "numbers"));
  s.Size = static_cast<int>(reader.Number(words[4], 0, 100, "size", "size"));
  s.Mutation = static_cast<int>(reader.Number(words[6], 0, 50, "mutate", "mutate"));
  s.Variation = static_cast<int>(reader.Number(words[8], 1, 100, "variation", "variation"));
  return s;
}

TSavedRun Read(std::string_view bytes) {
  TReader reader(bytes);
  // The whole file is scanned before its first line is read, so other kinds of file are refused by
  // the byte and not by a puzzling complaint about a line. Only printable ASCII and LF pass.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // Must come before the plain text check, which would report the CR as a mere byte. A CR
    // without an LF after it falls through to that check.
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      const auto line = std::to_string(std::count(bytes.begin(), bytes.begin() + i, '\n') + 1);
      throw TStop{{"line " + line +
                       " ends in CR LF, as Windows ends lines: a run file's lines end in LF alone",
                   "Zeile " + line +
                       " endet mit CR LF, wie unter Windows: die Zeilen einer Lauf-Datei enden "
                       "allein mit LF"}};
    }
    if ((byte < 0x20 || byte > 0x7E) && byte != '\n') {
      throw TStop{
          {"byte " + std::to_string(i + 1) + " is not plain text: not a run file",
           "Byte " + std::to_string(i + 1) + " ist kein einfacher Text: das ist keine Lauf-Datei"}};
    }
  }
  const auto first = reader.Line("lurdan-run", 2, "not a run file (it does not begin 'lurdan-run')",
                                 "das ist keine Lauf-Datei (sie beginnt nicht mit „lurdan-run“)");
  // A version of more digits than a number holds is newer all the same.
  const std::string_view versionWord = first[1];
  // Line refuses empty words, so the version has a front character to look at.
  const bool digits = versionWord.find_first_not_of("0123456789") == std::string_view::npos &&
                      versionWord.front() != '0';
  // Ten digits or more count as newer without being converted. Up to nine digits with no leading
  // zero lie within 1 to 999'999'999, so Number cannot stop here and needs no names for its
  // message. A word that is no plain number skips this branch and is refused by the next call to
  // Number.
  if (digits && (versionWord.size() > 9 ||
                 reader.Number(versionWord, 1, 999'999'999, "", "") > RunFileVersion)) {
    reader.Stop("format version " + std::string(versionWord) + " is newer than this program's " +
                    std::to_string(RunFileVersion) + ": the file was made by a newer program",
                "Format-Version " + std::string(versionWord) +
                    " ist neuer als die dieses Programms (" + std::to_string(RunFileVersion) +
                    "): die Datei stammt von einem neueren Programm");
  }
  // Kept for the course further down, where the form of a step depends on it.
  const long long version =
      reader.Number(versionWord, 1, RunFileVersion, "the version", "die Version");
  // The program that wrote it, for people: its name and version, in any words.
  reader.Line("program", AnyWords, "expected 'program' and its name",
              "erwartet wird „program“ mit dem Namen des Programms");
  TSavedRun run{};
  std::vector<std::string_view> words;
  run.Start = ReadSettings(reader, "start", 11, words);
  run.StartState =
      static_cast<std::uint32_t>(reader.Number(words[10], 0, MaxState, "state", "state"));
  run.Now = ReadSettings(reader, "sliders", 9, words);
  words = reader.Line("generation", 4, "expected 'generation G best S'",
                      "erwartet wird „generation G best S“");
  if (words[2] != "best") {
    reader.Stop("expected 'generation G best S'", "erwartet wird „generation G best S“");
  }
  // Read before the changes and the course because it bounds them: neither their generations nor
  // their numbers may exceed it.
  run.Generation =
      reader.Number(words[1], 1, RunFileMaxGeneration, "the generation", "die Generation");
  run.BestScore = static_cast<int>(reader.Number(words[3], 0, MaxScore, "best", "best"));
  words = reader.Line("state", 2, "expected 'state X'", "erwartet wird „state X“");
  run.State = static_cast<std::uint32_t>(reader.Number(words[1], 0, MaxState, "state", "state"));

  words = reader.Line("changes", 2, "expected 'changes N'", "erwartet wird „changes N“");
  // Changes come at strictly rising generations from 1 on, so there can be no more of them than
  // generations.
  const long long changes = reader.Number(words[1], 0, run.Generation, "the number of changes",
                                          "die Zahl der Änderungen");
  std::vector<int> sizes{run.Start.Size};  // every size the run bred with
  for (long long k = 0; k < changes; ++k) {
    const char* english = "expected 'change G size S mutate P variation V'";
    const char* german = "erwartet wird „change G size S mutate P variation V“";
    words = reader.Line("change", 8, english, german);
    if (words[2] != "size" || words[4] != "mutate" || words[6] != "variation") {
      reader.Stop(english, german);
    }
    const TRunSettings before = run.Read();
    // The braces take variation before mutation, the other way round from the line, hence words[7]
    // before words[5]. The count comes from the start settings.
    TSettingsChange change{
        reader.Number(words[1], 1, run.Generation, "the change's generation", "die Generation"),
        {run.Start.Count, static_cast<int>(reader.Number(words[3], 0, 100, "size", "size")),
         static_cast<int>(reader.Number(words[7], 1, 100, "variation", "variation")),
         static_cast<int>(reader.Number(words[5], 0, 50, "mutate", "mutate"))}};
    // Strictly later: after a change at generation 40 the next may stand at 41 but not at 40
    // again. The first change has nothing to follow.
    const bool later = run.Changes.empty() || change.Generation > run.Changes.back().Generation;
    if (!later || change.Settings == before) {
      reader.Stop("each change comes later than the one before and changes a slider",
                  "jede Änderung kommt später als die vorige und ändert einen Schieberegler");
    }
    run.Changes.push_back(change);
    sizes.push_back(change.Settings.Size);
  }

  for (int i = 0; i < LayoutCount; ++i) {
    const std::string layout = "layout " + std::to_string(i);
    words = reader.Line("layout", 2, "expected '" + layout + "'", "erwartet wird „" + layout + "“");
    // The layouts must come in order from 0, as the number is compared with the index and not used
    // to choose a place.
    if (words[1] != std::to_string(i)) {
      reader.Stop("expected '" + layout + "'", "erwartet wird „" + layout + "“");
    }
    // The number of squares comes from the "start" line. One too few or too many shows as a wrong
    // keyword, since the next "layout" or "course" line is then out of step.
    for (int j = 0; j < run.Start.Count; ++j) {
      words = reader.Line("square", 5,
                          "expected 'square X Y W H' (" + std::to_string(run.Start.Count) +
                              " squares a layout, as the run began)",
                          "erwartet wird „square X Y W H“ (" + std::to_string(run.Start.Count) +
                              " Quadrate je Anordnung, wie der Lauf begann)");
      const auto x = static_cast<int>(reader.Number(words[1], 0, FieldWidth, "x", "x"));
      const auto y = static_cast<int>(reader.Number(words[2], 0, FieldHeight, "y", "y"));
      const auto w = static_cast<int>(reader.Number(words[3], 0, FieldWidth / 2, "W", "W"));
      const auto h = static_cast<int>(reader.Number(words[4], 0, FieldHeight / 2, "H", "H"));
      // X and Y are the centre, W and H half the sides. Touching the edge is allowed: x 10 with w
      // 10 puts the left edge at 0, while w 11 is refused.
      if (x < w || x + w > FieldWidth || y < h || y + h > FieldHeight) {
        reader.Stop("the square lies outside the field of " + std::to_string(FieldWidth) + " by " +
                        std::to_string(FieldHeight),
                    "das Quadrat liegt außerhalb des Felds von " + std::to_string(FieldWidth) +
                        " mal " + std::to_string(FieldHeight));
      }
      // Breeding keeps a square's area, (2s)^2 for a size s the run bred with, up to rounding
      // one half side: the other is rounded, so the area is off by at most twice the first.
      const auto keepsAnArea = [&](int size) {
        // For size 10 the area is 400. Half sides 7 and 14 give 392, off by 8 with 28 allowed, and
        // pass; 7 and 16 give 448, off by 48 with 32 allowed, and do not. The larger half side
        // sets the limit because the file does not say which one was rounded. For size 0 one half
        // side must be 0. The LL factors keep the products out of int.
        const long long off = 4LL * w * h - 4LL * size * size;
        return std::abs(off) <= 2LL * std::max(w, h);
      };
      // One matching size is enough, whichever it is, and the list is never empty, as it begins
      // with the start size.
      if (std::none_of(sizes.begin(), sizes.end(), keepsAnArea)) {
        reader.Stop("the square's area is no square's of a size the run bred with",
                    "die Fläche des Quadrats ist keine eines Quadrats einer Größe, mit der der "
                    "Lauf gezüchtet hat");
      }
      TBaseRecht square;
      Place(square, x, y, w, h);
      run.Layouts[i].push_back(square);
    }
  }

  words = reader.Line("course", 2, "expected 'course N'", "erwartet wird „course N“");
  // At least one step, so that the comparison with the best score after the loop has a last step
  // to look at; at most one a generation, since steps come strictly later.
  const long long steps =
      reader.Number(words[1], 1, run.Generation, "the course's length", "die Länge des Verlaufs");
  // Version 1 knew no spreads; from version 2 on a step may have one, and once one has, every
  // later one has.
  const std::string stepForm = version == 1 ? "step G S" : "step G S [X]";
  for (long long k = 0; k < steps; ++k) {
    const std::string english =
        "expected '" + stepForm + "', one a line, " + std::to_string(steps) + " in all";
    const std::string german =
        "erwartet wird „" + stepForm + "“, eine je Zeile, " + std::to_string(steps) + " in allem";
    words = reader.Line("step", AnyWords, english, german);
    // AnyWords lets through two words or more, so the exact count is checked here: three, or from
    // version 2 on also four.
    if (words.size() != 3 && (version == 1 || words.size() != 4)) reader.Stop(english, german);
    if (words.size() == 4) {
      const std::optional<float> spread = ParseSpread(words[3]);
      if (!spread) {
        reader.Stop("the step's spread must be a number from 0 to 1 with a decimal point",
                    "die Streuung des Schritts muss eine Zahl von 0 bis 1 mit Dezimalpunkt sein");
      }
      // Only the steps that have a spread add one, so Spreads is shorter than Improvements when
      // early steps lack it. RunFile counts from the end to match them up again.
      run.Spreads.push_back(*spread);
    } else if (!run.Spreads.empty()) {
      reader.Stop("a step without a spread after one with a spread",
                  "ein Schritt ohne Streuung nach einem mit Streuung");
    }
    const TImprovement step{
        reader.Number(words[1], 1, run.Generation, "the step's generation", "die Generation"),
        static_cast<int>(reader.Number(words[2], 0, MaxScore, "the step's score", "die Fläche"))};
    // After "step 1 500" and "step 4 480" a "step 6 480" is refused, because the score has to fall
    // as well as the generation rise.
    const bool inOrder = run.Improvements.empty()
                             ? step.Generation == 1
                             : step.Generation > run.Improvements.back().Generation &&
                                   step.Score < run.Improvements.back().Score;
    if (!inOrder) {
      reader.Stop("the course begins at generation 1 and every step comes later and lower",
                  "der Verlauf beginnt bei Generation 1, und jeder Schritt kommt später und "
                  "tiefer");
    }
    run.Improvements.push_back(step);
  }
  // The best score stands twice in the file, in the "generation" line and here, and the two must
  // agree.
  if (run.Improvements.back().Score != run.BestScore) {
    reader.Stop("the course's last step is not the best score " + std::to_string(run.BestScore),
                "der letzte Schritt des Verlaufs ist nicht die beste Fläche " +
                    std::to_string(run.BestScore));
  }
  reader.Line("end", 1, "expected 'end'", "erwartet wird „end“");
  // Even an empty line after "end" is refused.
  if (!reader.AtEnd()) {
    reader.Stop("there is more after 'end'", "nach „end“ folgt noch etwas");
  }
  return run;
}

}  // namespace

namespace {

// Why a file could not be opened, in the system's English and in German.
TRunFileError OpenError(int error) {
  // An error without a German text of its own quotes the system's English words inside a German
  // sentence.
  const char* german = error == ENOENT         ? "die Datei gibt es nicht"
                       : error == EACCES       ? "die Datei darf nicht gelesen werden"
                       : error == ENOTDIR      ? "ein Teil des Pfades ist kein Ordner"
                       : error == ELOOP        ? "die Verknüpfungen führen im Kreis"
                       : error == ENAMETOOLONG ? "der Name ist zu lang"
                                               : nullptr;
  const std::string english = EnglishReason(error);
  return {english, german != nullptr ? german : "das System meldet „" + english + "“"};
}

}  // namespace

// The size limit goes to ReadPlainFile as well, so a file that is too large gets its message here
// and never reaches the reader.
std::variant<TSavedRun, TRunFileError> LoadRunFile(const std::string& path) {
  const TPlainFile file = ReadPlainFile(path, RunFileMaxBytes);
  switch (file.Kind) {
    case TPlainFile::Unopened:
      return OpenError(file.Error);
    case TPlainFile::NotPlain:
      return TRunFileError{"is not a plain file", "das ist keine gewöhnliche Datei"};
    case TPlainFile::TooLarge:
      return TRunFileError{"is larger than a run file can be",
                           "die Datei ist größer, als eine Lauf-Datei sein kann"};
    case TPlainFile::Read:
    case TPlainFile::Cut:  // what came before a failed read is read as cut short
      break;
  }
  // A cut file gets no message of its own: where its text breaks off before the "end" line, the
  // reader stops there and names the line.
  return ReadRunFile(file.Bytes);
}

// Every value but WrongSquareCount gets the second message, so the caller must already know that
// the opening was refused.
TRunFileError RefusalOf(TSearch::TOpened opened) {
  if (opened == TSearch::TOpened::WrongSquareCount) {
    return {"its layouts do not all have the squares the run began with",
            "ihre Anordnungen haben nicht alle so viele Quadrate, wie der Lauf begann"};
  }
  return {"its layouts do not give its best score: the file was changed",
          "ihre Anordnungen ergeben nicht die gespeicherte Fläche: die Datei wurde verändert"};
}

// Checks the size again, since bytes can come here without passing through LoadRunFile. Only TStop
// is caught; another exception, such as one for lack of memory, goes on to the caller. A run is
// returned only when the whole text has passed, never in part.
std::variant<TSavedRun, TRunFileError> ReadRunFile(std::string_view bytes) {
  if (bytes.empty()) return TRunFileError{"the file is empty", "die Datei ist leer"};
  if (bytes.size() > RunFileMaxBytes) {
    return TRunFileError{"the file is larger than a run file can be",
                         "die Datei ist größer, als eine Lauf-Datei sein kann"};
  }
  try {
    return Read(bytes);
  } catch (const TStop& stop) {
    return stop.Error;
  }
}
