// Painting a layout in one pass must give, pixel for pixel, what painting one rectangle after
// another gives: the plain painter is the oracle.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "pixel_art.h"

namespace {

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.ScanLine(y), a.ScanLine(y) + a.Width(), b.ScanLine(y))) return false;
  }
  return true;
}

}  // namespace

// Draws layout index with its overlaps one rectangle after another, as the picture is defined.
void PaintPlainly(TArrangement& engine, int index, TBitmap& picture) {
  MakeBitmap(picture, engine.Buffer.Width(), engine.Buffer.Height());
  TCanvas& canvas = picture.Canvas;
  canvas.Brush.Color = clBlack;
  canvas.Pen.Color = clGreen;
  canvas.Rectangle(0, 0, picture.Width(), picture.Height());
  for (TBaseRecht& r : engine.Layouts[index]) {
    r.SetColor(clRed);
    r.Draw(canvas);
  }
  for (TBaseRecht& r : engine.Overlaps[index]) {
    r.SetColor(clBlue);
    r.Draw(canvas);
  }
}

TEST_F(EngineTest, DrawnLayoutsMatchThePlainPainterAndScoresTheOverlapSums) {
  const struct {
    int mutate;
    int variation;
  } breeding[] = {{10, 9}, {50, 100}};
  for (const int count : {1, 2, 15, 37, 100}) {
    for (const int size : {0, 1, 20, 61, 100}) {
      for (const auto& b : breeding) {
        Controls.Numbers = count;
        Controls.Size = size;
        Controls.Mutate = b.mutate;
        Controls.Variation = b.variation;
        Engine.ClearAll();
        Engine.SeedPopulation();
        for (int generation = 0; generation < 3; ++generation) Engine.RunGeneration();

        Engine.EmptyOverlaps();
        Engine.FindOverlaps();
        TLayoutScores summed{};
        TLayoutScores scored{};
        Engine.SumOverlapAreas(summed);
        Engine.ScoreLayouts(scored);
        EXPECT_EQ(summed, scored) << count << " squares of size " << size;

        for (const int index : {0, 7, 15}) {
          TBitmap expected;
          PaintPlainly(Engine, index, expected);
          Engine.DrawLayout(Engine.Buffer.Canvas, index);
          ASSERT_TRUE(SamePixels(Engine.Buffer, expected))
              << count << " squares of size " << size << ", layout " << index;
          EXPECT_TRUE(SamePixels(Controls.Picture, expected));
          EXPECT_EQ(Engine.Buffer.Canvas.Pen.Color, expected.Canvas.Pen.Color);
          EXPECT_EQ(Engine.Buffer.Canvas.Pen.Width, expected.Canvas.Pen.Width);
          EXPECT_EQ(Engine.Buffer.Canvas.Brush.Color, expected.Canvas.Brush.Color);
        }
      }
    }
  }
}
