#pragma once

#include "engine/course.h"
#include "engine/population.h"
#include "engine/settings.h"

// Settings without a window, for the trace program, the benchmark and the tests: they stay as
// set, the sliders' start positions and the field's size unless changed.
class TFixedSettings : public TSettings {
 public:
  int NumbersPosition() const override { return Numbers; }
  int SizePosition() const override { return Size; }
  int MutatePosition() const override { return Mutate; }
  int VariationPosition() const override { return Variation; }
  int PictureWidth() const override { return Width; }
  int PictureHeight() const override { return Height; }
  int StopScore() const override { return Stop; }

  int Numbers = 15;
  int Size = 61;
  int Mutate = 1;
  int Variation = 1;
  int Width = FieldWidth;
  int Height = FieldHeight;
  int Stop = ProgramStopScore;
};

// Settings at the positions of a run's sliders; the field's size stays.
inline void SetSliders(TFixedSettings& settings, const TRunSettings& sliders) {
  settings.Numbers = sliders.Count;
  settings.Size = sliders.Size;
  settings.Mutate = sliders.Mutation;
  settings.Variation = sliders.Variation;
}
