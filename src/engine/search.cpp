#include "engine/search.h"

#include "engine/least_overlap.h"

TSearch::TSearch(const TSettings& settings)
    : FSettings(settings), FArrangement(static_cast<TControls&>(*this)) {}

void TSearch::CreatePicture() {
  FArrangement.CreateBuffer();
  FGenerationPicture.SetWidth(FArrangement.Buffer.Width());
  FGenerationPicture.SetHeight(FArrangement.Buffer.Height());
}

// The state is Running before the first generation, which may end the run at once.
void TSearch::Create() {
  FGeneration = 0;
  FHistory.Start(
      {NumbersPosition(), SizePosition(), VariationPosition(), MutatePosition()},
      LeastOverlapSum(NumbersPosition(), SizePosition(), PictureWidth(), PictureHeight()));
  Change(TRunState::Running, TRunChange::Started);
  FArrangement.ClearAll();
  FArrangement.SeedPopulation();
  NextGeneration();
}

// Told after the picture is blank, so that whoever shows it finds nothing left to show.
void TSearch::Delete() {
  FGeneration = 0;
  FHistory.Close();
  FArrangement.ClearAll();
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

void TSearch::NextGeneration() {
  ++FGeneration;
  FArrangement.RunGeneration();
  FHistory.Current()->Record(FGeneration, FScore, *FArrangement.ShownLayout());
  TellCourse();
  // The end is told once the generation is in the course, so that it is there for whoever hears.
  if (FEnded) {
    FEnded = false;
    Change(TRunState::Ended, TRunChange::Ended);
  }
}

void TSearch::ShowWholeGeneration(bool on) {
  FWhole = on;
  ShowPicture(FArrangement.Buffer);
}

const TBitmap& TSearch::Picture() const {
  return ShowsWholeGeneration() ? FGenerationPicture : FArrangement.Buffer;
}

// The generation's picture is owed, as the best layout's is: the layouts it shows stay as they
// were scored until the next generation is scored, which owes a new picture.
void TSearch::ShowPicture(const TBitmap& buffer) {
  if (ShowsWholeGeneration()) {
    FGenerationPicture.Owe(
        [this] { FGenerationPainter.Paint(FArrangement.LastGeneration(), FGenerationPicture); });
  } else {
    FGenerationPicture.Forgive();  // what it would show may be gone; it is not shown
  }
  if (Events.PictureChanged)
    Events.PictureChanged(ShowsWholeGeneration() ? FGenerationPicture : buffer);
}

void TSearch::ShowScore(int score) {
  FScore = score;
  if (Events.ScoreChanged) Events.ScoreChanged(score);
}

void TSearch::ShowReady() { FEnded = true; }

void TSearch::Change(TRunState state, TRunChange change) {
  FState = state;
  if (Events.RunChanged) Events.RunChanged(change);
}

void TSearch::TellCourse() {
  if (Events.CourseChanged) Events.CourseChanged();
}
