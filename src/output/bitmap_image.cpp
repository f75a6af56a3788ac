#include "output/bitmap_image.h"

#include <bit>

// A pixel's bytes in memory are red, green, blue and 0xFF on a little-endian machine: Qt's
// RGBX8888.
static_assert(std::endian::native == std::endian::little);

QImage ImageOf(const TBitmap& bitmap) {
  const auto* pixels = reinterpret_cast<const uchar*>(bitmap.ScanLine(0));
  return QImage(pixels, bitmap.Width(), bitmap.Height(),
                static_cast<qsizetype>(bitmap.Width()) * sizeof(TPixel), QImage::Format_RGBX8888);
}
