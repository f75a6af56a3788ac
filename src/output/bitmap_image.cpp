#include "output/bitmap_image.h"

// A pixel is 0xFFRRGGBB as a 32-bit number: Qt's RGB32, in whatever byte order.
QImage ImageOf(const TBitmap& bitmap) {
  const auto* pixels = reinterpret_cast<const uchar*>(bitmap.ScanLine(0));
  return QImage(pixels, bitmap.Width(), bitmap.Height(),
                static_cast<qsizetype>(bitmap.Width()) * sizeof(TPixel), QImage::Format_RGB32);
}
