#include "engine/canvas.h"

#include <gtest/gtest.h>

#include "pixel_art.h"

using Art = std::vector<std::string>;

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeBitmap(Bitmap, 8, 6);
    Bitmap.Canvas.Brush.Color = clBlack;
    Bitmap.Canvas.Rectangle(0, 0, 8, 6);
    Bitmap.Canvas.Pen.Color = clGreen;
    Bitmap.Canvas.Brush.Color = clRed;
  }
  TBitmap Bitmap;
};

TEST(Canvas, NewCanvasHasBlackPenOfWidthOneAndWhiteBrush) {
  TBitmap bitmap;
  EXPECT_EQ(bitmap.Canvas.Pen.Color, clBlack);
  EXPECT_EQ(bitmap.Canvas.Pen.Width, 1);
  EXPECT_EQ(bitmap.Canvas.Brush.Color, clWhite);
}

TEST_F(CanvasTest, RectangleOutlinesWithPenAndFillsWithBrushRightAndBottomExclusive) {
  Bitmap.Canvas.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(PixelArt(Bitmap), (Art{"........",  //
                                   ".ggggg..",  //
                                   ".grrrg..",  //
                                   ".grrrg..",  //
                                   ".ggggg..",  //
                                   "........"}));
}

TEST_F(CanvasTest, RectangleIsClippedToTheBitmap) {
  Bitmap.Canvas.Rectangle(-2, 3, 3, 9);
  Bitmap.Canvas.Rectangle(6, -3, 12, 2);
  EXPECT_EQ(PixelArt(Bitmap), (Art{"......gr",  //
                                   "......gg",  //
                                   "........",  //
                                   "ggg.....",  //
                                   "rrg.....",  //
                                   "rrg....."}));
}

TEST_F(CanvasTest, ThinRectanglesAreAllOutline) {
  Bitmap.Canvas.Rectangle(1, 1, 2, 5);          // one column wide
  Bitmap.Canvas.Rectangle(3, 2, 7, 4);          // two rows high
  EXPECT_EQ(PixelArt(Bitmap), (Art{"........",  //
                                   ".g......",  //
                                   ".g.gggg.",  //
                                   ".g.gggg.",  //
                                   ".g......",  //
                                   "........"}));
}

TEST_F(CanvasTest, EmptyOrInvertedRectanglesDrawNothing) {
  const Art before = PixelArt(Bitmap);
  Bitmap.Canvas.Rectangle(3, 1, 3, 5);
  Bitmap.Canvas.Rectangle(1, 4, 6, 4);
  Bitmap.Canvas.Rectangle(5, 1, 2, 4);
  Bitmap.Canvas.Rectangle(1, 5, 6, 2);
  EXPECT_EQ(PixelArt(Bitmap), before);
}

TEST_F(CanvasTest, DrawCopiesABitmapAtAPointClipped) {
  TBitmap source;
  MakeBitmap(source, 3, 2);
  source.Canvas.Pen.Color = clBlue;
  source.Canvas.Rectangle(0, 0, 3, 2);
  Bitmap.Canvas.Draw(6, 1, source);
  Bitmap.Canvas.Draw(-1, 5, source);
  EXPECT_EQ(PixelArt(Bitmap), (Art{"........",  //
                                   "......bb",  //
                                   "......bb",  //
                                   "........",  //
                                   "........",  //
                                   "bb......"}));
}

TEST(Bitmap, ANewSizeIsAllWhite) {
  TBitmap bitmap;
  MakeBitmap(bitmap, 3, 2);
  EXPECT_EQ(PixelArt(bitmap), (Art{"www", "www"}));
}
