#pragma once

#include <QImage>

#include "engine/canvas.h"

// The bitmap's pixels as a read-only Qt image, without copying them: valid while the bitmap
// keeps its size and lives. Any owed pixels are painted first.
QImage ImageOf(const TBitmap& bitmap);
