// Painting a layout in one pass must give, pixel for pixel, what painting one rectangle after
// another gives: the plain painter is the oracle.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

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
void PaintPlainly(const TPopulation& engine, int index, TBitmap& picture) {
  MakeBitmap(picture, FieldWidth, FieldHeight);
  TCanvas& canvas = picture.Canvas;
  canvas.Brush.Color = clBlack;
  canvas.Pen.Color = clGreen;
  canvas.Rectangle(0, 0, picture.Width(), picture.Height());
  for (TBaseRecht r : engine.Layout(index)) {
    r.SetColor(clRed);
    r.Draw(canvas);
  }
  for (TBaseRecht r : engine.Overlaps(index)) {
    r.SetColor(clBlue);
    r.Draw(canvas);
  }
}

// Small hand-made layouts where the one-pass painter's shortcuts meet their edge cases: rows
// where some rectangles start while others stop, edges shared by several rectangles, stretches
// one pixel wide, and stretches ending close to the end of the row, which is filled in blocks.
TEST(LayoutPainterTest, HandMadeLayoutsMatchThePlainPainter) {
  const struct {
    const char* name;
    std::vector<TRect> rects;
  } cases[] = {
      {"side by side, sharing an edge", {{2, 2, 8, 8}, {8, 2, 14, 8}, {5, 4, 11, 10}}},
      {"one stops where the next starts", {{2, 1, 10, 5}, {4, 5, 12, 9}, {6, 3, 8, 7}}},
      {"nested", {{1, 1, 19, 11}, {4, 3, 9, 8}, {5, 4, 7, 6}, {2, 2, 18, 10}}},
      {"identical", {{3, 3, 9, 9}, {3, 3, 9, 9}, {3, 3, 9, 9}}},
      {"lines", {{5, 0, 6, 12}, {0, 6, 20, 7}, {5, 6, 6, 7}, {9, 2, 10, 3}}},
      {"beyond the bitmap", {{-5, -5, 4, 4}, {16, 8, 30, 30}, {-3, 5, 25, 7}}},
      {"the whole bitmap", {{0, 0, 20, 12}, {2, 2, 18, 10}, {0, 0, 20, 12}}},
      {"apart in one row, crossed lower down",
       {{1, 2, 4, 9}, {7, 2, 10, 9}, {13, 2, 19, 9}, {0, 4, 20, 6}}},
      {"a lower rectangle starts under higher ones",
       {{6, 1, 14, 9}, {8, 2, 12, 6}, {0, 3, 20, 11}}},
      {"the row's last pixels", {{12, 1, 19, 10}, {15, 3, 18, 11}, {17, 2, 20, 4}, {18, 5, 19, 6}}},
  };
  for (const auto& c : cases) {
    TLayout layout;
    for (const TRect& edges : c.rects) layout.emplace_back(edges);
    TBitmap painted;
    MakeBitmap(painted, 20, 12);
    TLayoutPainter().Paint(layout, {clGreen, clBlack, clRed, clBlue}, painted);

    TBitmap expected;
    MakeBitmap(expected, 20, 12);
    expected.Canvas.Brush.Color = clBlack;
    expected.Canvas.Pen.Color = clGreen;
    expected.Canvas.Rectangle(0, 0, 20, 12);
    for (TBaseRecht& r : layout) {
      r.SetColor(clRed);
      r.Draw(expected.Canvas);
    }
    for (std::size_t a = 0; a < layout.size(); ++a) {
      for (std::size_t b = a + 1; b < layout.size(); ++b) {
        TRect edges;
        if (!IntersectRect(edges, layout[a].Edges(), layout[b].Edges())) continue;
        TBaseRecht overlap(edges);
        overlap.SetColor(clBlue);
        overlap.Draw(expected.Canvas);
      }
    }
    EXPECT_EQ(PixelArt(painted), PixelArt(expected)) << c.name;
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
        Settings.Numbers = count;
        Settings.Size = size;
        Settings.Mutate = b.mutate;
        Settings.Variation = b.variation;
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
          Picture.DrawLayout(Picture.Buffer.Canvas, index);
          ASSERT_TRUE(SamePixels(Picture.Buffer, expected))
              << count << " squares of size " << size << ", layout " << index;
          EXPECT_TRUE(SamePixels(Picture.Shown(), expected));
          EXPECT_EQ(Picture.Buffer.Canvas.Pen.Color, expected.Canvas.Pen.Color);
          EXPECT_EQ(Picture.Buffer.Canvas.Pen.Width, expected.Canvas.Pen.Width);
          EXPECT_EQ(Picture.Buffer.Canvas.Brush.Color, expected.Canvas.Brush.Color);
        }
      }
    }
  }
}

// A generation leaves its picture to be painted when the buffer is read. Whenever that is, the
// buffer holds what drawing the generation's best layout and its overlaps at once would have
// given, and the canvas's pen and brush are as that drawing leaves them even before.
class PaintedWhenReadTest : public EngineTest {
 protected:
  // Drops the population and blanks its picture, as deleting does.
  void Clear() {
    Engine.ClearAll();
    Picture.BlankPicture();
  }

  // The best layout of the population as it stands, as the next generation will rank it.
  int BestLayout() {
    TLayoutScores sums{};
    TLayoutScores order;
    std::iota(order.begin(), order.end(), 0);
    Engine.ScoreLayouts(sums);
    TPopulation::RankLayouts(sums, order, 0, LayoutCount - 1);
    return order[0];
  }
};

TEST_F(PaintedWhenReadTest, ReadingTheBufferGivesThePlainPictureOfTheBestLayout) {
  for (const int count : {1, 2, 15, 37, 100}) {
    for (const int size : {0, 1, 20, 61, 100}) {
      SCOPED_TRACE(std::to_string(count) + " squares of size " + std::to_string(size));
      Settings.Numbers = count;
      Settings.Size = size;
      Settings.Mutate = 10;
      Settings.Variation = 9;
      Clear();
      Engine.SeedPopulation();
      for (int generation = 0; generation < 4; ++generation) {
        const int best = BestLayout();
        Generation();
        // Nothing found or painted yet, but the canvas is as the drawing leaves it.
        for (int i = 0; i < LayoutCount; ++i) ASSERT_TRUE(Engine.Overlaps(i).empty());
        const TCanvas::TPen pen = Picture.Buffer.Canvas.Pen;
        const TCanvas::TBrush brush = Picture.Buffer.Canvas.Brush;
        // Sliders moved before the picture is looked at change nothing in it.
        Settings.Size = 100 - size;
        Settings.Numbers = 101 - count;

        const TColor corner = Picture.Buffer.Pixel(0, 0);  // the first read paints
        EXPECT_EQ(corner, clGreen);
        EXPECT_TRUE(Engine.OverlapsArePairsOf(best));
        TBitmap expected;
        PaintPlainly(Engine, best, expected);
        ASSERT_TRUE(SamePixels(Picture.Buffer, expected)) << "generation " << generation;
        EXPECT_EQ(pen.Color, expected.Canvas.Pen.Color);
        EXPECT_EQ(pen.Width, expected.Canvas.Pen.Width);
        EXPECT_EQ(brush.Color, expected.Canvas.Brush.Color);
        EXPECT_EQ(Picture.Buffer.Canvas.Brush.Color, brush.Color);  // painting kept them
        Settings.Size = size;
        Settings.Numbers = count;
      }
    }
  }
}

TEST_F(PaintedWhenReadTest, ClearingOrCreatingBeforeTheReadShowsOnlyTheNewState) {
  Engine.SeedPopulation();
  Generation();
  Clear();  // before anybody looked at the picture
  for (int i = 0; i < LayoutCount; ++i) EXPECT_TRUE(Engine.Overlaps(i).empty());
  EXPECT_EQ(Picture.Buffer.Canvas.Pen.Color, clGreen);
  EXPECT_EQ(Picture.Buffer.Pixel(0, 0), clGreen);  // blanked with the frame of the last drawing
  EXPECT_EQ(Picture.Buffer.Pixel(FieldWidth / 2, FieldHeight / 2), clBlack);
  for (int i = 0; i < LayoutCount; ++i) EXPECT_TRUE(Engine.Overlaps(i).empty());

  Generation();  // a generation of nothing shows the empty frame
  EXPECT_EQ(Picture.Buffer.Canvas.Brush.Color, clBlack);
  EXPECT_EQ(PixelArt(Picture.Buffer)[1], "g" + std::string(FieldWidth - 2, '.') + "g");

  Engine.SeedPopulation();
  const int best = BestLayout();
  Generation();
  TBitmap expected;
  Picture.Buffer.Pixel(0, 0);
  PaintPlainly(Engine, best, expected);
  EXPECT_TRUE(SamePixels(Picture.Buffer, expected));
}
