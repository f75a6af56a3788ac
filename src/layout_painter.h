#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "rechteck.h"

// Paints the picture of a layout in one pass, pixel for pixel what painting the frame, then
// every rectangle in list order, then the intersection of every overlapping pair in the order
// (0,1), (0,2), ..., (1,2), ... gives, each filled and outlined one pixel wide.
//
// Painting shape by shape writes every pixel many times over once the squares crowd the field.
// But the last shape painted over a pixel is known in advance: the overlap of the two
// highest-indexed rectangles that cover it, the one rectangle if only one does, or else the
// frame. So each row is swept once from left to right, and every stretch with the same top
// shape is filled in its colours; and a row that no shape starts, ends or turns a corner on is
// a copy of the row above.
class TLayoutPainter {
 public:
  struct TColors {
    TColor Pen;
    TColor Frame;
    TColor Rectangle;
    TColor Overlap;
  };

  void Paint(const std::vector<TBaseRecht>& layout, const TColors& colors, TBitmap& bitmap);

 private:
  struct TEdge {
    int X;
    int Index;  // of the rectangle that starts or stops covering pixels at X
    int Top;    // and the rows it covers
    int Bottom;
  };

  void FindEdges(const std::vector<TBaseRecht>& layout, int width, int height);
  void PaintRow(TColor* row, int y, int width, const std::vector<TBaseRecht>& layout,
                const TColors& colors);

  TRect FFrame;                         // the whole bitmap, outlined like any other shape
  std::vector<TEdge> FEdges;            // both side edges of every visible rectangle, by X
  std::vector<char> FRowChanges;        // per row: whether it can differ from the row above
  std::vector<std::uint64_t> FCovered;  // one bit per rectangle that covers the current pixel
};
