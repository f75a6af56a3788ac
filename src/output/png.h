#pragma once

#include <QImage>
#include <string>

// The one PNG encoder: the image's pixels as the bytes of a PNG file.
std::string PngOf(const QImage& image);
