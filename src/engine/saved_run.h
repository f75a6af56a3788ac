#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/course.h"
#include "engine/population.h"

// A run as it stood after its latest generation: all it takes to go on with it exactly, as if
// it had never stopped. That generation is kept as it was before it ran, its layouts and the
// generator's state, and runs again when the run is taken up: scoring draws nothing, and
// breeding draws again what it drew, from the same state with the same sliders.
struct TSavedRun {
  TRunSettings Start;                        // the sliders the run was created with
  std::uint32_t StartState;                  // the generator's state when it was seeded
  TRunSettings Now;                          // the sliders when it was saved, to go on with
  long long Generation;                      // its latest generation, 1 or more
  int BestScore;                             // that generation's best score
  std::array<TLayout, LayoutCount> Layouts;  // the latest generation's, as it scored them
  std::uint32_t State;                     // the generator's state before the latest generation ran
  std::vector<TImprovement> Improvements;  // the course up to Generation
  std::vector<TSettingsChange> Changes;    // the sliders moved up to Generation, as read
  int StopScore = ProgramStopScore;        // the run ends at this best score or less
  // The spreads of the course's last Spreads.size() improvements: all, but for a run taken up
  // from a file that had none for its earlier ones.
  std::vector<float> Spreads;

  // The run ended with its latest generation.
  bool Ended() const { return BestScore <= StopScore; }
  // The sliders the latest generation bred with, which it runs again with when taken up.
  const TRunSettings& Read() const { return Changes.empty() ? Start : Changes.back().Settings; }
};
