#pragma once

#include <cstdint>
#include <vector>

// A colour as 0x00BBGGRR: red in the low byte.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;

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
class TBitmap {
 public:
  TBitmap() : Canvas(*this) {}
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetWidth(int width);
  void SetHeight(int height);

  TColor Pixel(int x, int y) const { return FPixels[Index(x, y)]; }
  TColor* ScanLine(int y) { return FPixels.data() + Index(0, y); }
  const TColor* ScanLine(int y) const { return FPixels.data() + Index(0, y); }

  TCanvas Canvas;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
           static_cast<std::size_t>(x);
  }
  void Reallocate();

  int FWidth = 0;
  int FHeight = 0;
  std::vector<TColor> FPixels;
};
