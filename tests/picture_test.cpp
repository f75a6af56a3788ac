// The field picture: the buffer, drawing the best layout, blanking.

#include <gtest/gtest.h>

#include "engine/search.h"
#include "engine_fixture.h"
#include "pixel_art.h"

using Art = std::vector<std::string>;

// A 12 by 8 field, small enough to read its pictures.
class PictureTest : public ::testing::Test {
 protected:
  // Runs before each test, so every test starts on a new buffer with nothing drawn in it.
  void SetUp() override { Picture.CreateBuffer(12, 8); }

  Art Shown() const { return PixelArt(Picture.Shown()); }

  // Members are constructed in the order declared: Engine is built from Settings and Random, and
  // Picture from Engine, so this order must stay.
  TFixedSettings Settings;
  TRandom Random;
  TPopulation Engine{Settings, Random};
  TFieldPicture Picture{Engine};
};

// The window shows nothing of the new buffer: the search tells of no picture until a run.
TEST_F(PictureTest, NewBufferIsBlackAndNotYetShown) {
  EXPECT_EQ(PixelArt(Picture.Buffer), Art(8, "............"));
  TFixedSettings settings;
  TSearch search(settings);
  int shown = 0;
  // Set before CreatePicture, so that a notice sent while the buffer is made would be counted too.
  search.Events.PictureChanged = [&](const TBitmap&) { ++shown; };
  search.CreatePicture();
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(search.ShowsLayout());
}

TEST(Picture, LayoutIsFramedRedWithGreenOutlinesAndOverlapsBlueOnTop) {
  TFixedSettings settings;
  TRandom random;
  TPopulation engine{settings, random};
  TFieldPicture picture{engine};
  picture.CreateBuffer(14, 10);
  // Rect takes a centre and half extents: Rect(4, 4, 3, 3) covers columns and rows 1 to 6. The
  // second square covers columns 4 to 9 and rows 3 to 8, so the two share columns 4 to 6 and rows
  // 3 to 6. The third is 2 by 2, all outline, with no room for red.
  engine.SetLayout(2, {Rect(4, 4, 3, 3), Rect(7, 6, 3, 3), Rect(12, 2, 1, 1)});
  // Has to come before the drawing: without it no blue would lie on the squares.
  engine.FindOverlaps();
  picture.DrawLayout(picture.Buffer.Canvas, 2);
  const Art expected{"gggggggggggggg",  //
                     "ggggggg....ggg",  //
                     "ggrrrrg....ggg",  //
                     "ggrrgggggg...g",  //
                     "ggrrgbgrrg...g",  //
                     "ggrrgbgrrg...g",  //
                     "gggggggrrg...g",  //
                     "g...grrrrg...g",  //
                     "g...gggggg...g",  //
                     "gggggggggggggg"};
  EXPECT_EQ(PixelArt(picture.Buffer), expected);
  EXPECT_EQ(PixelArt(picture.Shown()), expected);
  EXPECT_EQ(engine.Layout(2)[0].Color(), clRed);
  EXPECT_EQ(engine.Overlaps(2)[0].Color(), clBlue);
}

TEST_F(PictureTest, LaterRectanglesCoverEarlierOnes) {
  // The squares cover columns 1 to 6 and 4 to 9, so the second hides the first one's right edge at
  // column 6.
  Engine.SetLayout(0, {Rect(4, 4, 3, 3), Rect(7, 4, 3, 3)});
  Picture.DrawLayout(Picture.Buffer.Canvas, 0);  // overlaps not found: nothing blue on top
  EXPECT_EQ(Shown(), (Art{"gggggggggggg",        //
                          "gggggggggg.g",        //
                          "ggrrgrrrrg.g",        //
                          "ggrrgrrrrg.g",        //
                          "ggrrgrrrrg.g",        //
                          "ggrrgrrrrg.g",        //
                          "gggggggggg.g",        //
                          "gggggggggggg"}));
}

// No layout has been drawn here, so blanking leaves even the border black.
TEST_F(PictureTest, BlankingAfterStartUpHasNoFrame) {
  Picture.BlankPicture();
  EXPECT_EQ(Shown(), Art(8, "............"));
}

TEST_F(PictureTest, BlankingAfterADrawingKeepsTheGreenFrame) {
  Engine.SetLayout(0, {Rect(5, 4, 2, 2)});
  Picture.DrawLayout(Picture.Buffer.Canvas, 0);
  Picture.BlankPicture();
  EXPECT_EQ(Shown(), (Art{"gggggggggggg",  //
                          "g..........g",  //
                          "g..........g",  //
                          "g..........g",  //
                          "g..........g",  //
                          "g..........g",  //
                          "g..........g",  //
                          "gggggggggggg"}));
}

TEST_F(EngineTest, FirstGenerationShowsRedSquaresAndEveryOverlapBlue) {
  Engine.SeedPopulation();
  const TGenerationStep step = Generation();
  const TBitmap& shown = Picture.Shown();
  shown.Pixel(0, 0);  // looked at: painted, and the best layout's overlaps found
  // The drawn layout is the lowest-indexed one with the shown score.
  const auto score = [&](int layout) {
    int sum = 0;
    for (const TBaseRecht& r : Engine.Overlaps(layout)) {
      // Right and Bottom lie one past the last pixel: an overlap over columns 4 to 6 and rows 3 to
      // 6 adds 3 * 4 = 12.
      sum += (r.Right() - r.Left()) * (r.Bottom() - r.Top());
    }
    return sum;
  };
  // Needs the overlaps found by the look at the pixel above; the loop ends only at a layout whose
  // areas add up to step.Best().
  int best = 0;
  while (score(best) != step.Best()) ++best;
  // Breeding does not touch the overlaps, nor the best layout, which is a parent.
  const TLayout& squares = Engine.Layout(best);
  const TLayout& overlaps = Engine.Overlaps(best);
  ASSERT_EQ(squares.size(), 15u);
  const auto inside = [](const TBaseRecht& r, int x, int y) {
    return x >= r.Left() && x < r.Right() && y >= r.Top() && y < r.Bottom();
  };
  int red = 0;
  int blue = 0;
  // The outermost pixels are left out: the green frame there belongs to no square and would fail
  // the check for black.
  for (int y = 1; y < FieldHeight - 1; ++y) {
    for (int x = 1; x < FieldWidth - 1; ++x) {
      const TColor pixel = shown.Pixel(x, y);
      const bool inSquare =
          std::any_of(squares.begin(), squares.end(), [&](auto& r) { return inside(r, x, y); });
      const bool inOverlap =
          std::any_of(overlaps.begin(), overlaps.end(), [&](auto& r) { return inside(r, x, y); });
      // Overlaps are asked first, because they are drawn on top and each of their pixels also lies
      // in a square. Green passes in both cases, as the outline.
      if (inOverlap) {
        ASSERT_TRUE(pixel == clBlue || pixel == clGreen) << x << ", " << y;
      } else if (inSquare) {
        ASSERT_TRUE(pixel == clRed || pixel == clGreen) << x << ", " << y;
      } else {
        ASSERT_EQ(pixel, clBlack) << x << ", " << y;
      }
      red += pixel == clRed;
      blue += pixel == clBlue;
    }
  }
  // Green alone would satisfy the checks inside the squares, so the counts make sure that both
  // fills were really drawn.
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
  EXPECT_EQ(shown.Pixel(0, 0), clGreen);
  EXPECT_EQ(shown.Pixel(FieldWidth - 1, FieldHeight - 1), clGreen);
}
