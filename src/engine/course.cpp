/*
 * Records how a run goes, and holds a list of earlier runs with the last closed in front. TCourse
 * notes an improvement only where the best score falls, keeps that layout with it, and thins out
 * layouts and spreads as they pile up. Generations must arrive in rising order, because lookups
 * bisect the lists, and Record must precede RecordSpread for the same generation, or the spread
 * does not find its improvement. THistory moves courses between current and earlier, and a current
 * course joins the list through Close.
 */
#include "engine/course.h"

#include <algorithm>

#include "engine/saved_run.h"

TLayout TKeptLayout::Layout() const {
  TLayout layout;
  layout.reserve(Edges.size());
  for (const TRect& edges : Edges) layout.emplace_back(edges);
  return layout;
}

// The least scores begin with an entry for generation 1, so LowerLeastScore can rely on there
// being a last one.
TCourse::TCourse(const TRunSettings& settings, long long leastScore, std::uint32_t startState,
                 std::size_t layoutBytes, int stopScore)
    : FSettings(settings),
      FLeastScores{{1, leastScore}},
      FStartState(startState),
      FStopScore(stopScore),
      FLayoutBytes(layoutBytes) {}

void TCourse::LowerLeastScore(long long generation, long long least) {
  if (least >= LeastScore()) return;
  // A second lowering in the same generation overwrites the first instead of adding a step.
  if (FLeastScores.back().Generation == generation) {
    FLeastScores.back().Score = least;
  } else {
    FLeastScores.push_back({generation, least});
  }
}

// The score of the last improvement at or before g: with improvements at generations 1, 5 and 9, g
// = 7 gives that of 5. A g before the first gives the first's score; the list must not be empty.
int BestScoreBy(const std::vector<TImprovement>& improvements, long long g) {
  const auto after = std::upper_bound(
      improvements.begin(), improvements.end(), g,
      [](long long generation, const TImprovement& i) { return generation < i.Generation; });
  return after == improvements.begin() ? improvements.front().Score : (after - 1)->Score;
}

// Most generations are no improvement and cost one comparison.
void TCourse::Record(long long generation, int score, const TLayout& best) {
  FLastGeneration = generation;
  if (!FImprovements.empty() && score >= FImprovements.back().Score) return;
  FImprovements.push_back({generation, score});
  Keep(best);
}

void TCourse::RecordSpread(long long generation, double spread) {
  const auto value = static_cast<float>(spread);
  FLastSpread = TSpreadPoint{generation, value};
  // Spread i belongs to improvement FSpreadsFrom + i, so one is added only if no improvement in
  // between lacks its own. With 5 improvements, FSpreadsFrom 2 and 2 spreads held, 4 == 4 and the
  // new one belongs to improvement 4.
  if (!FImprovements.empty() && FImprovements.back().Generation == generation &&
      FImprovements.size() - 1 == FSpreadsFrom + FImprovementSpreads.size()) {
    FImprovementSpreads.push_back(value);
  }
  if (!SeriesTakes(generation)) return;
  FSpreads.push_back({generation, value});
  if (FSpreads.size() <= SpreadPoints) return;
  // Every other one beyond the first goes: the gaps double, evenly along the run.
  FSpreadStride *= 2;
  std::erase_if(FSpreads, [&](const TSpreadPoint& p) { return !SeriesTakes(p.Generation); });
}

// The layout is tied to the last improvement by index, so that improvement must already be in the
// list.
void TCourse::Keep(const TLayout& best) {
  TKeptLayout& kept = FKept.emplace_back(TKeptLayout{FImprovements.size() - 1, {}});
  kept.Edges.reserve(best.size());
  for (const TBaseRecht& r : best) kept.Edges.push_back(r.Edges());
  FKeptBytes += sizeof(TKeptLayout) + kept.Edges.capacity() * sizeof(TRect);
  if (FKeptBytes > FLayoutBytes) ThinOut();
}

// Every other layout goes, counted from the first, and the newest stays whatever its place:
// the gaps double where the layouts are oldest, and stay small where they are new.
void TCourse::ThinOut() {
  std::deque<TKeptLayout> kept;
  FKeptBytes = 0;
  for (std::size_t i = 0; i < FKept.size(); ++i) {
    // Layouts 0 to 5 leave 0, 2, 4 and 5. Of two layouts neither goes, so the total can stay above
    // FLayoutBytes.
    if (i % 2 != 0 && i + 1 != FKept.size()) continue;
    // Counted before the move below, which takes the edges' storage away.
    FKeptBytes += sizeof(TKeptLayout) + FKept[i].Edges.capacity() * sizeof(TRect);
    kept.push_back(std::move(FKept[i]));
  }
  FKept = std::move(kept);
}

// Gives 0 both when the first layout is later than generation and when none is kept, so the caller
// has to tell these cases apart.
std::size_t TCourse::KeptAtOrBefore(long long generation) const {
  const auto after = std::upper_bound(
      FKept.begin(), FKept.end(), generation,
      [this](long long g, const TKeptLayout& kept) { return g < GenerationOf(kept); });
  return after == FKept.begin() ? 0 : static_cast<std::size_t>(after - FKept.begin()) - 1;
}

std::size_t TCourse::Bytes() const {
  return sizeof(TCourse) + FImprovements.capacity() * sizeof(TImprovement) +
         FChanges.capacity() * sizeof(TSettingsChange) + FKeptBytes +
         FSpreads.capacity() * sizeof(TSpreadPoint) +
         FImprovementSpreads.capacity() * sizeof(float);
}

void TCourse::Restore(std::vector<TImprovement> improvements, std::vector<float> spreads,
                      std::vector<TSettingsChange> changes, long long lastGeneration) {
  FImprovements = std::move(improvements);
  FChanges = std::move(changes);
  FKept.clear();
  FKeptBytes = 0;
  FLastGeneration = lastGeneration;
  FRestored = true;
  // The series of its spreads was not saved: it begins again with the generations from now on.
  FSpreads.clear();
  FSpreadStride = 1;
  FLastSpread.reset();
  // Cut to the number of improvements first, so the subtraction below cannot wrap. The spreads
  // belong to the newest improvements: with 10 improvements and 4 spreads, the first spread is
  // that of improvement 6.
  spreads.resize(std::min(spreads.size(), FImprovements.size()));
  FSpreadsFrom = FImprovements.size() - spreads.size();
  FImprovementSpreads = std::move(spreads);
}

void TCourse::KeepNewest(const TLayout& best) {
  if (FImprovements.empty()) return;
  // The newest improvement already has its layout, and a second would repeat it. After Restore
  // none is kept, so best is taken.
  if (!FKept.empty() && FKept.back().Improvement + 1 == FImprovements.size()) return;
  Keep(best);
}

void THistory::Start(const TRunSettings& settings, long long leastScore, std::uint32_t startState,
                     int stopScore) {
  // Closed first, since emplace would destroy the current course.
  Close();
  FCurrent.emplace(settings, leastScore, startState, FLayoutBytes, stopScore);
  ++FStarted;
}

void TCourse::KeepLastState(TSavedRun run) {
  FLastState = std::make_shared<const TSavedRun>(std::move(run));
}

void THistory::TakeBack(std::size_t index) {
  TCourse earlier = std::move(FEarlier[index]);
  // Taken out before Close, which pushes to the front and would shift index. It also leaves room,
  // so a full list loses no run to the one being closed.
  FEarlier.erase(FEarlier.begin() + static_cast<std::ptrdiff_t>(index));
  Close();
  FCurrent.emplace(std::move(earlier));
  ++FStarted;
}

void THistory::Close() {
  if (!FCurrent) return;
  FEarlier.push_front(std::move(*FCurrent));
  FCurrent.reset();
  // Dropped before marks are given out: at most EarlierRuns - 1 other runs then remain, so one of
  // the EarlierRuns marks is free.
  if (FEarlier.size() > EarlierRuns) FEarlier.pop_back();
  // The run keeps the mark it had where no other earlier run has it, else takes the first free.
  TCourse& closed = FEarlier.front();
  const auto taken = [&](int mark) {
    return std::any_of(FEarlier.begin() + 1, FEarlier.end(),
                       [&](const TCourse& c) { return c.Mark() == mark; });
  };
  if (closed.Mark() >= 0 && !taken(closed.Mark())) return;
  for (int mark = 0; mark < static_cast<int>(EarlierRuns); ++mark) {
    if (!taken(mark)) {
      closed.SetMark(mark);
      return;
    }
  }
}

void THistory::DropSameAsCurrent() {
  if (!FCurrent) return;
  const auto same = std::find_if(FEarlier.begin(), FEarlier.end(),
                                 [&](const TCourse& c) { return c.SameRunAs(*FCurrent); });
  if (same == FEarlier.end()) return;
  // The current run takes over the mark before the entry holding it is erased, and Close lets it
  // keep that mark while no other run has it.
  FCurrent->SetMark(same->Mark());
  FEarlier.erase(same);
}

bool TCourse::SameRunAs(const TCourse& other) const {
  // One's steps are where the other's begin.
  const auto begins = [](const auto& a, const auto& b) {
    const auto& shorter = a.size() <= b.size() ? a : b;
    const auto& longer = a.size() <= b.size() ? b : a;
    // Only the shorter list's length is compared, so a run matches its own longer continuation:
    // scores 900, 700 match 900, 700, 650. An empty list matches any other.
    return std::equal(shorter.begin(), shorter.end(), longer.begin());
  };
  return FSettings == other.FSettings && FStartState == other.FStartState &&
         FStopScore == other.FStopScore && begins(FChanges, other.FChanges) &&
         begins(FImprovements, other.FImprovements);
}

// The pointer is into the history itself, so it must not be held across Start, TakeBack or Close,
// which move or destroy courses.
const TCourse* THistory::Newest() const {
  if (FCurrent) return &*FCurrent;
  return FEarlier.empty() ? nullptr : &FEarlier.front();
}
