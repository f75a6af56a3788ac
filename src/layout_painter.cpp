#include "layout_painter.h"

#include <algorithm>
#include <bit>

namespace {

// Paints pixels [left, right) of row y of the shape with edges `shape`, whose top shape they
// are: outline pixels in the pen's colour, inside pixels in the brush's.
void PaintStretch(TPixel* row, int y, int left, int right, const TRect& shape, TPixel pen,
                  TPixel brush) {
  if (y == shape.Top || y == shape.Bottom - 1) {
    std::fill(row + left, row + right, pen);
    return;
  }
  std::fill(row + left, row + right, brush);
  if (shape.Left >= left && shape.Left < right) row[shape.Left] = pen;
  if (shape.Right - 1 >= left && shape.Right - 1 < right) row[shape.Right - 1] = pen;
}

// One bit per rectangle that covers a pixel, in two words that stay in registers.
struct TCoverage {
  std::uint64_t Low = 0;   // rectangles 0 to 63
  std::uint64_t High = 0;  // 64 to 127

  void Toggle(int index) {
    const std::uint64_t bit = 1ull << (index % 64);
    Low ^= index < 64 ? bit : 0;
    High ^= index < 64 ? 0 : bit;
  }
  // The highest rectangle covering the pixel, or -1.
  int Highest() const {
    if (High != 0) return 127 - std::countl_zero(High);
    return Low != 0 ? 63 - std::countl_zero(Low) : -1;
  }
  // The highest but one, or -1.
  int SecondHighest() const {
    TCoverage rest = *this;
    const int top = Highest();
    if (top >= 0) rest.Toggle(top);
    return rest.Highest();
  }
};

}  // namespace

void TLayoutPainter::Paint(const std::vector<TBaseRecht>& layout, const TColors& colors,
                           TBitmap& bitmap) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  FindEdges(layout, width, height);
  for (int y = 0; y < height; ++y) {
    switch (FRowWork[y]) {
      case Sweep:
        SweepRow(y, width, layout, colors);
        [[fallthrough]];
      case Repaint:
        PaintRow(bitmap.ScanLine(y), y, PixelOf(colors.Pen));
        break;
      case CopyAbove:
        std::copy_n(bitmap.ScanLine(y - 1), width, bitmap.ScanLine(y));
        break;
    }
  }
}

void TLayoutPainter::FindEdges(const std::vector<TBaseRecht>& layout, int width, int height) {
  FFrame = {0, 0, width, height};
  FEdges.clear();
  FRowWork.assign(height, CopyAbove);
  const auto needs = [&](int y, TRowWork work) {
    if (y >= 0 && y < height) FRowWork[y] = std::max(FRowWork[y], work);
  };
  // The frame's top and bottom rows, and the row below its top.
  needs(0, Sweep);
  needs(1, Repaint);
  needs(height - 1, Repaint);
  for (int index = 0; index < static_cast<int>(layout.size()); ++index) {
    const TBaseRecht& r = layout[index];
    const int left = std::max(r.Left(), 0);
    const int right = std::min(r.Right(), width);
    if (left >= right || r.Top() >= r.Bottom()) continue;  // covers no pixel
    FEdges.push_back({left, index, r.Top(), r.Bottom()});
    FEdges.push_back({right, index, r.Top(), r.Bottom()});
    // Every overlap's top and bottom rows are those of one of its two rectangles.
    needs(std::max(r.Top(), 0), Sweep);
    needs(r.Bottom(), Sweep);
    needs(r.Top() + 1, Repaint);
    needs(r.Bottom() - 1, Repaint);
  }
  std::sort(FEdges.begin(), FEdges.end(), [](const TEdge& a, const TEdge& b) { return a.X < b.X; });
  FRowEdges.resize(FEdges.size());
}

void TLayoutPainter::SweepRow(int y, int width, const std::vector<TBaseRecht>& layout,
                              const TColors& colors) {
  // The edges of the rectangles that cover row y, still by X; chosen without a branch, since
  // which ones do is anybody's guess.
  std::size_t count = 0;
  for (const TEdge& edge : FEdges) {
    FRowEdges[count] = edge;
    count += static_cast<unsigned>(y - edge.Top) < static_cast<unsigned>(edge.Bottom - edge.Top);
  }

  FStretches.clear();
  // The stretch [start, x) has the same two highest covering rectangles, top and second.
  int start = 0;
  int top = -1;
  int second = -1;
  const auto endStretch = [&](int end) {
    if (end <= start) return;
    if (top < 0) {
      FStretches.push_back({start, end, FFrame, PixelOf(colors.Frame)});
    } else if (second < 0) {
      FStretches.push_back({start, end, layout[top].Edges(), PixelOf(colors.Rectangle)});
    } else {
      TRect overlap;
      IntersectRect(overlap, layout[second].Edges(), layout[top].Edges());
      FStretches.push_back({start, end, overlap, PixelOf(colors.Overlap)});
    }
    start = end;
  };
  TCoverage covered;
  for (std::size_t next = 0; next < count;) {
    const int x = FRowEdges[next].X;
    // A rectangle's left edge sets its bit and its right edge clears it again.
    for (; next < count && FRowEdges[next].X == x; ++next) covered.Toggle(FRowEdges[next].Index);
    const int newTop = covered.Highest();
    const int newSecond = covered.SecondHighest();
    if (newTop == top && newSecond == second) continue;
    endStretch(std::min(x, width));
    top = newTop;
    second = newSecond;
  }
  endStretch(width);
}

void TLayoutPainter::PaintRow(TPixel* row, int y, TPixel pen) const {
  for (const TStretch& stretch : FStretches) {
    PaintStretch(row, y, stretch.Left, stretch.Right, stretch.Shape, pen, stretch.Brush);
  }
}
