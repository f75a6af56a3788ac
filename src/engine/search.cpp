#include "engine/search.h"

#include "engine/least_overlap.h"

TSearch::TSearch(const TSettings& settings, std::size_t courseLayoutBytes)
    : FSettings(settings), FHistory(courseLayoutBytes) {}

void TSearch::CreatePicture() {
  FPicture.CreateBuffer(FSettings.PictureWidth(), FSettings.PictureHeight());
}

// The state is Running before the first generation, which may end the run at once.
void TSearch::Create() {
  FGeneration = 0;
  const TSettings& s = FSettings;
  FHistory.Start(
      {s.NumbersPosition(), s.SizePosition(), s.VariationPosition(), s.MutatePosition()},
      LeastOverlapSum(s.NumbersPosition(), s.SizePosition(), s.PictureWidth(), s.PictureHeight()));
  Change(TRunState::Running, TRunChange::Started);
  ClearAll();
  FPopulation.SeedPopulation();
  NextGeneration();
}

// Told after the picture is blank, so that whoever shows it finds nothing left to show.
void TSearch::Delete() {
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
  ++FGeneration;
  FLastStep = FPopulation.RunGeneration();
  FPicture.ShowGeneration(FLastStep);
  TellPicture();
  FScore = FLastStep.Best();
  TellScore();
  FHistory.Current()->Record(FGeneration, FScore, *FPicture.ShownLayout());
  TellCourse();
  if (FLastStep.Ended()) Change(TRunState::Ended, TRunChange::Ended);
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

void TSearch::Change(TRunState state, TRunChange change) {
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
