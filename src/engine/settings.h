#pragma once

#include "engine/constants.h"

// What the search reads of the window: the four sliders' positions and the size of the picture
// control. It only gives them: the engine reads a setting at the moment it needs it, so a slider
// moved during a run takes effect at the next read.
class TSettings {
 public:
  virtual int NumbersPosition() const = 0;    // rectangles per layout, 1 to 100
  virtual int SizePosition() const = 0;       // half a square's side in pixels, 0 to 100
  virtual int MutatePosition() const = 0;     // percent of bred rectangles thrown anywhere, 0 to 50
  virtual int VariationPosition() const = 0;  // largest shift per step in pixels, 1 to 100
  virtual int PictureWidth() const = 0;
  virtual int PictureHeight() const = 0;
  // A run ends once its best score is this or less; read when a run is created, and kept
  // with it.
  virtual int StopScore() const { return ProgramStopScore; }

 protected:
  ~TSettings() = default;
};
