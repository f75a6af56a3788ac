#pragma once

#include <gtest/gtest.h>

#include "engine/field_picture.h"
#include "engine/fixed_settings.h"
#include "engine/population.h"
#include "engine/random.h"

// A rectangle with the edges that follow from its centre and half sizes.
inline TBaseRecht Rect(int centerX, int centerY, int halfWidth, int halfHeight) {
  TBaseRecht r;
  Place(r, centerX, centerY, halfWidth, halfHeight);
  return r;
}

// A rectangle given by its edges only, as an overlap is.
inline TBaseRecht Edges(int left, int top, int right, int bottom) {
  TBaseRecht r;
  r.SetLeft(left);
  r.SetTop(top);
  r.SetRight(right);
  r.SetBottom(bottom);
  return r;
}

inline bool SameGeometry(const TBaseRecht& a, const TBaseRecht& b) {
  return a.Left() == b.Left() && a.Top() == b.Top() && a.Right() == b.Right() &&
         a.Bottom() == b.Bottom() && a.HalfWidth() == b.HalfWidth() &&
         a.HalfHeight() == b.HalfHeight() && a.CenterX() == b.CenterX() &&
         a.CenterY() == b.CenterY();
}

// The generator's state after `draws` more draws from `state`, whatever k is asked.
inline std::uint32_t StateAfter(std::uint32_t state, long long draws) {
  for (long long d = 0; d < draws; ++d) state = state * 134775813u + 1u;
  return state;
}

// A population on the sliders' declared positions with a fresh generator, and its picture with
// the buffer made.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Picture.CreateBuffer(Settings.Width, Settings.Height); }

  // One generation, with its picture owed, as the search runs it.
  TGenerationStep Generation() {
    const TGenerationStep step = Engine.RunGeneration();
    Picture.ShowGeneration(step);
    return step;
  }

  TFixedSettings Settings;
  TRandom Random;
  TPopulation Engine{Settings, Random};
  TFieldPicture Picture{Engine};
};
