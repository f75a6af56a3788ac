// Painting a layout in one pass must give, pixel for pixel, what painting one rectangle after
// another gives: the plain painter is the oracle.

#include <gtest/gtest.h>

#include <numeric>
#include <string>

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

// A generation leaves its picture to be painted when the buffer is read. Whenever that is, the
// buffer holds what drawing the generation's best layout and its overlaps at once would have
// given, and the canvas's pen and brush are as that drawing leaves them even before.
class PaintedWhenReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRandom();
    Engine.CreateBuffer();
  }

  // The best layout of the population as it stands, as the next generation will rank it.
  int BestLayout() {
    TLayoutScores sums{};
    TLayoutScores order;
    std::iota(order.begin(), order.end(), 0);
    Engine.ScoreLayouts(sums);
    TArrangement::RankLayouts(sums, order, 0, LayoutCount - 1);
    return order[0];
  }

  TUnwatchedControls Controls;
  TArrangement Engine{Controls};
};

TEST_F(PaintedWhenReadTest, ReadingTheBufferGivesThePlainPictureOfTheBestLayout) {
  for (const int count : {1, 2, 15, 37, 100}) {
    for (const int size : {0, 1, 20, 61, 100}) {
      SCOPED_TRACE(std::to_string(count) + " squares of size " + std::to_string(size));
      Controls.Numbers = count;
      Controls.Size = size;
      Controls.Mutate = 10;
      Controls.Variation = 9;
      Engine.ClearAll();
      Engine.SeedPopulation();
      for (int generation = 0; generation < 4; ++generation) {
        const int best = BestLayout();
        Engine.RunGeneration();
        // Nothing found or painted yet, but the canvas is as the drawing leaves it.
        for (const TLayout& overlaps : Engine.Overlaps) ASSERT_TRUE(overlaps.empty());
        const TCanvas::TPen pen = Engine.Buffer.Canvas.Pen;
        const TCanvas::TBrush brush = Engine.Buffer.Canvas.Brush;
        // Sliders moved before the picture is looked at change nothing in it.
        Controls.Size = 100 - size;
        Controls.Numbers = 101 - count;

        const TColor corner = Engine.Buffer.Pixel(0, 0);  // the first read paints
        EXPECT_EQ(corner, clGreen);
        EXPECT_TRUE(Engine.OverlapsArePairsOf(best));
        TBitmap expected;
        PaintPlainly(Engine, best, expected);
        ASSERT_TRUE(SamePixels(Engine.Buffer, expected)) << "generation " << generation;
        EXPECT_EQ(pen.Color, expected.Canvas.Pen.Color);
        EXPECT_EQ(pen.Width, expected.Canvas.Pen.Width);
        EXPECT_EQ(brush.Color, expected.Canvas.Brush.Color);
        EXPECT_EQ(Engine.Buffer.Canvas.Brush.Color, brush.Color);  // painting kept them
        Controls.Size = size;
        Controls.Numbers = count;
      }
    }
  }
}

TEST_F(PaintedWhenReadTest, ClearingOrCreatingBeforeTheReadShowsOnlyTheNewState) {
  Engine.SeedPopulation();
  Engine.RunGeneration();
  Engine.ClearAll();  // before anybody looked at the picture
  for (const TLayout& overlaps : Engine.Overlaps) EXPECT_TRUE(overlaps.empty());
  EXPECT_EQ(Engine.Buffer.Canvas.Pen.Color, clGreen);
  EXPECT_EQ(Engine.Buffer.Pixel(0, 0), clGreen);  // blanked with the frame of the last drawing
  EXPECT_EQ(Engine.Buffer.Pixel(FieldWidth / 2, FieldHeight / 2), clBlack);
  for (const TLayout& overlaps : Engine.Overlaps) EXPECT_TRUE(overlaps.empty());

  Engine.RunGeneration();  // a generation of nothing shows the empty frame
  EXPECT_EQ(Engine.Buffer.Canvas.Brush.Color, clBlack);
  EXPECT_EQ(PixelArt(Engine.Buffer)[1], "g" + std::string(FieldWidth - 2, '.') + "g");

  Engine.SeedPopulation();
  const int best = BestLayout();
  Engine.RunGeneration();
  TBitmap expected;
  Engine.Buffer.Pixel(0, 0);
  PaintPlainly(Engine, best, expected);
  EXPECT_TRUE(SamePixels(Engine.Buffer, expected));
}
