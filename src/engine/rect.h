#pragma once

#include <algorithm>

// An axis-aligned rectangle in field pixels; Right and Bottom are exclusive.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  friend bool operator==(const TRect&, const TRect&) = default;
};

// Writes the intersection of a and b to result and reports whether it is non-empty. Rectangles
// that only touch along an edge or at a corner do not intersect. On an empty intersection the
// result is all zeros, as the window system's own operation leaves it.
inline bool IntersectRect(TRect& result, const TRect& a, const TRect& b) {
  result = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
  if (result.Left < result.Right && result.Top < result.Bottom) return true;
  result = {};
  return false;
}
