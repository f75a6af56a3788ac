#pragma once

#include <cstdint>
#include <vector>

#include "engine/canvas.h"
#include "engine/picture_colors.h"
#include "engine/rechteck.h"

// Paints the picture of a layout in one pass, pixel for pixel what painting the frame, then
// every rectangle in list order, then the intersection of every overlapping pair in the order
// (0,1), (0,2), ..., (1,2), ... gives, each filled and outlined one pixel wide.
//
// Painting shape by shape writes every pixel many times over once the squares crowd the field.
// But the last shape painted over a pixel is known in advance: the overlap of the two
// highest-indexed rectangles that cover it, the one rectangle if only one does, or else the
// frame. So a row is swept once from left to right into stretches with the same top shape, and
// every stretch is filled in its shape's colours. The stretches stay the same until a rectangle
// starts or ends, so only those rows are swept, and only across the columns of the rectangles
// that start or end there, with a list of the side edges that cross the row kept up to date
// from row to row; a row where an outline starts or ends is repainted from the same stretches,
// and any other row is a copy of the row above.
class TLayoutPainter {
 public:
  static constexpr std::size_t MaxRectangles = 128;

  using TColors = TPictureColors;

  // layout holds at most MaxRectangles rectangles.
  void Paint(const std::vector<TBaseRecht>& layout, const TColors& colors, TBitmap& bitmap);
  // The same into area of bitmap (which must lie in it), as if area were a bitmap of its own:
  // the layout's coordinates count from area's top-left corner, and the frame is area's edge.
  void PaintArea(const std::vector<TBaseRecht>& layout, const TColors& colors, TBitmap& bitmap,
                 const TRect& area);

 private:
  struct TEdge {
    int X;
    int Index;  // of the rectangle that starts or stops covering pixels at X
  };
  // Pixels [Left, Right) of a row, whose top shape is Shape, filled with Brush.
  struct TStretch {
    int Left;
    int Right;
    int Top;     // the highest rectangle covering it, or -1
    int Second;  // the highest but one, or -1
    TRect Shape;
    TPixel Brush;
  };
  // What a row needs, from least to most work.
  enum TRowWork : char { CopyAbove, Repaint, Sweep };

  void FindEdges(const std::vector<TBaseRecht>& layout, int width, int height);
  // Columns [From, To) of a row.
  struct TColumns {
    int From;
    int To;
  };

  // Returns the columns of the rectangles that start or stop covering pixels in row y.
  TColumns UpdateRowEdges(int y);
  void SweepRow(TColumns changed, int width, const std::vector<TBaseRecht>& layout,
                const TColors& colors);
  void SpliceSwept(int from, int to);
  void PaintRow(TPixel* row, int y, TPixel pen) const;

  TRect FFrame;                      // the whole bitmap, outlined like any other shape
  std::vector<TRect> FRects;         // what each rectangle covers, cut to the bitmap's columns
  std::vector<TRowWork> FRowWork;    // per row
  std::vector<int> FChangesAt;       // per row: where its entries start in FChanged
  std::vector<int> FChanged;         // rectangles that start or stop covering rows, row by row
  std::vector<TEdge> FRowEdges;      // the side edges of the rectangles covering the row, by X
  std::vector<TStretch> FStretches;  // of the last row swept, left to right
  std::vector<TStretch> FSwept;      // of the part of the row swept anew
  std::vector<TStretch> FSpliced;    // the row's stretches while they are put together
};
