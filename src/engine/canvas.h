#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A colour as 0x00BBGGRR: red in the low byte.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;

// A bitmap keeps a pixel as 0xFFRRGGBB, red and blue the other way round from a colour and 0xFF
// in the unused top byte: the layout of Qt's RGB32 images, which is what a window's backing
// store holds, so a window copies a bitmap's pixels as they are; drawn from any other layout,
// every pixel would be converted in every frame.
using TPixel = std::uint32_t;
inline constexpr TPixel PixelOf(TColor color) {
  return 0xFF000000u | (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
}
inline constexpr TColor ColorOf(TPixel pixel) {
  return (pixel >> 16 & 0xFFu) | (pixel & 0xFF00u) | (pixel & 0xFFu) << 16;
}

class TBitmap;

// Draws into the pixels of one bitmap. Pen and brush keep whatever was last set, which the
// drawing code relies on; a new canvas has a black pen of width 1 and a white brush.
class TCanvas {
 public:
  struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // only one-pixel pens are drawn; wider ones are drawn one pixel wide
  };
  struct TBrush {
    TColor Color = clWhite;
  };

  explicit TCanvas(TBitmap& target) : Target(target) {}

  // Covers [x1, x2) x [y1, y2), clipped to the bitmap: the outermost columns and rows in the pen
  // colour, the inside in the brush colour. Nothing is drawn when x2 <= x1 or y2 <= y1.
  void Rectangle(int x1, int y1, int x2, int y2);
  // Covers [x1, x2) x [y1, y2) in one colour, clipped to the bitmap: a rectangle whose pen and
  // brush are that colour, a row at a time.
  void FillRect(int x1, int y1, int x2, int y2, TColor color);

  // Copies all of source with its top-left corner at (x, y), clipped to the bitmap.
  void Draw(int x, int y, const TBitmap& source);

  TPen Pen;
  TBrush Brush;

 private:
  void FillSpan(int y, int x1, int x2, TColor color);

  TBitmap& Target;
};

// An off-screen picture of Width x Height pixels, row by row, with its own canvas. Changing a
// size makes the whole bitmap white.
//
// Its pixels may be owed: a paint that is run once, just before the pixels are next read or
// drawn on, unless a new debt, a size change or Forgive replaces it first. A picture that
// nobody looks at then costs nothing.
//   Owe: the engine, after each generation, in place of painting the best layout at once.
//   Settle: the bitmap itself, inside every read of its pixels (Pixel, ScanLine, a canvas
//     drawing on it or copying it): whoever reads gets the paid picture.
//   Forgive: the engine, before blanking the picture, which covers every pixel anyway and must
//     not be overwritten by a layout that may no longer exist.
class TBitmap {
 public:
  TBitmap() : Canvas(*this) {}
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetWidth(int width);
  void SetHeight(int height);

  TColor Pixel(int x, int y) const {
    Settle();
    return ColorOf(FPixels[Index(x, y)]);
  }
  // Row y's pixels, each stored as PixelOf its colour; the rows lie one after another.
  TPixel* ScanLine(int y) {
    Settle();
    return FPixels.data() + Index(0, y);
  }
  const TPixel* ScanLine(int y) const {
    Settle();
    return FPixels.data() + Index(0, y);
  }

  // paint must leave the pixels as they are to be read; it may read and write them itself.
  void Owe(std::function<void()> paint) { FOwed = std::move(paint); }
  // For a drawing that covers every pixel: what was owed would be painted over anyway.
  void Forgive() { FOwed = nullptr; }

  TCanvas Canvas;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
           static_cast<std::size_t>(x);
  }
  void Reallocate();
  void Settle() const {
    if (FOwed) [[unlikely]]
      Pay();
  }
  void Pay() const;

  int FWidth = 0;
  int FHeight = 0;
  std::vector<TPixel> FPixels;
  // Owed pixels are part of the picture's value, so reading it pays them.
  mutable std::function<void()> FOwed;
};
