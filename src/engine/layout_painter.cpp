#include "engine/layout_painter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Pixels written at once when a stretch is filled: most stretches are short, and whole blocks
// cost less than a loop that stops at the exact end.
constexpr int BlockPixels = 8;

// Fills pixels [left, right) of a row with pixel, in whole blocks, so up to BlockPixels - 1
// pixels beyond right too: the row must have them, and the stretches after paint over them.
void FillInBlocks(TPixel* row, int left, int right, TPixel pixel) {
  using TBlock = TPixel __attribute__((vector_size(BlockPixels * sizeof(TPixel))));
  const TBlock block = TBlock{} + pixel;
  for (int x = left; x < right; x += BlockPixels) std::memcpy(row + x, &block, sizeof block);
}

// Paints pixels [left, right) of row y of the shape with edges `shape`, whose top shape they
// are: outline pixels in the pen's colour, inside pixels in the brush's. Stretches are painted
// left to right, as each may write beyond its end (not beyond rowEnd).
void PaintStretch(TPixel* row, int y, int left, int right, int rowEnd, const TRect& shape,
                  TPixel pen, TPixel brush) {
  const bool outlineRow = y == shape.Top || y == shape.Bottom - 1;
  const TPixel fill = outlineRow ? pen : brush;
  if (rowEnd - right >= BlockPixels) {
    FillInBlocks(row, left, right, fill);
  } else {
    std::fill(row + left, row + right, fill);
  }
  if (outlineRow) return;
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
  PaintArea(layout, colors, bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
}

void TLayoutPainter::PaintArea(const std::vector<TBaseRecht>& layout, const TColors& colors,
                               TBitmap& bitmap, const TRect& area) {
  const int width = area.Right - area.Left;
  const int height = area.Bottom - area.Top;
  FindEdges(layout, width, height);
  FStretches.clear();
  TPixel* const origin = bitmap.ScanLine(area.Top) + area.Left;  // the pixels are paid now
  const std::ptrdiff_t stride = bitmap.Width();
  for (int y = 0; y < height; ++y) {
    TPixel* const row = origin + y * stride;
    switch (FRowWork[y]) {
      case Sweep:
        SweepRow(UpdateRowEdges(y), width, layout, colors);
        [[fallthrough]];
      case Repaint:
        PaintRow(row, y, PixelOf(colors.Pen));
        break;
      case CopyAbove:
        std::copy_n(row - stride, width, row);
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
TLayoutPainter::TColumns TLayoutPainter::UpdateRowEdges(int y) {
  const auto byX = [](const TEdge& a, const TEdge& b) { return a.X < b.X; };
  TColumns changed{FFrame.Right, 0};
  for (int k = FChangesAt[y]; k < FChangesAt[y + 1]; ++k) {
    const int index = FChanged[k];
    const TRect& r = FRects[index];
    changed.From = std::min(changed.From, r.Left);
    changed.To = std::max(changed.To, r.Right);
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
  return changed;
}

void TLayoutPainter::SweepRow(TColumns changed, int width, const std::vector<TBaseRecht>& layout,
                              const TColors& colors) {
  // The top two can only change in the columns of the rectangles that start or stop covering
  // pixels in this row; the first row swept has no stretches yet to keep.
  const int from = FStretches.empty() ? 0 : changed.From;
  const int to = FStretches.empty() ? width : changed.To;

  const std::size_t count = FRowEdges.size();
  TCoverage covered;
  std::size_t next = 0;
  for (; next < count && FRowEdges[next].X <= from; ++next) covered.Toggle(FRowEdges[next].Index);

  // The stretch [start, x) has the same two highest covering rectangles, top and second.
  FSwept.clear();
  int start = from;
  int top = covered.Highest();
  int second = covered.SecondHighest();
  const auto endStretch = [&](int end) {
    if (end <= start) return;
    if (top < 0) {
      FSwept.push_back({start, end, top, second, FFrame, PixelOf(colors.Frame)});
    } else if (second < 0) {
      FSwept.push_back({start, end, top, second, layout[top].Edges(), PixelOf(colors.Rectangle)});
    } else {
      TRect overlap;
      IntersectRect(overlap, layout[second].Edges(), layout[top].Edges());
      FSwept.push_back({start, end, top, second, overlap, PixelOf(colors.Overlap)});
    }
    start = end;
  };
  while (next < count && FRowEdges[next].X < to) {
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
    endStretch(x);
    top = newTop;
    second = newSecond;
  }
  endStretch(to);
  SpliceSwept(from, to);
}

// Replaces the stretches over [from, to) by the ones just swept, joining equal neighbours
// where they meet.
void TLayoutPainter::SpliceSwept(int from, int to) {
  FSpliced.clear();
  const auto add = [&](const TStretch& stretch) {
    if (!FSpliced.empty() && FSpliced.back().Top == stretch.Top &&
        FSpliced.back().Second == stretch.Second) {
      FSpliced.back().Right = stretch.Right;
    } else {
      FSpliced.push_back(stretch);
    }
  };
  auto old = FStretches.begin();
  for (; old != FStretches.end() && old->Right <= from; ++old) FSpliced.push_back(*old);
  if (old != FStretches.end() && old->Left < from) {
    TStretch cut = *old;
    cut.Right = from;
    FSpliced.push_back(cut);
  }
  for (const TStretch& swept : FSwept) add(swept);
  while (old != FStretches.end() && old->Right <= to) ++old;
  if (old != FStretches.end()) {
    TStretch cut = *old;
    cut.Left = std::max(cut.Left, to);
    add(cut);
    ++old;
  }
  FSpliced.insert(FSpliced.end(), old, FStretches.end());
  std::swap(FStretches, FSpliced);
}

void TLayoutPainter::PaintRow(TPixel* row, int y, TPixel pen) const {
  const int rowEnd = FStretches.back().Right;
  for (const TStretch& stretch : FStretches) {
    PaintStretch(row, y, stretch.Left, stretch.Right, rowEnd, stretch.Shape, pen, stretch.Brush);
  }
}
