#include "engine/rechteck.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "pixel_art.h"

using Art = std::vector<std::string>;

TEST(BaseRecht, StartsAllZero) {
  const TBaseRecht r;
  EXPECT_TRUE(SameGeometry(r, Edges(0, 0, 0, 0)));
  EXPECT_EQ(r.Color(), 0u);
}

TEST(BaseRecht, EdgesAreTheFourEdgeFieldsThemselves) {
  TBaseRecht r;
  const TRect& edges = r.Edges();
  r.SetLeft(1);
  r.SetTop(2);
  r.SetRight(3);
  r.SetBottom(4);
  EXPECT_EQ(edges.Left, 1);
  EXPECT_EQ(edges.Top, 2);
  EXPECT_EQ(edges.Right, 3);
  EXPECT_EQ(edges.Bottom, 4);
}

TEST(BaseRecht, DrawFillsWithItsColourOutlinedGreenAndLeavesPenAndBrushSet) {
  TBitmap bitmap;
  MakeBitmap(bitmap, 7, 5);
  bitmap.Canvas.Pen.Width = 3;
  bitmap.Canvas.Pen.Color = clWhite;
  TBaseRecht r = Rect(3, 2, 2, 2);
  r.SetColor(clBlue);
  r.Draw(bitmap.Canvas);
  EXPECT_EQ(PixelArt(bitmap), (Art{"wggggww",  //
                                   "wgbbgww",  //
                                   "wgbbgww",  //
                                   "wggggww",  //
                                   "wwwwwww"}));
  EXPECT_EQ(bitmap.Canvas.Pen.Width, 1);
  EXPECT_EQ(bitmap.Canvas.Pen.Color, clGreen);
  EXPECT_EQ(bitmap.Canvas.Brush.Color, clBlue);
}
