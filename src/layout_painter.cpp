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
        UpdateRowEdges(y);
        SweepRow(width, layout, colors);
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
  const int count = static_cast<int>(layout.size());
  FFrame = {0, 0, width, height};
  FRects.assign(count, TRect{});
  FRowWork.assign(height, CopyAbove);
  FRowEdges.clear();
  const auto needs = [&](int y, TRowWork work) {
    if (y >= 0 && y < height) FRowWork[y] = std::max(FRowWork[y], work);
  };
  // The frame's top and bottom rows, and the row below its top.
  needs(0, Sweep);
  needs(1, Repaint);
  needs(height - 1, Repaint);
  for (int index = 0; index < count; ++index) {
    const TBaseRecht& r = layout[index];
    const int left = std::max(r.Left(), 0);
    const int right = std::min(r.Right(), width);
    const int top = std::max(r.Top(), 0);
    const int bottom = std::min(r.Bottom(), height);
    if (left >= right || top >= bottom) continue;  // covers no pixel
    FRects[index] = {left, top, right, bottom};
    // Every overlap's top and bottom rows are those of one of its two rectangles.
    needs(top, Sweep);
    needs(bottom, Sweep);
    needs(r.Top() + 1, Repaint);
    needs(r.Bottom() - 1, Repaint);
  }
  // The rows where each rectangle starts and stops covering pixels, listed row by row: counted
  // per row first, then placed.
  FChangesAt.assign(height + 2, 0);
  const auto forEachChange = [&](auto visit) {
    for (int index = 0; index < count; ++index) {
      const TRect& r = FRects[index];
      if (r.Left >= r.Right) continue;
      visit(r.Top, index);
      if (r.Bottom < height) visit(r.Bottom, index);
    }
  };
  forEachChange([&](int y, int) { ++FChangesAt[y + 2]; });
  for (int y = 0; y < height; ++y) FChangesAt[y + 2] += FChangesAt[y + 1];
  FChanged.resize(FChangesAt[height + 1]);
  forEachChange([&](int y, int index) { FChanged[FChangesAt[y + 1]++] = index; });
  // Now the rectangles that change in row y are FChanged[FChangesAt[y]] to FChangesAt[y + 1].
}

// A rectangle that starts covering pixels in row y brings its two side edges into the row's
// list, one that stops takes them out; the list stays in order of X.
void TLayoutPainter::UpdateRowEdges(int y) {
  const auto byX = [](const TEdge& a, const TEdge& b) { return a.X < b.X; };
  for (int k = FChangesAt[y]; k < FChangesAt[y + 1]; ++k) {
    const int index = FChanged[k];
    const TRect& r = FRects[index];
    for (const int x : {r.Left, r.Right}) {
      const TEdge edge{x, index};
      if (r.Top == y) {
        FRowEdges.insert(std::upper_bound(FRowEdges.begin(), FRowEdges.end(), edge, byX), edge);
      } else {
        auto at = std::lower_bound(FRowEdges.begin(), FRowEdges.end(), edge, byX);
        while (at->Index != index) ++at;
        FRowEdges.erase(at);
      }
    }
  }
}

void TLayoutPainter::SweepRow(int width, const std::vector<TBaseRecht>& layout,
                              const TColors& colors) {
  const std::size_t count = FRowEdges.size();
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
    // A rectangle's left edge sets its bit and its right edge clears it again. Only a change
    // at or above the second highest can change the top two.
    bool topTwoMayChange = false;
    for (; next < count && FRowEdges[next].X == x; ++next) {
      const int index = FRowEdges[next].Index;
      covered.Toggle(index);
      topTwoMayChange |= index >= second;
    }
    if (!topTwoMayChange) continue;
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
