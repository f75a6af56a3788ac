#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"

// A bitmap as rows of letters, so a small picture reads as a picture in a test:
// '.' black, 'g' green, 'r' red, 'b' blue, 'w' white, '?' anything else.
inline std::vector<std::string> PixelArt(const TBitmap& bitmap) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      switch (bitmap.Pixel(x, y)) {
        case clBlack:
          row += '.';
          break;
        case clGreen:
          row += 'g';
          break;
        case clRed:
          row += 'r';
          break;
        case clBlue:
          row += 'b';
          break;
        case clWhite:
          row += 'w';
          break;
        default:
          row += '?';
      }
    }
    rows.push_back(row);
  }
  return rows;
}

inline void MakeBitmap(TBitmap& bitmap, int width, int height) {
  bitmap.SetWidth(width);
  bitmap.SetHeight(height);
}
