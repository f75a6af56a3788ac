#include "engine/search.h"

TSearch::TSearch(const TSettings& settings)
    : FSettings(settings), FArrangement(static_cast<TControls&>(*this)) {}

void TSearch::CreatePicture() { FArrangement.CreateBuffer(); }

// The state is Running before the first generation, which may end the run at once.
void TSearch::Create() {
  FGeneration = 0;
  SetState(TRunState::Running);
  FArrangement.ClearAll();
  FArrangement.SeedPopulation();
  RunGeneration();
}

// Told after the picture is blank, so that whoever shows it finds nothing left to show.
void TSearch::Delete() {
  FGeneration = 0;
  FArrangement.ClearAll();
  SetState(TRunState::NoRun);
}

void TSearch::RunGeneration() {
  if (!Running()) return;
  ++FGeneration;
  FArrangement.RunGeneration();
}

void TSearch::ShowPicture(const TBitmap& buffer) {
  if (Events.PictureChanged) Events.PictureChanged(buffer);
}

void TSearch::ShowScore(int score) {
  FScore = score;
  if (Events.ScoreChanged) Events.ScoreChanged(score);
}

void TSearch::ShowReady() { SetState(TRunState::Ended); }

void TSearch::SetState(TRunState state) {
  FState = state;
  if (Events.StateChanged) Events.StateChanged(state);
}
