#include "platform/bitmap_image.h"

#include <algorithm>
#include <bit>

// Our 0x00BBGGRR pixels are Qt's RGBX8888 byte order on a little-endian machine, but for the
// unused top byte, which Qt wants to be 0xFF.
static_assert(std::endian::native == std::endian::little);

void CopyToImage(const TBitmap& bitmap, QImage& image) {
  const int width = std::min(bitmap.Width(), image.width());
  const int height = std::min(bitmap.Height(), image.height());
  for (int y = 0; y < height; ++y) {
    const TColor* from = bitmap.ScanLine(y);
    auto* to = reinterpret_cast<TColor*>(image.scanLine(y));
    std::transform(from, from + width, to, [](TColor pixel) { return pixel | 0xFF000000u; });
  }
}
