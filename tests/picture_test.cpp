// The field picture: the buffer, drawing the best layout, blanking.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "pixel_art.h"

using Art = std::vector<std::string>;

// A 12 by 8 field, small enough to read its pictures.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine.CreateBuffer(); }

  Art Shown() const { return PixelArt(Controls.Picture); }

  TFixedControls Controls{12, 8};
  TArrangement Engine{Controls};
};

TEST_F(PictureTest, NewBufferIsBlackAndNotYetShown) {
  EXPECT_EQ(PixelArt(Engine.Buffer), Art(8, "............"));
  EXPECT_EQ(Shown(), Art(8, "wwwwwwwwwwww"));
}

TEST(Picture, LayoutIsFramedRedWithGreenOutlinesAndOverlapsBlueOnTop) {
  TFixedControls controls{14, 10};
  TArrangement engine{controls};
  engine.CreateBuffer();
  engine.Layouts[2] = {Rect(4, 4, 3, 3), Rect(7, 6, 3, 3), Rect(12, 2, 1, 1)};
  engine.FindOverlaps();
  engine.DrawLayout(engine.Buffer.Canvas, 2);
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
  EXPECT_EQ(PixelArt(engine.Buffer), expected);
  EXPECT_EQ(PixelArt(controls.Picture), expected);
  EXPECT_EQ(engine.Layouts[2][0].Color(), clRed);
  EXPECT_EQ(engine.Overlaps[2][0].Color(), clBlue);
}

TEST_F(PictureTest, LaterRectanglesCoverEarlierOnes) {
  Engine.Layouts[0] = {Rect(4, 4, 3, 3), Rect(7, 4, 3, 3)};
  Engine.DrawLayout(Engine.Buffer.Canvas, 0);  // overlaps not found: nothing blue on top
  EXPECT_EQ(Shown(), (Art{"gggggggggggg",      //
                          "gggggggggg.g",      //
                          "ggrrgrrrrg.g",      //
                          "ggrrgrrrrg.g",      //
                          "ggrrgrrrrg.g",      //
                          "ggrrgrrrrg.g",      //
                          "gggggggggg.g",      //
                          "gggggggggggg"}));
}

TEST_F(PictureTest, BlankingAfterStartUpHasNoFrame) {
  Engine.BlankPicture();
  EXPECT_EQ(Shown(), Art(8, "............"));
}

TEST_F(PictureTest, BlankingAfterADrawingKeepsTheGreenFrame) {
  Engine.Layouts[0] = {Rect(5, 4, 2, 2)};
  Engine.DrawLayout(Engine.Buffer.Canvas, 0);
  Engine.BlankPicture();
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
  Engine.RunGeneration();
  // The drawn layout is the lowest-indexed one with the shown score.
  const auto score = [&](int layout) {
    int sum = 0;
    for (const TBaseRecht& r : Engine.Overlaps[layout]) {
      sum += (r.Right() - r.Left()) * (r.Bottom() - r.Top());
    }
    return sum;
  };
  int best = 0;
  while (score(best) != Controls.Score) ++best;
  // Breeding does not touch the overlaps, nor the best layout, which is a parent.
  const TLayout& squares = Engine.Layouts[best];
  const TLayout& overlaps = Engine.Overlaps[best];
  ASSERT_EQ(squares.size(), 15u);
  const auto inside = [](const TBaseRecht& r, int x, int y) {
    return x >= r.Left() && x < r.Right() && y >= r.Top() && y < r.Bottom();
  };
  int red = 0;
  int blue = 0;
  for (int y = 1; y < FieldHeight - 1; ++y) {
    for (int x = 1; x < FieldWidth - 1; ++x) {
      const TColor pixel = Controls.Picture.Pixel(x, y);
      const bool inSquare =
          std::any_of(squares.begin(), squares.end(), [&](auto& r) { return inside(r, x, y); });
      const bool inOverlap =
          std::any_of(overlaps.begin(), overlaps.end(), [&](auto& r) { return inside(r, x, y); });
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
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
  EXPECT_EQ(Controls.Picture.Pixel(0, 0), clGreen);
  EXPECT_EQ(Controls.Picture.Pixel(FieldWidth - 1, FieldHeight - 1), clGreen);
}
