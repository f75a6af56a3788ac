#pragma once

#include <QImage>

#include "platform/canvas.h"

// The QImage format our bitmaps copy into without reordering bytes.
inline constexpr QImage::Format BitmapImageFormat = QImage::Format_RGBX8888;

// Copies bitmap into image at (0, 0), clipped; image must be in BitmapImageFormat.
void CopyToImage(const TBitmap& bitmap, QImage& image);
