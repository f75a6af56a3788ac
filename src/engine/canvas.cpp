/*
 * Writes rectangles and copied pictures into a bitmap's rows, and looks after the bitmap's storage
 * and owed paint. Drawing clips first and then fetches rows through ScanLine, which pays a debt
 * before handing out pixels, so new shapes land on top of the owed picture. A size change drops
 * the debt along with the old pixels.
 */
#include "engine/canvas.h"

#include <algorithm>

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  const int top = std::max(y1, 0);
  const int bottom = std::min(y2, Target.Height());
  for (int y = top; y < bottom; ++y) {
    // Compared with the unclipped edges, so no border appears where the bitmap cuts a rectangle
    // off: with y1 = -3 and y2 = 20, row 0 is an inside row.
    if (y == y1 || y == y2 - 1) {
      FillSpan(y, x1, x2, Pen.Color);
    } else {
      FillSpan(y, x1, x1 + 1, Pen.Color);
      FillSpan(y, x1 + 1, x2 - 1, Brush.Color);
      FillSpan(y, x2 - 1, x2, Pen.Color);
    }
  }
}

// Clipped once, then row after row down the bitmap: the marks it draws are mostly lines a
// pixel wide, where a call a row would cost more than the pixel.
void TCanvas::FillRect(int x1, int y1, int x2, int y2, TColor color) {
  const int left = std::max(x1, 0);
  const int right = std::min(x2, Target.Width());
  const int top = std::max(y1, 0);
  const int bottom = std::min(y2, Target.Height());
  if (right <= left || bottom <= top) return;
  const TPixel pixel = PixelOf(color);
  const std::ptrdiff_t width = right - left;
  TPixel* row = Target.ScanLine(top) + left;
  for (int y = top; y < bottom; ++y, row += Target.Width()) std::fill(row, row + width, pixel);
}

void TCanvas::Draw(int x, int y, const TBitmap& source) {
  const int left = std::max(x, 0);
  const int right = std::min(x + source.Width(), Target.Width());
  if (right <= left) return;
  const int top = std::max(y, 0);
  const int bottom = std::min(y + source.Height(), Target.Height());
  for (int row = top; row < bottom; ++row) {
    // With x = -5, left is 0 and copying starts at column 5 of the source.
    const TPixel* from = source.ScanLine(row - y) + (left - x);
    std::copy(from, from + (right - left), Target.ScanLine(row) + left);
  }
}

// Clips x only; y must already be a row of the bitmap.
void TCanvas::FillSpan(int y, int x1, int x2, TColor color) {
  const int left = std::max(x1, 0);
  const int right = std::min(x2, Target.Width());
  if (right <= left) return;
  TPixel* row = Target.ScanLine(y);
  std::fill(row + left, row + right, PixelOf(color));
}

void TBitmap::SetWidth(int width) {
  FWidth = width;
  Reallocate();
}

void TBitmap::SetHeight(int height) {
  FHeight = height;
  Reallocate();
}

void TBitmap::Pay() const {
  // Moved out before it runs, since the paint's own ScanLine calls come back through Settle and
  // would start it again.
  const std::function<void()> paint = std::move(FOwed);
  FOwed = nullptr;  // the paint reads and writes pixels itself
  paint();
}

void TBitmap::Reallocate() {
  FOwed = nullptr;
  FPixels.assign(static_cast<std::size_t>(std::max(FWidth, 0)) *
                     static_cast<std::size_t>(std::max(FHeight, 0)),
                 PixelOf(clWhite));
}
