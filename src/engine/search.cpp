#include "engine/search.h"

#include <algorithm>

#include "engine/least_overlap.h"

TSearch::TSearch(const TSettings& settings, std::size_t courseLayoutBytes)
    : FSettings(settings), FHistory(courseLayoutBytes) {}

void TSearch::CreatePicture() {
  FPicture.CreateBuffer(FSettings.PictureWidth(), FSettings.PictureHeight());
}

namespace {

// The sliders as breeding reads them in a run: all but the count, which only seeding reads.
TRunSettings BredWith(const TSettings& s, const TCourse& course) {
  TRunSettings read = SlidersOf(s);
  read.Count = course.Settings().Count;
  return read;
}

long long LeastScoreOf(const TRunSettings& run, const TSettings& s) {
  return LeastOverlapSum(run.Count, run.Size, s.PictureWidth(), s.PictureHeight());
}

}  // namespace

// The state is Running before the first generation, which may end the run at once. Seeding
// draws nothing before it reads the generator's state: that state is the run's start.
void TSearch::Create() {
  KeepCurrentState();
  FGeneration = 0;
  const TRunSettings sliders = SlidersOf(FSettings);
  FHistory.Start(sliders, LeastScoreOf(sliders, FSettings), FRandom.State(), FSettings.StopScore());
  Change(TRunState::Running, TRunChange::Started);
  ClearAll();
  FPopulation.SeedPopulation();
  NextGeneration();
}

// Told after the picture is blank, so that whoever shows it finds nothing left to show.
void TSearch::Delete() {
  KeepCurrentState();
  FGeneration = 0;
  FHistory.Close();
  ClearAll();
  Change(TRunState::NoRun, TRunChange::Dropped);
  TellCourse();
}

void TSearch::RunGeneration() {
  if (Running()) NextGeneration();
}

void TSearch::Pause() {
  if (Running()) Change(TRunState::Paused, TRunChange::Paused);
}

void TSearch::RecordLastSpread() {
  TCourse* course = FHistory.Current();
  if (course == nullptr || FGeneration == 0 || course->LastSpread()) return;
  course->RecordLastSpread(FPopulation.ScoredSpread());
}

void TSearch::Resume() {
  if (Paused()) Change(TRunState::Running, TRunChange::Resumed);
}

void TSearch::Step() {
  if (!Paused()) return;
  NextGeneration();
  if (Paused()) Change(TRunState::Paused, TRunChange::Stepped);
}

// The picture and the score show the population as it was scored, before breeding; the end is
// told once the generation is in the course, so that it is there for whoever hears.
void TSearch::NextGeneration() {
  RunStep();
  TellCourse();
  if (FLastStep.Ended()) Change(TRunState::Ended, TRunChange::Ended);
}

void TSearch::RunStep() {
  ++FGeneration;
  FStateBeforeStep = FRandom.State();
  TCourse& course = *FHistory.Current();
  FLastStep = FPopulation.RunGeneration(course.StopScore());
  FPicture.ShowGeneration(FLastStep);
  TellPicture();
  FScore = FLastStep.Best();
  TellScore();
  // Sliders move between generations only, so breeding read them as they are now.
  if (!FLastStep.Ended() && course.RecordRead(FGeneration, BredWith(FSettings, course))) {
    FollowSizes(course, course.Changes().back());
  }
  // Asked before the generation is recorded: whether it improves, the course then knows.
  const bool spread = course.WantsSpread(FGeneration, FScore);
  course.Record(FGeneration, FScore, *FPicture.ShownLayout());
  if (spread) course.RecordSpread(FGeneration, FPopulation.ScoredSpread());
}

// Squares bred in the change's generation are scored from the next one on.
void TSearch::FollowSizes(TCourse& course, const TSettingsChange& change) {
  course.LowerLeastScore(change.Generation + 1, LeastScoreOf(change.Settings, FSettings));
}

TSavedRun TSearch::Save() const {
  const TCourse& course = *FHistory.Current();
  TSavedRun run{course.Settings(),
                course.StartState(),
                SlidersOf(FSettings),
                FGeneration,
                FScore,
                {},
                FStateBeforeStep,
                course.Improvements(),
                course.Changes(),
                course.StopScore(),
                course.ImprovementSpreads()};
  for (int i = 0; i < LayoutCount; ++i) run.Layouts[i] = FPopulation.ScoredLayout(i);
  return run;
}

// The saved generation runs again, unseen: it gives the population, the generator and the
// picture just as they were after it, and is checked against the saved best score on the way.
TSearch::TOpened TSearch::Open(const TSavedRun& run) {
  for (const TLayout& layout : run.Layouts) {
    if (static_cast<int>(layout.size()) != run.Start.Count) {
      return TOpened::WrongSquareCount;
    }
  }
  TRandom scratchRandom;
  TPopulation scratch(FSettings, scratchRandom);
  for (int i = 0; i < LayoutCount; ++i) scratch.SetLayout(i, run.Layouts[i]);
  TLayoutScores sums{};
  scratch.ScoreLayouts(sums);
  if (*std::min_element(sums.begin(), sums.end()) != run.BestScore) {
    return TOpened::WrongBestScore;
  }

  KeepCurrentState();
  FHistory.Start(run.Start, LeastScoreOf(run.Start, FSettings), run.StartState, run.StopScore);
  std::vector<TImprovement> improvements = run.Improvements;
  std::vector<float> spreads = run.Spreads;
  // The saved generation is recorded again, as an improvement where it was one.
  if (!improvements.empty() && improvements.back().Generation == run.Generation) {
    improvements.pop_back();
    if (!spreads.empty()) spreads.pop_back();
  }
  TCourse& course = *FHistory.Current();
  course.Restore(std::move(improvements), std::move(spreads), run.Changes, run.Generation - 1);
  for (const TSettingsChange& change : run.Changes) FollowSizes(course, change);
  TakeUp(run);
  // A run opened again from its file is the same run, not another beside it.
  FHistory.DropSameAsCurrent();
  return TOpened::Opened;
}

// Its course holds its improvements and their layouts already, and runs on.
void TSearch::Continue(std::size_t index) {
  const TSavedRun run = *FHistory.Earlier()[index].LastState();
  KeepCurrentState();
  FHistory.TakeBack(index);
  TakeUp(run);
}

// A run kept so goes on with the sliders its breeding read last: they may have been moved since
// for the run that takes its place.
void TSearch::KeepCurrentState() {
  if (FHistory.Current() == nullptr || FGeneration == 0) return;
  RecordLastSpread();
  TSavedRun state = Save();
  state.Now = state.Read();
  FHistory.Current()->KeepLastState(std::move(state));
}

void TSearch::TakeUp(const TSavedRun& run) {
  FPopulation.ClearAll();
  for (int i = 0; i < LayoutCount; ++i) FPopulation.SetLayout(i, run.Layouts[i]);
  FRandom.SetState(run.State);
  FGeneration = run.Generation - 1;
  RunStep();
  FHistory.Current()->KeepNewest(*FPicture.ShownLayout());
  TellCourse();
  Change(FLastStep.Ended() ? TRunState::Ended : TRunState::Paused, TRunChange::Opened);
}

void TSearch::ClearAll() {
  FPopulation.ClearAll();
  FScore = 0;
  TellScore();
  FPicture.BlankPicture();
  TellPicture();
}

void TSearch::ShowWholeGeneration(bool on) {
  FPicture.ShowWholeGeneration(on);
  TellPicture();
}

// A run that rests may be saved or looked at where it stands: its last generation's spread is
// worked out now, once.
void TSearch::Change(TRunState state, TRunChange change) {
  if (state == TRunState::Paused) RecordLastSpread();
  FState = state;
  if (Events.RunChanged) Events.RunChanged(change);
}

void TSearch::TellPicture() {
  if (Events.PictureChanged) Events.PictureChanged(FPicture.Shown());
}

void TSearch::TellScore() {
  if (Events.ScoreChanged) Events.ScoreChanged(FScore);
}

void TSearch::TellCourse() {
  if (Events.CourseChanged) Events.CourseChanged();
}
