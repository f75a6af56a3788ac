#include "layout_painter.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int WordBits = 64;

// Paints pixels [left, right) of row y of the shape with edges `shape`, whose top shape they
// are: outline pixels in the pen's colour, inside pixels in the brush's.
void PaintStretch(TColor* row, int y, int left, int right, const TRect& shape, TColor pen,
                  TColor brush) {
  if (y == shape.Top || y == shape.Bottom - 1) {
    std::fill(row + left, row + right, pen);
    return;
  }
  std::fill(row + left, row + right, brush);
  if (shape.Left >= left && shape.Left < right) row[shape.Left] = pen;
  if (shape.Right - 1 >= left && shape.Right - 1 < right) row[shape.Right - 1] = pen;
}

// The index of the highest set bit below bit `below`, or -1 if there is none.
int HighestBit(const std::vector<std::uint64_t>& bits, int below) {
  if (below <= 0) return -1;
  int word = (below - 1) / WordBits;
  const int inWord = below % WordBits;
  std::uint64_t candidates = bits[word] & (inWord == 0 ? ~0ull : (1ull << inWord) - 1);
  while (candidates == 0) {
    if (--word < 0) return -1;
    candidates = bits[word];
  }
  return word * WordBits + WordBits - 1 - std::countl_zero(candidates);
}

}  // namespace

void TLayoutPainter::Paint(const std::vector<TBaseRecht>& layout, const TColors& colors,
                           TBitmap& bitmap) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  FindEdges(layout, width, height);
  for (int y = 0; y < height; ++y) {
    if (FRowChanges[y]) {
      PaintRow(bitmap.ScanLine(y), y, width, layout, colors);
    } else {
      std::copy_n(bitmap.ScanLine(y - 1), width, bitmap.ScanLine(y));
    }
  }
}

void TLayoutPainter::FindEdges(const std::vector<TBaseRecht>& layout, int width, int height) {
  FFrame = {0, 0, width, height};
  FEdges.clear();
  FRowChanges.assign(height, 0);
  const auto changes = [&](int y) {
    if (y >= 0 && y < height) FRowChanges[y] = 1;
  };
  // The frame's top and bottom rows, and the rows below them.
  for (int y : {0, 1, height - 1}) changes(y);
  for (int index = 0; index < static_cast<int>(layout.size()); ++index) {
    const TBaseRecht& r = layout[index];
    const int left = std::max(r.Left(), 0);
    const int right = std::min(r.Right(), width);
    if (left >= right || r.Top() >= r.Bottom()) continue;  // covers no pixel
    FEdges.push_back({left, index, r.Top(), r.Bottom()});
    FEdges.push_back({right, index, r.Top(), r.Bottom()});
    // Every overlap's top and bottom rows are those of one of its two rectangles.
    for (int y : {r.Top(), r.Top() + 1, r.Bottom() - 1, r.Bottom()}) changes(y);
  }
  std::sort(FEdges.begin(), FEdges.end(), [](const TEdge& a, const TEdge& b) { return a.X < b.X; });
  FCovered.assign((layout.size() + WordBits - 1) / WordBits, 0);
}

void TLayoutPainter::PaintRow(TColor* row, int y, int width, const std::vector<TBaseRecht>& layout,
                              const TColors& colors) {
  std::fill(FCovered.begin(), FCovered.end(), 0);
  // The stretch [start, x) has the same two highest covering rectangles, top and second.
  int start = 0;
  int top = -1;
  int second = -1;
  const auto paintStretch = [&](int end) {
    if (top < 0) {
      PaintStretch(row, y, start, end, FFrame, colors.Pen, colors.Frame);
    } else if (second < 0) {
      PaintStretch(row, y, start, end, layout[top].Edges(), colors.Pen, colors.Rectangle);
    } else {
      TRect overlap;
      IntersectRect(overlap, layout[second].Edges(), layout[top].Edges());
      PaintStretch(row, y, start, end, overlap, colors.Pen, colors.Overlap);
    }
  };
  for (std::size_t next = 0; next < FEdges.size();) {
    const int x = FEdges[next].X;
    // A rectangle's left edge sets its bit and its right edge clears it again. Only a change
    // at or above the second highest can change the top two.
    bool topTwoMayChange = false;
    for (; next < FEdges.size() && FEdges[next].X == x; ++next) {
      const TEdge& edge = FEdges[next];
      if (y < edge.Top || y >= edge.Bottom) continue;
      FCovered[edge.Index / WordBits] ^= 1ull << (edge.Index % WordBits);
      topTwoMayChange |= edge.Index >= second;
    }
    if (!topTwoMayChange) continue;
    const int newTop = HighestBit(FCovered, static_cast<int>(FCovered.size()) * WordBits);
    const int newSecond = newTop < 0 ? -1 : HighestBit(FCovered, newTop);
    if (newTop == top && newSecond == second) continue;
    paintStretch(std::min(x, width));
    start = std::min(x, width);
    top = newTop;
    second = newSecond;
  }
  paintStretch(width);
}
