#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/population.h"
#include "engine/random.h"
#include "engine/rect.h"

struct TSavedRun;

// The sliders a run was created with, to tell runs apart, or as the run read them later.
struct TRunSettings {
  int Count;      // squares per layout
  int Size;       // half a square's side
  int Variation;  // largest shift of a bred square
  int Mutation;   // percent of bred squares thrown anywhere

  bool operator==(const TRunSettings&) const = default;
};

// The sliders as the settings give them now.
inline TRunSettings SlidersOf(const TSettings& s) {
  return {s.NumbersPosition(), s.SizePosition(), s.VariationPosition(), s.MutatePosition()};
}

// Sliders moved during a run, as breeding first read them: from Generation on, it bred with
// Settings. The count is read only at seeding, so it never changes here.
struct TSettingsChange {
  long long Generation;
  TRunSettings Settings;

  bool operator==(const TSettingsChange&) const = default;
};

// A generation whose best score was lower than every generation's before it; the first
// generation of a run is one.
struct TImprovement {
  long long Generation;
  int Score;

  bool operator==(const TImprovement&) const = default;
};

// The best score by generation g of a course with these improvements, in order: that of the
// last improvement at or before g, or the first's before it. There must be one.
int BestScoreBy(const std::vector<TImprovement>& improvements, long long g);

// The least score any layout of a run can have from Generation on, until the next bound.
struct TLeastScore {
  long long Generation;
  long long Score;
};

// How far apart a generation's layouts lay (LayoutSpread).
struct TSpreadPoint {
  long long Generation;
  float Spread;
};

// The best layout of an improvement, as its rectangles' edges: all its picture is painted from.
struct TKeptLayout {
  std::size_t Improvement;  // its index in the course's improvements
  std::vector<TRect> Edges;

  // The layout again, to paint: its rectangles with their edges set.
  TLayout Layout() const;
};

// One run's course: the best score of every generation, as a step list of the improvements
// (a run's best score never rises, as the best layouts are kept unchanged), and the best layout
// of each improvement. A run that goes on for ever must not fill the memory: once the kept
// layouts pass layoutBytes, every other one is let go, but never the first nor the newest, so
// that the layouts thin out where they are oldest and the course stays whole.
class TCourse {
 public:
  static constexpr std::size_t LayoutBytes = 16u << 20;  // what the window keeps

  TCourse(const TRunSettings& settings, long long leastScore,
          std::uint32_t startState = TRandom::FixedState, std::size_t layoutBytes = LayoutBytes,
          int stopScore = ProgramStopScore);

  // Generation's best score, and its best layout, which is copied only if the score is lower
  // than every score before. Generations come in order, one at a time.
  void Record(long long generation, int score, const TLayout& best);

  const TRunSettings& Settings() const { return FSettings; }
  // The generator's state when the run was seeded: with the settings, all a run is made from.
  std::uint32_t StartState() const { return FStartState; }
  // The run ends once its best score is this or less.
  int StopScore() const { return FStopScore; }
  // The sliders moved during the run, as breeding read them, in order.
  const std::vector<TSettingsChange>& Changes() const { return FChanges; }
  // The sliders the run's breeding read last: its settings, or those of the latest change.
  const TRunSettings& ReadSettings() const {
    return FChanges.empty() ? FSettings : FChanges.back().Settings;
  }
  // Breeding in generation read settings: a change where they differ from the last read.
  // Whether it was one.
  bool RecordRead(long long generation, const TRunSettings& settings) {
    if (settings == ReadSettings()) return false;
    FChanges.push_back({generation, settings});
    return true;
  }
  // The least score any layout of the run can have now, and since when each bound held: the
  // run's squares are of the sizes breeding read, so a smaller size read lowers the bound for
  // the generations bred from then on (and a larger one does not raise it, as squares of the
  // smaller size may stay).
  long long LeastScore() const { return FLeastScores.back().Score; }
  const std::vector<TLeastScore>& LeastScores() const { return FLeastScores; }
  // The least score from generation on is least, where that is lower than the bound before.
  void LowerLeastScore(long long generation, long long least);
  // In the order they came; empty before the first generation.
  const std::vector<TImprovement>& Improvements() const { return FImprovements; }
  // Generation's spread, recorded after the generation itself: kept with its improvement where
  // it was one, and in a series that keeps every generation's at first and, as it grows past
  // SpreadPoints, every second, fourth, ... one's beyond the first FirstSpreads, so that a run
  // of any length keeps a few thousand.
  static constexpr std::size_t SpreadPoints = 4096, FirstSpreads = 1024;
  void RecordSpread(long long generation, double spread);
  // Whether RecordSpread would keep generation's spread, which scored score: a generation the
  // series takes, or an improvement. Only then is it worked out.
  bool WantsSpread(long long generation, int score) const {
    const bool improves = FImprovements.empty() || score < FImprovements.back().Score;
    return improves || SeriesTakes(generation);
  }
  const std::vector<TSpreadPoint>& Spreads() const { return FSpreads; }
  // The spread of improvement index, where it was recorded (not in a course taken from a file
  // that had none).
  std::optional<double> SpreadOf(std::size_t improvement) const {
    if (improvement < FSpreadsFrom || improvement - FSpreadsFrom >= FImprovementSpreads.size()) {
      return std::nullopt;
    }
    return FImprovementSpreads[improvement - FSpreadsFrom];
  }
  // The spreads of the improvements from the first that has one on, to the newest.
  const std::vector<float>& ImprovementSpreads() const { return FImprovementSpreads; }
  // The last generation's spread, where it was worked out: always for an improvement, and for a
  // run that stopped elsewhere once RecordLastSpread was told it.
  std::optional<double> LastSpread() const {
    if (!FLastSpread || FLastSpread->Generation != FLastGeneration) return std::nullopt;
    return FLastSpread->Spread;
  }
  // The spread of the latest generation, where the course has none for it yet: of a run that
  // stops there, so that its course's last line has one too. Kept in no series.
  void RecordLastSpread(double spread) {
    if (!LastSpread()) FLastSpread = TSpreadPoint{FLastGeneration, static_cast<float>(spread)};
  }

  // The layouts still kept, in the improvements' order; the first and the newest always are.
  const std::deque<TKeptLayout>& KeptLayouts() const { return FKept; }
  // The generation of a kept layout's improvement.
  long long GenerationOf(const TKeptLayout& kept) const {
    return FImprovements[kept.Improvement].Generation;
  }
  // The index in KeptLayouts of the last one at or before generation, or 0 where none is; there
  // must be one.
  std::size_t KeptAtOrBefore(long long generation) const;
  // The latest generation and its best score, which is the run's best; 0 before the first.
  long long LastGeneration() const { return FLastGeneration; }
  int BestScore() const { return FImprovements.empty() ? 0 : FImprovements.back().Score; }

  // What the course takes of the memory, its bookkeeping included.
  std::size_t Bytes() const;

  // The course of a run taken up again: its improvements up to lastGeneration, in order, without
  // their layouts; the newest is kept once it is recorded again (KeepNewest). spreads are those
  // of its last improvements, as many as were saved (none from a file that had none).
  // Whether the course was taken up so, from a saved run.
  bool Restored() const { return FRestored; }
  void Restore(std::vector<TImprovement> improvements, std::vector<float> spreads,
               std::vector<TSettingsChange> changes, long long lastGeneration);
  // Keeps best as the newest improvement's layout where none is kept for it.
  void KeepNewest(const TLayout& best);

  // The run as it stood when it stopped being the current one (a new run, a run opened, or the
  // delete command), to take it up again; null while it is current, or if it had no generation.
  const TSavedRun* LastState() const { return FLastState.get(); }
  void KeepLastState(TSavedRun run);

  // Which of the history's marks (a colour, in its plot) the run keeps as an earlier run, from 0
  // to THistory::EarlierRuns - 1; -1 until it first is one.
  int Mark() const { return FMark; }
  void SetMark(int mark) { FMark = mark; }

  // Whether other is this same run, as far as either has come: the same start and stop, and
  // slider moves and improvements of which one's are where the other's begin.
  bool SameRunAs(const TCourse& other) const;

 private:
  void ThinOut();
  // Whether the spreads' series takes generation's, at the stride it keeps now.
  bool SeriesTakes(long long generation) const {
    return generation <= static_cast<long long>(FirstSpreads) || generation % FSpreadStride == 0;
  }

  void Keep(const TLayout& best);

  TRunSettings FSettings;
  std::vector<TLeastScore> FLeastScores;
  std::uint32_t FStartState;
  int FStopScore;
  std::vector<TSettingsChange> FChanges;
  std::shared_ptr<const TSavedRun> FLastState;
  int FMark = -1;
  std::vector<TSpreadPoint> FSpreads;
  long long FSpreadStride = 1;
  // Aligned with the improvements from the first recorded on; a course restored has none for
  // the improvements it was restored with.
  std::vector<float> FImprovementSpreads;
  std::size_t FSpreadsFrom = 0;             // the improvement the first of them belongs to
  std::optional<TSpreadPoint> FLastSpread;  // the spread recorded last
  std::size_t FLayoutBytes;
  std::vector<TImprovement> FImprovements;
  std::deque<TKeptLayout> FKept;
  std::size_t FKeptBytes = 0;
  long long FLastGeneration = 0;
  bool FRestored = false;
};

// The courses of this program's life: the current run's, and up to EarlierRuns before it,
// newest first. A run ends up among the earlier ones when the next is created or it is dropped;
// there it keeps a mark of its own, which no other earlier run has, as long as it is kept.
class THistory {
 public:
  static constexpr std::size_t EarlierRuns = 7;

  // Each run keeps its improvements' layouts up to layoutBytes (TCourse).
  explicit THistory(std::size_t layoutBytes = TCourse::LayoutBytes) : FLayoutBytes(layoutBytes) {}

  // A new current run; the one before, if any, becomes the newest earlier run.
  void Start(const TRunSettings& settings, long long leastScore,
             std::uint32_t startState = TRandom::FixedState, int stopScore = ProgramStopScore);
  // The current run, if any, becomes the newest earlier run; no current run.
  void Close();
  // Earlier run index becomes the current run again, and the current one, if any, the newest
  // earlier run.
  void TakeBack(std::size_t index);
  // The earlier run that is the current one's same run (TCourse::SameRunAs), as a run opened
  // from its file is, is dropped: the current run takes its place and, later, its mark.
  void DropSameAsCurrent();

  TCourse* Current() { return FCurrent ? &*FCurrent : nullptr; }
  const TCourse* Current() const { return FCurrent ? &*FCurrent : nullptr; }
  const std::deque<TCourse>& Earlier() const { return FEarlier; }
  // The current course, or without one the newest earlier one; null before the first run.
  const TCourse* Newest() const;
  // How many runs have started, to tell a new run from the one before.
  long long Started() const { return FStarted; }

 private:
  std::size_t FLayoutBytes;
  long long FStarted = 0;
  std::optional<TCourse> FCurrent;
  std::deque<TCourse> FEarlier;
};
